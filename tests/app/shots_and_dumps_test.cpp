// What a run's shots and dumps record: each at its own time or not at all, and a dump that
// shows what the screen reads.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dump.h"
#include "options_run.h"
#include "runtime/sprite.h"

namespace dy {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "duckyard-dumps-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Runs the app to its end and writes what waits for the exit.
void runToTheEnd(test::OptionsRun& run) {
    ASSERT_TRUE(run.started) << run.app->error();
    for (int frames = 0; run.step(); ++frames) ASSERT_LT(frames, 60 * 60) << "the run did not end";
    run.app->finish();
}

struct LateCase {
    const char* name;
    const char* option;
    const char* file;
    const char* message;
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class DueAfterTheEnd : public ::testing::TestWithParam<LateCase> {};

// A run that ends before a shot or timed dump is due has not done what it was asked: the
// file is not made (a dump of the last frame would pass for the state at its time) and the
// run fails with a line that says which.
TEST_P(DueAfterTheEnd, FailsTheRunAndWritesNothing) {
    Folder out;
    const LateCase& c = GetParam();
    std::string file = out / c.file;
    test::OptionsRun run({"--scene", "mainmenu", "--ad-network", "none", "--seconds", "2", c.option, file + "@5"});
    runToTheEnd(run);
    EXPECT_TRUE(run.app->writeFailed());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(run.errors().size(), 1u);
    EXPECT_EQ(run.errors()[0].rfind(std::string(c.message) + " " + file + "@5 was not", 0), 0u) << run.errors()[0];
    EXPECT_NE(run.errors()[0].find("the run ended at"), std::string::npos) << run.errors()[0];
}

INSTANTIATE_TEST_SUITE_P(Files, DueAfterTheEnd,
                         ::testing::Values(LateCase{"Shot", "--shot", "late.png", "shot"},
                                           LateCase{"Dump", "--dump", "late.json", "dump"}),
                         [](const ::testing::TestParamInfo<LateCase>& i) { return std::string(i.param.name); });

TEST(Dumps, EachIsTakenAtItsOwnTimeAndAnUntimedOneAtTheExit) {
    Folder out;
    test::OptionsRun run({"--scene", "mainmenu", "--ad-network", "none", "--seconds", "3", "--dump", out / "mid.json@1.5",
                          "--dump", out / "end.json", "--dump", out / "last.json@3"});
    runToTheEnd(run);
    EXPECT_FALSE(run.app->writeFailed());
    EXPECT_TRUE(run.errors().empty()) << run.errors()[0];
    struct Want {
        const char* file;
        double time;
    };
    for (Want w : {Want{"mid.json", 1.5}, Want{"end.json", 3}, Want{"last.json", 3}}) {
        SCOPED_TRACE(w.file);
        nlohmann::json dump = readJson(out / w.file);
        EXPECT_NEAR(dump["time"].get<double>(), w.time, 1.0 / 60 + 1e-9);
        EXPECT_EQ(dump["sceneName"], "mainmenu");
    }
}

// The incubator's day, temperature and humidity are text objects: a dump must show what
// they read, or a run cannot tell whether the days went by.
TEST(Dumps, TextObjectsShowWhatTheyRead) {
    test::OptionsRun run({"--scene", "scene8", "--ad-network", "none", "--autoplay"});
    ASSERT_TRUE(run.started) << run.app->error();
    auto text = [&](const char* name) -> std::string {
        GameObject* o = run.rt().world.find(name);
        TextMesh* t = o ? o->get<TextMesh>() : nullptr;
        return t ? t->text : "";
    };
    ASSERT_TRUE(run.runUntil([&] { return !text("days").empty() && text("days") != "0"; }, 120))
        << "the incubator's days never went on";

    nlohmann::json dump = dumpState(run.rt());
    std::vector<std::string> seen;
    for (const auto& o : dump["objects"]) {
        const std::string name = o["name"];
        if (name != "days" && name != "tempp" && name != "hum") continue;
        ASSERT_TRUE(o.contains("text")) << name;
        EXPECT_EQ(o["text"], text(name.c_str())) << name;
        seen.push_back(name);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An object without text carries no text field.
    auto lid = std::find_if(dump["objects"].begin(), dump["objects"].end(), [](const auto& o) { return o["name"] == "lid"; });
    ASSERT_NE(lid, dump["objects"].end());
    EXPECT_FALSE(lid->contains("text"));
}

}  // namespace
}  // namespace dy
