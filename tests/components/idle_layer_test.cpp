// The yard's idle life, touch feedback and rewards are decoration on art objects of their
// own. Taken out of the data, the story must play exactly as with them: the same steps at the
// same moments, and every other object placed, turned, scaled, coloured and ordered the same
// in every frame, with the same tweens running.
#include <gtest/gtest.h>

#include <algorithm>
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

// Where the child waits with nothing to do, the yard still lives: each of these scenes keeps
// moving decoration of its own. None of it may be named by anything else in the scene, and none
// may lie over a thing the child taps or drags, wherever its motion takes it.
struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

float at(const json& v, size_t i, float dflt) {
    if (v.is_number()) return v.get<float>();
    return v.is_array() && v.size() > i ? v[i].get<float>() : dflt;
}

const json* component(const json& o, const std::string& type) {
    if (o.contains("components"))
        for (auto& c : o["components"])
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

struct Placed {
    std::string name;
    const json* object;
    float x, y;
};

void place(const json& list, float ox, float oy, std::vector<Placed>& out) {
    for (auto& o : list) {
        json p = o.value("position", json::array({0, 0, 0}));
        float x = ox + at(p, 0, 0), y = oy + at(p, 1, 0);
        out.push_back({o.value("name", ""), &o, x, y});
        if (o.contains("children")) place(o["children"], x, y, out);
    }
}

// The most ground a moving picture covers: its sprite box with room for a tilt, stretched
// along the whole of a drift.
Box reach(const Placed& p) {
    const json& s = *component(*p.object, "Sprite");
    const json& m = *component(*p.object, "IdleMotion");
    json scale = p.object->value("scale", json(1.0));
    float w = at(s["size"], 0, 1) * at(scale, 0, 1), h = at(s["size"], 1, 1) * at(scale, 1, at(scale, 0, 1));
    json pivot = s.value("pivot", json::array({0.5, 0.5}));
    float px = at(pivot, 0, 0.5f), py = at(pivot, 1, 0.5f);
    float r = std::max(w, h) * 0.15f;  // a few degrees of sway, a bob of a fraction of a unit
    Box b{p.x - w * px - r, p.y - h * py - r, p.x + w * (1 - px) + r, p.y + h * (1 - py) + r};
    if (m.value("kind", "") == "drift") {
        float span = m.value("span", 0.0f);
        if (m.value("speed", 0.1f) < 0) b.x0 -= span;
        else b.x1 += span;
    }
    if (m.value("kind", "") == "bob" || m.value("kind", "") == "hop") {
        b.y0 -= m.value("amount", 0.0f);
        b.y1 += m.value("amount", 0.0f);
    }
    return b;
}

void collectStrings(const json& v, std::vector<std::string>& out) {
    if (v.is_string()) out.push_back(v.get<std::string>());
    else if (v.is_structured())
        for (auto& [k, e] : v.items())
            if (k != "name") collectStrings(e, out);
}

class WaitingScenes : public ::testing::TestWithParam<const char*> {};

TEST_P(WaitingScenes, MoveWithDecorationThatKeepsClearOfWhatIsTapped) {
    fs::path file = fs::path(GameApp::defaultDataDir()) / "scenes" / (std::string(GetParam()) + ".json");
    json scene = json::parse(std::ifstream(file));
    std::vector<Placed> all;
    place(scene["objects"], 0, 0, all);

    std::vector<std::string> referenced;
    collectStrings(scene["objects"], referenced);
    std::vector<Box> targets;
    for (auto& p : all)
        if (auto* c = component(*p.object, "BoxCollider")) {
            json size = c->value("size", json::array({1, 1}));
            json centre = c->value("center", json::array({0, 0}));
            float cx = p.x + at(centre, 0, 0), cy = p.y + at(centre, 1, 0);
            float hw = at(size, 0, 1) / 2, hh = at(size, 1, 1) / 2;
            targets.push_back({cx - hw, cy - hh, cx + hw, cy + hh});
        }

    int moving = 0;
    for (auto& p : all) {
        if (!component(*p.object, "IdleMotion") || !component(*p.object, "Sprite")) continue;
        ++moving;
        SCOPED_TRACE(p.name);
        EXPECT_FALSE(p.name.empty());
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const Placed& q) { return q.name == p.name; }), 1)
            << "another object shares its name";
        EXPECT_EQ(std::count(referenced.begin(), referenced.end(), p.name), 0) << "the scene refers to it";
        EXPECT_FALSE(component(*p.object, "BoxCollider")) << "decoration must not catch taps";
        Box b = reach(p);
        for (auto& t : targets)
            EXPECT_FALSE(b.overlaps(t)) << "it reaches over a target at (" << t.x0 << ", " << t.y0 << ")";
    }
    EXPECT_GT(moving, 0) << "nothing moves while the child waits";
}

INSTANTIATE_TEST_SUITE_P(Scenes, WaitingScenes, ::testing::Values("scene2", "scene3", "scene6", "scene8"));

}  // namespace
}  // namespace dy::test
