// libFuzzer target: any bytes as a scene file. The loader either builds the scene or
// throws its own error; anything else (a crash, a hang, another exception, a sanitizer
// report) is a fault.
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dy::fuzz::Rig rig;
    static dy::Runtime rt(dy::Platform{nullptr, nullptr, nullptr, &rig.services}, DUCKYARD_DATA_DIR, rig.registry,
                          rig.scenes, 1);
    dy::fuzz::loadScene(rt, rig, data, size);
    rt.world.discardScene();
    return 0;
}
