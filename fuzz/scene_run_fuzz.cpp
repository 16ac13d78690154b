// libFuzzer target: any bytes as a scene file, then the scene runs for two seconds of game
// time with a finger pressing, dragging and letting go wherever the bytes say, drawn through
// the SDL renderer in software (as every headless run and shot is), at the game's own window
// size, so that what SDL's rasteriser does with the scene's quads is tried too. What a scene
// that loads does must not crash, hang, leak or trip a sanitizer.
#include <cstdint>

#include "fuzz_support.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

dy::SdlRenderer& renderer() {
    static dy::SdlRenderer r([] {
        dy::SdlOptions o;
        o.headless = true;
        o.fontPath = DUCKYARD_FONT;
        return o;
    }());
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dy::fuzz::Rig rig;
    dy::SdlRenderer& drawn = renderer();
    if (!drawn.ok()) __builtin_trap();  // a run that draws nothing would find nothing
    // What keeps a record of the run is the input's own, so that an input leaves nothing
    // behind: libFuzzer checks for leaks after an input only while inputs that allocate
    // more than they free turn out, mostly, not to leak (it gives up after a thousand that
    // merely grew a shared record, as the audio's list of voices did).
    dy::NullAudio audio(false);
    dy::NullServices services;
    dy::Runtime rt(dy::Platform{&drawn, &audio, nullptr, &services}, DUCKYARD_DATA_DIR, rig.registry, rig.scenes,
                   static_cast<uint32_t>(size));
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
        // Every fourth frame drawn: a software frame at the window's size costs milliseconds.
        if (frame % 4 == 3) rt.render();
    }
    return 0;
}
