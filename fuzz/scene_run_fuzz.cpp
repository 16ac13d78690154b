// libFuzzer target: any bytes as a scene file, then the scene runs for two seconds of game
// time with a finger pressing, dragging and letting go wherever the bytes say, drawing
// every frame. What a scene that loads does must not crash, hang or trip a sanitizer.
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dy::fuzz::Rig rig;
    rig.renderer.drawing = true;
    dy::Runtime rt(dy::Platform{&rig.renderer, &rig.audio, nullptr, &rig.services}, DUCKYARD_DATA_DIR, rig.registry,
                   rig.scenes, static_cast<uint32_t>(size));
    if (!dy::fuzz::loadScene(rt, rig, data, size)) return 0;
    // The finger's path comes from the input's bytes, so the fuzzer can steer it too.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    auto next = [&] { return h = h * 1664525u + 1013904223u; };
    bool held = false;
    for (int frame = 0; frame < 120; ++frame) {
        dy::InputFrame in;
        uint32_t r = next();
        float x = static_cast<float>(next() % 1000) / 1000.f * 9.6f - 0.5f;
        float y = static_cast<float>(next() % 1000) / 1000.f * 5.4f - 2.7f;
        if (r % 7 == 0) {
            in.pointer.push_back({dy::PointerAction::down, x, y, true});
            held = true;
        } else if (held && r % 7 < 4) {
            in.pointer.push_back({dy::PointerAction::move, x, y, true});
        } else if (held && r % 7 == 4) {
            in.pointer.push_back({dy::PointerAction::up, x, y, true});
            held = false;
        }
        in.backReleased = r % 61 == 0;
        rt.frame(1.0 / 60, in);
        rt.render();
    }
    return 0;
}
