// The yard's idle life, touch feedback and rewards are decoration on art objects of their
// own. Taken out of the data, the story must play exactly as with them: the same steps at the
// same moments, and every other object placed, turned, scaled, coloured and ordered the same
// in every frame, with the same tweens running.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/game_app.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"
#include "runtime/sprite.h"
#include "support/log_lines.h"

namespace dy::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The pieces of the idle layer scene data names; each lives on an art object of its own.
// (The lively art hands its owner a TouchFeedback at run time, and the owner is a scene
// object like any other.)
const std::set<std::string> kLifeTypes = {"LivelyArt", "IdleBlink", "IdleMotion", "Parallax", "RewardPop",
                                          "ArrivalConfetti"};

bool carriesLife(const json& o) {
    if (o.contains("components"))
        for (auto& c : o["components"])
            if (kLifeTypes.count(c.value("type", ""))) return true;
    return false;
}

// Removes every object that carries a piece of the idle layer, with what hangs under it.
void strip(json& list) {
    json kept = json::array();
    for (auto& o : list) {
        if (carriesLife(o)) continue;
        if (o.contains("children")) strip(o["children"]);
        kept.push_back(o);
    }
    list = kept;
}

// A copy of the game's data with the idle layer taken out of every scene and template.
fs::path dataWithoutLife() {
    fs::path dir = fs::temp_directory_path() / ("duckyard-still-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(GameApp::defaultDataDir(), dir, fs::copy_options::recursive);
    for (const char* sub : {"scenes", "templates"})
        for (auto& e : fs::directory_iterator(dir / sub)) {
            json j = json::parse(std::ifstream(e.path()));
            if (j.contains("objects")) strip(j["objects"]);
            else if (j.contains("children")) strip(j["children"]);
            std::ofstream(e.path()) << j.dump(1);
        }
    return dir;
}

bool isLife(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (!c->destroyed() && kLifeTypes.count(std::string(c->typeName()))) return true;
    return false;
}

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }
uint64_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Everything of an object the scene scripts act on; its picture is left out, as the lively
// art draws it in the object's place.
uint64_t signature(const GameObject& o) {
    uint64_t h = std::hash<std::string>{}(o.name());
    Vec3 p = o.position();
    for (float f : {p.x, p.y, p.z, o.localEuler.z, o.localScale.x, o.localScale.y}) h = mix(h, bits(f));
    h = mix(h, o.activeSelf());
    if (auto* s = o.get<Sprite>())
        for (float f : {s->color.r, s->color.g, s->color.b, s->color.a, s->size.x, s->size.y, static_cast<float>(s->order)})
            h = mix(h, bits(f));
    return h;
}

struct StoryPlay : LogLines {
    explicit StoryPlay(const std::string& dataDir) {
        services.clock = &real;
        Options o;
        o.autoplay = true;
        o.trace = true;
        o.dataDir = dataDir;
        app = std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
        listenTo(app->runtime().log);
        EXPECT_TRUE(app->begin());
    }
    // One sum per frame over the objects `only` names (all of them when it is empty); the
    // sum does not depend on the order the world keeps its objects in.
    std::vector<uint64_t> play(double until, const std::unordered_set<std::string>* only,
                               std::unordered_set<std::string>* seen) {
        std::vector<uint64_t> frames;
        Runtime& rt = app->runtime();
        while (rt.time() < until) {
            real += 1.0 / 60;
            if (!app->step(1.0 / 60, {}, false)) break;
            uint64_t sum = rt.tweens.count();
            rt.world.forEachObject([&](GameObject& g) {
                if (only ? !only->count(g.name()) || isLife(g) : false) return;
                if (seen) seen->insert(g.name());
                sum += signature(g);
            });
            frames.push_back(sum);
        }
        return frames;
    }
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
    double real = 0;
    std::unique_ptr<GameApp> app;
};

TEST(IdleLayer, TheStoryPlaysFrameForFrameAsWithoutIt) {
    const double until = 525;  // past Scene 9's end buttons
    fs::path still = dataWithoutLife();
    std::unordered_set<std::string> names;
    std::vector<uint64_t> without, with;
    std::vector<LogLine> stillLines, lifeLines;
    {
        StoryPlay r(still.string());
        without = r.play(until, nullptr, &names);
        stillLines = r.lines;
    }
    {
        StoryPlay r(GameApp::defaultDataDir());
        with = r.play(until, &names, nullptr);
        lifeLines = r.lines;
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        EXPECT_GE(r.timeOf("step scene9.next11"), 0) << "the bot did not reach the end buttons";
    }
    fs::remove_all(still);

    ASSERT_EQ(with.size(), without.size());
    for (size_t i = 0; i < with.size(); ++i)
        ASSERT_EQ(with[i], without[i]) << "the scene's own objects part ways in frame " << i << " ("
                                       << (i + 1) / 60.0 << " s)";
    ASSERT_EQ(lifeLines.size(), stillLines.size());
    for (size_t i = 0; i < lifeLines.size(); ++i) {
        EXPECT_EQ(lifeLines[i].text, stillLines[i].text) << "line " << i;
        EXPECT_EQ(lifeLines[i].time, stillLines[i].time) << lifeLines[i].text;
    }
}

}  // namespace
}  // namespace dy::test
