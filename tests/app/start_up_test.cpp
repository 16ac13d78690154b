// Starting the game: where it finds its data and font, a data folder it cannot play from,
// files it is asked to write and cannot, the log written as the game runs, the help text
// and the pace of a window without vsync.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>

#include "ads/sim/sim_config.h"
#include "app/command_line.h"
#include "app/frame_pacer.h"
#include "app/game_app.h"
#include "app/install_paths.h"
#include "game/game_manager.h"
#include "platform/headless/headless_platform.h"

namespace dy {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, gone with the test.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "duckyard-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& rel) const { return path_ / rel; }
    const fs::path& path() const { return path_; }
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    fs::path path_;
};

// --- where the data and the font are ---------------------------------------------------------

TEST(InstallPaths, AnInstalledGameFindsItsDataAndFontUnderItsPrefix) {
    TempDir prefix;
    TempDir::write(prefix / "share/duckyard/data/scenes/boot.json", "{}");
    TempDir::write(prefix / "share/duckyard/fonts/DejaVuSans-Bold.ttf", "font");
    fs::create_directories(prefix / "bin");
    InstallPaths p = findInstallPaths((prefix / "bin").string(), "/nowhere/data", "/nowhere/font.ttf");
    EXPECT_EQ(fs::path(p.dataDir), prefix / "share/duckyard/data");
    EXPECT_EQ(fs::path(p.font), prefix / "share/duckyard/fonts/DejaVuSans-Bold.ttf");
}

TEST(InstallPaths, DataBesideTheBinaryComesFirstAndTheBuildsOwnIsTheLastResort) {
    TempDir tree, built;
    TempDir::write(tree / "data/scenes/boot.json", "{}");
    TempDir::write(tree / "fonts/DejaVuSans-Bold.ttf", "font");
    TempDir::write(built / "data/scenes/boot.json", "{}");
    TempDir::write(built / "font.ttf", "font");
    InstallPaths beside = findInstallPaths(tree.path().string(), (built / "data").string(), (built / "font.ttf").string());
    EXPECT_EQ(fs::path(beside.dataDir), tree / "data");
    EXPECT_EQ(fs::path(beside.font), tree / "fonts/DejaVuSans-Bold.ttf");

    TempDir elsewhere;  // a binary copied away from everything
    InstallPaths fallback =
        findInstallPaths(elsewhere.path().string(), (built / "data").string(), (built / "font.ttf").string());
    EXPECT_EQ(fs::path(fallback.dataDir), built / "data");
    EXPECT_EQ(fs::path(fallback.font), built / "font.ttf");

    InstallPaths none = findInstallPaths(elsewhere.path().string(), "/nowhere/data", "/nowhere/font.ttf");
    EXPECT_TRUE(none.dataDir.empty());
    EXPECT_TRUE(none.font.empty());
}

TEST(InstallPaths, TheRunningBinarysFolderIsKnown) {
    std::string dir = executableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(fs::path(dir) / "duckyard_tests"));
}

// --- starting up ---------------------------------------------------------------------------------

class StartUp : public ::testing::Test {
protected:
    std::unique_ptr<GameApp> app(const Options& o) {
        return std::make_unique<GameApp>(o, Platform{&renderer, &audio, nullptr, &services});
    }
    NullRenderer renderer;
    NullAudio audio;
    NullServices services;
};

struct DataCase {
    const char* name;
    std::function<void(const TempDir&)> fill;  // what the data folder holds
    const char* message;                        // a piece of the error
};
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

class BadData : public StartUp, public ::testing::WithParamInterface<DataCase> {};

TEST_P(BadData, StopsAtOnceWithAMessageInsteadOfABlackScreen) {
    TempDir data;
    GetParam().fill(data);
    Options o;
    o.dataDir = data.path().string();
    auto a = app(o);
    EXPECT_FALSE(a->begin());
    EXPECT_NE(a->error().find(GetParam().message), std::string::npos) << a->error();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BadData,
    ::testing::Values(DataCase{"Empty", [](const TempDir&) {}, "no scenes in"},
                      DataCase{"NoBootScreen", [](const TempDir& d) { TempDir::write(d / "scenes/mainmenu.json", "{}"); },
                               "boot.json"},
                      DataCase{"NoMainMenu", [](const TempDir& d) { TempDir::write(d / "scenes/boot.json", "{}"); },
                               "mainmenu.json"},
                      DataCase{"NeitherLoads",
                               [](const TempDir& d) {
                                   TempDir::write(d / "scenes/boot.json", "{ not json");
                                   TempDir::write(d / "scenes/mainmenu.json", "[1, 2]");
                               },
                               "cannot load the first scene or the main menu"}),
    [](const ::testing::TestParamInfo<DataCase>& i) { return std::string(i.param.name); });

