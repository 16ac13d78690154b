#pragma once
// A bare runtime with the ad manager, its consent controller and the boot screen's
// controller built by hand, over whichever SDKs a test installs: the scripted fakes or the
// simulated network with its worker threads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_calls.h"
#include "ads/consent_controller.h"
#include "ads/sim/sim_ad_network.h"
#include "game/boot_screen.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy::test {

class AdRig {
public:
    explicit AdRig(bool online = true) {
        services.online = online;
        services.clock = &real;
        registry.addBuiltins();
        rt = std::make_unique<Runtime>(Platform{nullptr, nullptr, nullptr, &services}, DUCKYARD_DATA_DIR, registry,
                                       scenes);
        rt->log.addSink([this](const LogLine& l) { lines.push_back(l); });
    }
    ~AdRig() {
        if (sim) sim->core().detach();
        rt.reset();
        sim.reset();
    }

    void useSdks(AdSdks& s) { AdRunState::of(*rt).sdks = &s; }
    SimAdNetwork& useSim(SimConfig cfg = {}, uint32_t seed = 1) {
        sim = std::make_unique<SimAdNetwork>(*rt, cfg, seed);
        AdRunState::of(*rt).sdks = &sim->sdks();
        return *sim;
    }

    // The boot screen's objects; `configure` sets the manager's scene-data fields. They
    // start with the next frame.
    AdCalls& build(const std::function<void(AdCalls&)>& configure = {}) {
        GameObject* b = rt->world.create("Loading");
        // Only the manager's go-ahead is under test here, never the boot screen's own.
        b->add<Loading>()->fallbackSeconds = 1e6;
        popup = rt->world.create("ConsentErrorPopup");
        GameObject* text = rt->world.create("ConsentErrorText", popup);
        text->add<TextMesh>();
        GameObject* o = rt->world.create("AdCalls");
        ads = o->add<AdCalls>();
        ads->KelvoIdAndroid = "game-1";
        GameObject* cc = rt->world.create("ConsentController", o);
        auto* c = cc->add<ConsentController>();
        c->errorPopup = popup->handle();
        c->errorText = text->handle();
        ads->_consentController = cc->handle();
        if (configure) configure(*ads);
        return *ads;
    }

    void frame(double dt = 1.0 / 60) {
        if (realClockRuns) real += dt;
        rt->frame(dt, {});
    }
    void run(double seconds) {
        double end = rt->time() + seconds - 1e-9;
        while (rt->time() < end) frame();
    }

    // Every line from `from` on, in order.
    std::vector<std::string> texts(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
        return out;
    }
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (auto& l : lines) n += l.text == text;
        return n;
    }
    bool errorLogged(const std::string& text) const {
        for (auto& l : lines)
            if (l.level == LogLevel::error && l.text == text) return true;
        return false;
    }
    // The boot screen has its go-ahead (from the ad manager).
    bool goAhead() const {
        Loading* l = rt->world.findComponent<Loading>();
        return l && l->hasGoAhead();
    }
    std::string popupText() const {
        GameObject* t = rt->world.findAny("ConsentErrorText");
        return t ? t->get<TextMesh>()->text : "";
    }

    NullServices services;
    NoScenes scenes;
    ComponentRegistry registry;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<SimAdNetwork> sim;
    GameObject* popup = nullptr;
    AdCalls* ads = nullptr;
    std::vector<LogLine> lines;
    double real = 0;
    bool realClockRuns = true;
};

}  // namespace dy::test
