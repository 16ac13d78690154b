// Duckyard in a web page: the same game over the web platform, run from the page's
// animation frames. Nothing here waits: each animation frame does its share and returns.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_app.h"
#include "ads/web/web_ad_settings.h"
#include "app/web/page_ad_placement.h"
#include "app/web/page_options.h"
#include "app/web/page_probe.h"
#include "platform/web/web_js.h"
#include "platform/web/web_platform.h"

namespace {

constexpr const char* kPackageId = "com.duckyard.farm";
constexpr const char* kDataDir = "/data";
constexpr double kFixedDt = 1.0 / 60;
constexpr size_t kCostRing = 8192;
constexpr double kLongestFrame = 0.1;  // a page left in the background must not make the story jump

struct Page {
    dy::PageOptions options = dy::defaultPageOptions();
    double steppedClock = 0;  // real time of a run that steps many frames at a time
    std::unique_ptr<dy::WebRenderer> renderer;
    dy::WebAudio audio;
    dy::WebInput input;
    std::unique_ptr<dy::WebServices> services;
    dy::PageAdPlacement adPage;
    std::unique_ptr<dy::GameApp> app;
    double lastMs = -1;
    bool firstFrameShown = false;
    std::string probe;
    // What each animation frame costs the game (steps and drawing), in ms, for the figures.
    std::vector<float> costs = std::vector<float>(kCostRing, 0.f);
    uint32_t costCount = 0;
};

Page* page = nullptr;

// The page's own address: the data's relative addresses (the full privacy policy) are the
// pages beside it.
EM_JS(char*, dy_web_page_address, (), {
    var s = window.location.href;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

void stopWith(const char* kind, const std::string& detail) {
    if (page->app) page->app->finish();
    dy_page_event(kind, detail.c_str());
}

// The publisher's web settings may make the page's own ad network its default; the address
// still decides when it names one.
void takeAdNetworkFromSettings() {
    dy::WebAdSettings s;
    if (auto err = dy::parseWebAdSettings(page->adPage.settingsText(), s)) {
        std::fprintf(stderr, "duckyard: %s\n", err->c_str());
        return;
    }
    if (!s.adNetwork.empty()) page->options.game.adNetworkDefault = s.adNetwork;
}

bool startGame() {
    takeAdNetworkFromSettings();
    dy::Platform p{page->renderer.get(), &page->audio, &page->input, page->services.get()};
    page->app = std::make_unique<dy::GameApp>(page->options.game, p, &page->adPage);
    if (page->options.log)
        page->app->runtime().log.addSink([](const dy::LogLine& l) {
            // Errors already go to the console through the game's own sink.
            if (l.level == dy::LogLevel::info) std::printf("%s\n", dy::Log::format(l).c_str());
        });
    if (!page->app->begin()) {
        std::fprintf(stderr, "duckyard: %s\n", page->app->error().c_str());
        stopWith("error", page->app->error());
        return false;
    }
    return true;
}

EM_BOOL frameBody(double nowMs);

EM_BOOL frame(double nowMs, void*) {
    double t0 = emscripten_get_now();
    EM_BOOL going = frameBody(nowMs);
    if (page->app) page->costs[page->costCount++ % kCostRing] = static_cast<float>(emscripten_get_now() - t0);
    return going;
}

EM_BOOL frameBody(double nowMs) {
    if (!page->app) {
        int ready = dy_ready();
        if (ready == 0) return EM_TRUE;
        if (ready < 0) {
            dy_page_event("error", "the game's data did not arrive");
            return EM_FALSE;
        }
        if (!startGame()) return EM_FALSE;
        page->lastMs = nowMs;
    }
    // In portrait the page asks for the phone to be turned; the story waits meanwhile.
    if (dy_page_paused()) {
        page->lastMs = nowMs;
        return EM_TRUE;
    }
    dy::InputFrame in;
    page->input.poll(in);
    bool going = true;
    if (page->options.steps > 0) {
        for (int i = 0; i < page->options.steps && going; ++i) {
            page->steppedClock += kFixedDt;
            going = page->app->step(kFixedDt, i == 0 ? std::move(in) : dy::InputFrame{}, page->services->quitRequested());
        }
    } else {
        double dt = std::clamp((nowMs - page->lastMs) / 1000.0, 0.0, kLongestFrame);
        going = page->app->step(dt, std::move(in), page->services->quitRequested());
    }
    page->lastMs = nowMs;
    if (!going) {
        stopWith("ended", page->services->quitRequested() ? "quit" : "run over");
        return EM_FALSE;
    }
    page->app->runtime().render();
    if (!page->firstFrameShown) {
        page->firstFrameShown = true;
        dy_page_event("first-frame", "");
    }
    return EM_TRUE;
}

}  // namespace

extern "C" {
// For the browser test: what is on screen to tap, as JSON.
EMSCRIPTEN_KEEPALIVE const char* dy_web_probe() {
    if (!page || !page->app) return "null";
    page->probe = dy::probePage(page->app->runtime());
    return page->probe.c_str();
}

// The ring of frame costs (ms) and how many frames have been counted into it.
EMSCRIPTEN_KEEPALIVE const float* dy_web_frame_costs() { return page ? page->costs.data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int dy_web_frame_count() { return page ? static_cast<int>(page->costCount) : 0; }
EMSCRIPTEN_KEEPALIVE int dy_web_cost_ring() { return static_cast<int>(kCostRing); }

EMSCRIPTEN_KEEPALIVE double dy_web_texture_bytes() { return page && page->renderer ? static_cast<double>(page->renderer->textureBytes()) : 0; }

EMSCRIPTEN_KEEPALIVE int dy_web_textures() { return page && page->renderer ? static_cast<int>(page->renderer->textureCount()) : 0; }
}

int main() {
    page = new Page;
    char* query = dy_page_query();
    std::string lines = query ? query : "";
    std::free(query);
    if (auto err = dy::parsePageOptions(dy::splitPageQuery(lines), page->options)) {
        // A mistyped address still gets the game, as it would be without the parameters.
        std::fprintf(stderr, "duckyard: %s; playing without the address's settings\n", err->c_str());
        page->options = dy::defaultPageOptions();
    }
    page->options.game.dataDir = kDataDir;
    if (!page->options.settings.empty())
        page->options.game.settingsFile = std::string(kDataDir) + "/" + page->options.settings + ".json";
    char* address = dy_web_page_address();
    page->options.game.homeAddress = address ? address : "";
    std::free(address);
    page->renderer = std::make_unique<dy::WebRenderer>("#canvas", page->options.textureBudgetMB);
    if (!page->renderer->ok()) {
        std::fprintf(stderr, "duckyard: cannot draw: %s\n", page->renderer->error().c_str());
        dy_page_event("error", page->renderer->error().c_str());
        return 1;
    }
    page->renderer->reportProblemsTo([](const std::string& line) {
        if (page->app) page->app->runtime().log.error(line);
        else std::fprintf(stderr, "duckyard: %s\n", line.c_str());
    });
    page->services = std::make_unique<dy::WebServices>(!page->options.game.offline, kPackageId,
                                                       page->options.steps > 0 ? &page->steppedClock : nullptr,
                                                       [](const std::string& note) {
                                                           if (page->app) page->app->runtime().log.info(note);
                                                       });
    dy_prepare(kDataDir);
    emscripten_request_animation_frame_loop(frame, nullptr);
    return 0;
}