TEST_F(StartUp, TheGameItselfStartsFromItsOwnData) {
    auto a = app(Options{});
    ASSERT_TRUE(a->begin()) << a->error();
    EXPECT_TRUE(a->step(1.0 / 60, {}, false));
    EXPECT_TRUE(a->error().empty());
}

TEST_F(StartUp, AShotOrDumpThatCannotBeWrittenStopsTheStart) {
    TempDir d;
    fs::create_directories(d / "locked");
    fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    bool canStillWrite = access((d / "locked").c_str(), W_OK) == 0;  // root writes anywhere
    struct Case {
        std::string arg;
        bool shot;
        const char* message;
    };
    std::vector<Case> cases = {{(d / "no/such/folder/a.png").string(), true, "cannot write the shot"},
                               {(d / "no/such/folder/a.json").string(), false, "cannot write the dump"},
                               {d.path().string(), false, "it is a folder"}};
    if (!canStillWrite) cases.push_back({(d / "locked/a.png").string(), true, "not allowed"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        Options o;
        (c.shot ? o.shots : o.dumps).push_back({c.arg, 1.0});
        auto a = app(o);
        EXPECT_FALSE(a->begin());
        EXPECT_NE(a->error().find(c.message), std::string::npos) << a->error();
    }
}

TEST_F(StartUp, ADumpLostDuringTheRunIsAnErrorLineAndAFailedRun) {
    TempDir d;
    Options o;
    o.dumps.push_back({(d / "out/state.json").string(), std::nullopt});
    fs::create_directories(d / "out");
    auto a = app(o);
    ASSERT_TRUE(a->begin()) << a->error();
    a->step(1.0 / 60, {}, false);
    fs::remove_all(d / "out");  // the folder goes while the game runs
    a->finish();
    EXPECT_TRUE(a->writeFailed());

    Options ok;
    ok.dumps.push_back({(d / "state.json").string(), std::nullopt});
    auto b = app(ok);
    ASSERT_TRUE(b->begin());
    b->finish();
    EXPECT_FALSE(b->writeFailed());
    EXPECT_TRUE(fs::file_size(d / "state.json") > 0);
}

TEST_F(StartUp, TheLogFileHoldsEachLineAsSoonAsItIsWritten) {
    TempDir d;
    Options o;
    o.logFile = (d / "run.log").string();
    auto a = app(o);
    ASSERT_TRUE(a->begin());
    a->runtime().log.info("first line");
    auto read = [&] {
        std::ifstream in(o.logFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(read().find("first line"), std::string::npos);  // while the game still runs
    a->runtime().log.error("second line");
    EXPECT_NE(read().find("E second line"), std::string::npos);
}

// --- the help text -------------------------------------------------------------------------------

TEST(HelpText, ExplainsEveryOptionOfTheUsageLine) {
    std::string usage = usageText();
    std::string help = std::string(optionsHelp()) + simConfigHelp();
    std::set<std::string> options;
    std::regex option("--[a-z]+(-[a-z]+)*");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    ASSERT_FALSE(options.empty());
    for (const std::string& opt : options) {
        std::regex explained("(^|\\n)  " + opt + "[ ,]");
        EXPECT_TRUE(std::regex_search(help, explained)) << opt << " has no line of its own in --help";
    }
    for (const char* note : {"without", "--autoplay", "full-screen ad"}) EXPECT_NE(help.find(note), std::string::npos);
}

// --- pacing a window without vsync -------------------------------------------------------------

TEST(FramePacing, FramesKeepASixtyABeatAndALateFrameStartsANewBeat) {
    FramePacer pacer(60);
    const double p = 1.0 / 60;
    struct Frame {
        double endsAt;
        double wait;
    };
    const Frame frames[] = {
        {0.000, p},              // first frame: one beat
        {p + 0.002, p - 0.002},  // a frame that took 2 ms waits out the rest of its beat
        {2 * p + 0.010, p - 0.010},
        {3 * p + p, 0},          // exactly on the next beat
        {10 * p, p},             // far behind: no racing to catch up, a new beat
    };
    for (const Frame& f : frames) EXPECT_NEAR(pacer.waitAfterFrame(f.endsAt), f.wait, 1e-9) << f.endsAt;
}

TEST(FramePacing, WithVsyncTheDisplayPacesAndNothingWaits) {
    FramePacer pacer(0);
    for (double t : {0.0, 0.001, 0.002}) EXPECT_EQ(pacer.waitAfterFrame(t), 0);
}

}  // namespace
}  // namespace dy
