// Damaged and hostile data folders: every fault ends as one "file: path: problem" line,
// nothing reads outside data/, nothing crashes, loops or asks for gigabytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "app/all_components.h"
#include "game/scene_list.h"
#include "platform/headless/headless_platform.h"
#include "runtime/particle_system.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

namespace fs = std::filesystem;

// A small data folder of our own, with the pieces hostile documents point at.
class DataFolder {
public:
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // two folders made in one process: process 4242 gets duckyard_hostile_4242_1, then
    // duckyard_hostile_4242_2.
    DataFolder() {
        static int serial = 0;
        root_ = fs::temp_directory_path() / ("duckyard_hostile_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        // These folders have to exist before the links below are made, since creating a link does
        // not create the folder it sits in. Parents are made as needed, so root_ and sprites come
        // with the first call.
        fs::create_directories(root_ / "sprites/particles");
        fs::create_directories(root_ / "templates");
        fs::create_directories(root_ / "scenes");
        write("sprites/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="4"/></svg>)");
        write("sprites/particles/circle.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="4"/></svg>)");
        // The header claims 20000 x 20000 pixels, 1.6 GB at four bytes a pixel, while the file
        // itself is 29 bytes. The size must therefore be refused from the header, before anything
        // is allocated.
        write("sprites/huge.png", png(20000, 20000));
        write("sprites/small.png", png(64, 32));
        write("sprites/fake.png", "not a picture at all");
        fs::create_directory_symlink("/etc", root_ / "sprites/out");
        fs::create_symlink("/etc/hostname", root_ / "sprites/hostname.svg");
        // The object's name comes from the variable n, so a scene can place this twice under one
        // name, or hand in a value that itself looks like a placeholder.
        write("templates/dot.json",
              R"({"name":"${n}","components":[{"type":"Sprite","image":"sprites/dot.svg","size":[1,1]}]})");
        // Sound JSON with a wrong type in one field: the template parses, and the fault shows up
        // when the component's fields are read. That is what lets a message give both the scene's
        // path and the template's.
        write("templates/badorder.json",
              R"({"name":"${n}","components":[{"type":"Sprite","image":"sprites/dot.svg","size":[1,1],"order":"top"}]})");
        write("templates/nosize.json", R"({"name":"${n}","components":[{"type":"Sprite","image":"sprites/dot.svg"}]})");
        // The number does not fit a double, so the parser rejects the whole document and no field
        // path exists. The message says (document) instead.
        write("templates/overflow.json", R"({"name":"x","position":[-9.6e999,0]})");
        // Each placement holds two more of itself: without a bound, 2^33 objects.
        write("templates/twice.json", R"({"name":"t${n}","children":[{"template":"twice","vars":{"n":"${n}a"}},
                                                                     {"template":"twice","vars":{"n":"${n}b"}}]})");
        // Holds one component, so a further entry given by the scene is reported as components[1],
        // behind the template's own at 0.
        write("templates/typed.json", R"({"name":"typed","components":[{"type":"Sprite","image":"sprites/dot.svg","size":[1,1]}]})");
        // The suffix is joined to the string, not added as a path part, so the file lies beside
        // the folder and its name begins with the folder's name. It is valid JSON: where it lies
        // is the reason to refuse it.
        fs::path outside = root_.string() + "_outside.json";
        std::ofstream(outside) << R"({"name":"stranger"})";
        fs::create_symlink(outside, root_ / "templates/stranger.json");
    }
    // Removing a tree deletes links without following them, so what the links to /etc lead to
    // stays untouched. The error_code forms keep a failed clean-up from throwing out of a
    // destructor.
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
        // This file lies beside root_, so removing the tree does not reach it.
        fs::remove(root_.string() + "_outside.json", ec);
    }
    // Makes the parent folders first, so a test may name a file in a folder the constructor did
    // not create. An existing file is replaced, which lets a test swap one of the prepared
    // documents for its own.
    void write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root_ / rel).parent_path());
        // Binary mode keeps the PNG bytes as given where text mode would translate line ends. The
        // stream is a temporary, closed at the end of the statement, so a loader called next finds
        // the text on disk.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    std::string dir() const { return root_.string(); }

    // The eight bytes of a PNG signature and the IHDR chunk's start: all the loader reads.
    static std::string png(uint32_t w, uint32_t h) {
        // The length is given because the text holds zero bytes: without it the string would stop
        // after the eight signature bytes. The 16 are 8 of signature, 4 of chunk length and 4 of
        // chunk name.
        std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG numbers go highest byte first: 20000 is 0x4e20 and is written as 00 00 4e 20.
        for (uint32_t v : {w, h})
            for (int sh = 24; sh >= 0; sh -= 8) s.push_back(static_cast<char>((v >> sh) & 0xff));
        // The count is needed here too, as the last three of the five bytes are zeros.
        s += std::string("\x08\x06\0\0\0", 5);
        return s;
    }

private:
    fs::path root_;
};

// One damaged scene and the error line it must end in. The document is written out as
// scenes/hostile.json, so path and what are matched against a message that starts with that name.
struct Hostile {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::string doc;
    // Compared as the beginning of the reported path, so a deeper path also matches:
    // objects[0].children[0].children[0] accepts whatever level below it the loader stops at.
    const char* path;  // the field the line points at
    const char* what;  // a part of what it says
};

// Makes a failing case print its name instead of the struct's raw bytes. The test library finds it
// by argument type, so it must stay in the namespace of Hostile.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

// Wraps one component's JSON in a scene with a single object, so a fault in it is reported under
// objects[0].components[0]. The text is pasted in as it is, so it must already be valid JSON.
std::string one(const std::string& component) {
    return R"({"objects":[{"name":"a","components":[)" + component + "]}]}";
}
// The extra text lands right before the closing brace, so it must be empty or begin with a comma:
// passing ,"order":9999999999 gives "size":[1,1],"order":9999999999}.
std::string sprite(const std::string& image, const std::string& extra = "") {
    return one(R"({"type":"Sprite","image":")" + image + R"(","size":[1,1])" + extra + "}");
}

class HostileScenes : public ::testing::TestWithParam<Hostile> {
protected:
    // The runtime is handed the folder's path, the registry, the scene list and the services, so
    // these are declared above it: members are built in that order and destroyed in reverse. The
    // component types are registered afterwards, which is early enough because the loader runs in
    // the test body.
    HostileScenes() : rt(Platform{nullptr, nullptr, nullptr, &svc}, data.dir(), reg, scenes, 1) {
        registerGameComponents(reg);
    }
    DataFolder data;
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt;
};

TEST_P(HostileScenes, EndAsOneLineNamingTheFileAndTheField) {
    const Hostile& c = GetParam();
    // The document is written before the loader starts; the fixture's constructor has already made
    // the folder and the files it points at.
    data.write("scenes/hostile.json", c.doc);
    // Run on its own thread so that a loader that loops fails the test instead of hanging it.
    auto run = std::async(std::launch::async, [&]() -> std::string {
        // Each outcome is turned into text, so one comparison below judges them all. A successful
        // load, or an exception of another type such as a failed allocation, gives a text that
        // lacks the expected beginning and so fails the test.
        try {
            SceneLoader(rt.world, reg, data.dir()).load("scenes/hostile.json");
            return "loaded without complaint";
        } catch (const SceneDataError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("escaped as another error: ") + e.what();
        }
    });
    // The lambda works on the fixture's world and data by reference, so this thread leaves them
    // alone until the result is ready. A load that ends sooner ends the wait at once; twenty
    // seconds is the limit, not a delay.
    ASSERT_EQ(run.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the loader does not finish";
    std::string msg = run.get();
    std::string prefix = std::string("scenes/hostile.json: ") + c.path;
    // Searching backwards from position 0 can match at the very start or not at all, so this asks
    // whether the message begins with the prefix. The message is printed on failure, to show which
    // fault was reported instead.
    EXPECT_EQ(msg.rfind(prefix, 0), 0u) << msg;
    // The problem's wording is checked apart from the path, so it may stand anywhere in the line,
    // for instance inside a template's own error quoted behind the scene's path.
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
}

// With .svg behind it this makes a path part of 304 characters, past the 255 that the message
// names.
const std::string kLongPart(300, 'x');

// Several cases differ in which check must catch them. 1e300 fits a double but not a float, so its
// field is named, while -9.6e999 already fails in the parser. A sprite of 96 x 54 breaks the limit
// of 32 a side; one of 30 x 30 passes that and must be caught by its area of 900. The 10000
// brackets must be stopped by the 64-level bound, not by the stack running out.
INSTANTIATE_TEST_SUITE_P(
    Folders, HostileScenes,
    ::testing::Values(
        Hostile{"NumberTooLargeForADouble", R"({"objects":[{"name":"a","position":[-9.6e999,0]}]})", "(document)",
                "number overflow"},
        Hostile{"NumberTooLargeForAFloat", R"({"objects":[{"name":"a","position":[1e300,0]}]})", "objects[0].position",
                "number out of range"},
        Hostile{"WholeNumberTooLarge", sprite("sprites/dot.svg", R"(,"order":9999999999)"),
                "objects[0].components[0].order", "out of range"},
        Hostile{"NumberTooLargeInATemplate", R"({"objects":[{"template":"overflow"}]})", "objects[0].template",
                "templates/overflow.json: (document): number overflow"},
        Hostile{"AssetPathPartTooLong", sprite("sprites/" + kLongPart + ".svg"), "objects[0].components[0].image",
                "longer than 255"},
        Hostile{"TemplatedComponentTypeNotAString",
                R"({"objects":[{"template":"typed","components":[{"type":5}]}]})", "objects[0].components[1].type",
                "expected a string"},
        Hostile{"AnimatorFpsNegative",
                one(R"({"type":"SpriteAnimator","clips":[{"name":"run","frames":["sprites/dot.svg"],"fps":-8}]})"),
                "objects[0].components[0].clips[0].fps", "expected a number from"},
        Hostile{"AnimatorFpsZero",
                one(R"({"type":"SpriteAnimator","clips":[{"name":"run","frames":["sprites/dot.svg"],"fps":0}]})"),
                "objects[0].components[0].clips[0].fps", "expected a number from"},
        Hostile{"LinkedFolderLeadsOutOfData", sprite("sprites/out/hostname"), "objects[0].components[0].image",
                "leads outside data/"},
        Hostile{"LinkedFileLeadsOutOfData", sprite("sprites/hostname.svg"), "objects[0].components[0].image",
                "leads outside data/"},
        Hostile{"LinkedTemplateLeadsOutOfData", R"({"objects":[{"template":"stranger"}]})", "objects[0].template",
                "inside data/"},
        Hostile{"PictureTooLarge", sprite("sprites/huge.png"), "objects[0].components[0].image",
                "20000 x 20000 pixels"},
        Hostile{"PictureNotAPng", sprite("sprites/fake.png"), "objects[0].components[0].image", "is not a PNG picture"},
        Hostile{"SpriteTooLarge", one(R"({"type":"Sprite","image":"sprites/dot.svg","size":[96,54]})"),
                "objects[0].components[0].size", "expected each side from 0 to 32"},
        Hostile{"SpriteAreaTooLarge", one(R"({"type":"Sprite","image":"sprites/dot.svg","size":[30,30]})"),
                "objects[0].components[0].size", "square units"},
        Hostile{"SpriteSizeNegative", one(R"({"type":"Sprite","image":"sprites/dot.svg","size":[-1,1]})"),
                "objects[0].components[0].size", "expected each side"},
        Hostile{"DuplicateName", R"({"objects":[{"name":"next"},{"name":"b","children":[{"name":"next"}]}]})",
                "objects[1].children[0].name", "already named \"next\" (objects[0].name)"},
        Hostile{"DuplicateNameFromTwoTemplates",
                R"({"objects":[{"template":"dot","vars":{"n":"duck"}},{"template":"dot","vars":{"n":"duck"}}]})",
                "objects[1].name", "already named \"duck\""},
        Hostile{"FaultInATemplateNamesTheTemplate", R"({"objects":[{"template":"badorder","vars":{"n":"a"}}]})",
                "objects[0].components[0].order",
                "expected a whole number (in templates/badorder.json: components[0].order)"},
        Hostile{"FieldMissingInATemplateNamesTheTemplate", R"({"objects":[{"template":"nosize","vars":{"n":"a"}}]})",
                "objects[0].components[0].size", "missing (in templates/nosize.json: components[0].size)"},
        Hostile{"SelfMultiplyingTemplate", R"({"objects":[{"template":"twice","vars":{"n":"x"}}]})", "objects[0].children[0].children[0]",
                "nested too deeply"},
        Hostile{"NestedTenThousandLevels", std::string(10000, '[') + std::string(10000, ']'), "(document)",
                "nested deeper than 64 levels"},
        Hostile{"VolumeAboveOne", one(R"({"type":"Sound","clip":"sprites/dot.svg","volume":50})"),
                "objects[0].components[0].volume", "expected a number from 0 to 1"},
        Hostile{"TextHeightHuge", one(R"({"type":"TextMesh","text":"hi","height":4000})"),
                "objects[0].components[0].height", "expected a number from"}),
    [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

// What a scene's own override gets wrong stays the scene's fault, even on a templated object.
TEST(HostileTemplates, AnOverrideFaultIsNotPinnedOnTheTemplate) {
    // The objects are declared in the order they depend on each other, so the runtime goes first
    // at the end of the test, and the folder is deleted last.
    DataFolder data;
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, data.dir(), reg, scenes, 1);
    registerGameComponents(reg);
    // The scene's Sprite entry has no image: it is laid over the template's Sprite, which is why
    // the fault is reported at components[0] and not at a second component.
    data.write("scenes/s.json",
               R"({"objects":[{"template":"dot","vars":{"n":"a"},"components":[{"type":"Sprite","order":"top"}]}]})");
    try {
        SceneLoader(rt.world, reg, data.dir()).load("scenes/s.json");
        // Without this a load that succeeds would pass the test, as the check sits in the handler.
        FAIL() << "loaded";
    } catch (const SceneDataError& e) {
        // The whole text is compared, so a trailing "(in templates/dot.json: ...)" would fail.
        // That note belongs to faults written in the template itself, as in the badorder case
        // above.
        EXPECT_STREQ(e.what(), "scenes/s.json: objects[0].components[0].order: expected a whole number");
    }
}

// Values put in for placeholders must not be searched for placeholders again. With n set to
// ${n}${n}, a repeated pass would double the text to 2, 4, 8 copies without end; the second object
// does the same by a detour, n naming m and m naming n.
TEST(HostileTemplates, AVariableHoldingItsOwnPlaceholderIsFilledInOnce) {
    DataFolder data;
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, data.dir(), reg, scenes, 1);
    registerGameComponents(reg);
    data.write("scenes/s.json", R"({"objects":[{"template":"dot","vars":{"n":"${n}${n}"}},
                                               {"template":"dot","vars":{"n":"duck${m}","m":"${n}"}}]})");
    auto run = std::async(std::launch::async, [&] { SceneLoader(rt.world, reg, data.dir()).load("scenes/s.json"); });
    ASSERT_EQ(run.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "substitution does not end";
    // Throws again here whatever the loader threw on its thread, so a load error fails the test.
    // It also has to come before the lookups, which read the world that thread filled.
    run.get();
    // The name is the variable's value taken literally: one round of substitution turns ${n} into
    // ${n}${n} and stops.
    EXPECT_NE(rt.world.findAny("${n}${n}"), nullptr);
    EXPECT_NE(rt.world.findAny("duck${m}"), nullptr);
}

// particles.json is read when a burst first asks for a preset: a fault there is one error
// line, however many bursts ask after it, and the presets before it still load.
struct BadPresets {
    const char* name;
    // Each document describes Hit1, the preset the test asks for, and is broken either as a whole
    // or in one field of it.
    const char* doc;
    // Looked for anywhere in the error, so it may be cut short where the rest of the wording does
    // not matter.
    const char* line;
};

void PrintTo(const BadPresets& b, std::ostream* os) { *os << b.name; }

class HostileParticles : public ::testing::TestWithParam<BadPresets> {};

TEST_P(HostileParticles, EndAsOneErrorLine) {
    DataFolder data;
    // On disk before the runtime exists, so a runtime that read its presets at start-up would
    // already have reported the fault when the first check runs.
    data.write("particles.json", GetParam().doc);
    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    std::vector<std::string> errors;
    // The runtime lives inside this lambda, so the check for exceptions covers its construction,
    // the requests and its destruction. The list of errors is outside and outlives it, as the sink
    // writes to it by reference.
    auto build = [&] {
        Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, data.dir(), reg, scenes, 1);
        rt.log.addSink([&](const LogLine& l) {
            if (l.level == LogLevel::error) errors.push_back(l.text);
        });
        EXPECT_TRUE(errors.empty()) << "read before anything asked for a preset";
        // Three requests for a single expected error: the failed read has to be remembered, or
        // each request would read the file and complain again.
        for (int i = 0; i < 3; ++i) rt.particlePreset("Hit1");
    };
    ASSERT_NO_THROW(build());
    // An assertion that stops the test, because the next line reads the first entry and an empty
    // list has none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().line), std::string::npos) << errors[0];
}

// The cases separate faults that a looser check would let through. A colors object is refused
// although its one value looks like a colour, and a shape is refused both when it climbs out of
// the folder and when it is a plain name with no picture behind it: the folder's one particle
// shape is circle.
INSTANTIATE_TEST_SUITE_P(
    Presets, HostileParticles,
    ::testing::Values(BadPresets{"NumberTooLargeForADouble", R"({"Hit1":{"gravity":-9.6e999}})",
                                 "particles.json: (document): number overflow"},
                      BadPresets{"ColorsNotAList", R"({"Hit1":{"colors":5}})", "particles.json: Hit1.colors: expected a list"},
                      BadPresets{"ColorsAnObject", R"({"Hit1":{"colors":{"a":"#FFFFFF"}}})",
                                 "particles.json: Hit1.colors: expected a list"},
                      BadPresets{"CountHuge", R"({"Hit1":{"count":2000000000}})", "particles.json: Hit1.count: expected"},
                      BadPresets{"LifetimeNegative", R"({"Hit1":{"lifetime":[-1,1]}})", "particles.json: Hit1.lifetime"},
                      BadPresets{"ShapeLeavesData", R"({"Hit1":{"shape":"../../../../etc/passwd"}})",
                                 "particles.json: Hit1.shape: asset path"},
                      BadPresets{"ShapeMissing", R"({"Hit1":{"shape":"goose"}})", "particles.json: Hit1.shape: asset"}),
    [](const ::testing::TestParamInfo<BadPresets>& i) { return std::string(i.param.name); });

// When the main menu, the last way out, is broken as well, a plain screen says so.
TEST(DamagedData, ABrokenMainMenuLeavesAScreenThatSaysSo) {
    DataFolder data;
    // Both scenes below use this template, so the single overflowing number breaks the first scene
    // and the menu it would fall back to.
    data.write("templates/next_button.json", R"({"name":"next","position":[1e999]})");
    data.write("scenes/scene1.json", R"({"objects":[{"template":"next_button"}]})");
    data.write("scenes/mainmenu.json", R"({"objects":[{"template":"next_button"}]})");
    ComponentRegistry reg;
    registerGameComponents(reg);
    // The real scene list, unlike the empty one in the other tests: the error checked below shows
    // that kScene1 has to lead to scenes/scene1.json.
    SceneList scenes;
    NullServices svc;
    Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, data.dir(), reg, scenes, 1);
    std::vector<std::string> errors;
    rt.log.addSink([&](const LogLine& l) {
        if (l.level == LogLevel::error) errors.push_back(l.text);
    });
    rt.loadScene(kScene1);
    // The checks follow with no frame run in between, so the failed scene, the failed menu and the
    // plain screen have to be dealt with before this returns.
    rt.loadNow();
    // At least one error for the scene and one for the menu. More are allowed, and the order
    // matters for the first alone.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("scenes/scene1.json: objects[0].template: cannot use template", 0), 0u) << errors[0];
    GameObject* msg = rt.world.find("damaged data");
    ASSERT_NE(msg, nullptr);
    ASSERT_NE(msg->get<TextMesh>(), nullptr);
    EXPECT_EQ(msg->get<TextMesh>()->text, "The game data is damaged.");
    // A text without a camera would not be seen, so the plain screen has to bring its own.
    EXPECT_NE(rt.world.findComponent<Camera>(), nullptr);
    // A second of play. Finding the same object afterwards shows that the runtime rests on this
    // screen and does not keep trying to load the broken menu.
    for (int i = 0; i < 60; ++i) rt.frame(1.0 / 60, {});
    EXPECT_EQ(rt.world.find("damaged data"), msg);
}

// Which paths count as a file inside the data folder, asked directly: the quick walk over
// plain names and the full resolution of links must agree on every kind of path, and a
// data folder reached through a link of its own is still itself.
TEST(FileInside, PlainNamesAndLinksAreJudgedByWhereTheyLead) {
    DataFolder data;
    // The expected paths are built from the resolved folder, because the answers are resolved too:
    // where the temporary folder is itself reached through a link, the unresolved path would not
    // match.
    const fs::path root = fs::canonical(data.dir());
    fs::create_symlink(root / "sprites/dot.svg", root / "sprites/alias.svg");
    fs::create_directory_symlink(root / "sprites/particles", root / "sprites/near");
    const fs::path viaLink = root.string() + "_link";
    fs::create_directory_symlink(root, viaLink);
    const std::string dot = (root / "sprites/dot.svg").string();
    struct Case {
        const char* rel;
        // The resolved path of the file when it is accepted, and empty when the path must be
        // refused.
        std::optional<std::string> file;
    };
    // A path is judged by where it ends, not by how it looks: one with .. in it passes if it comes
    // back inside, while a plain name fails if it is a link to the outside. An absolute path needs
    // a check of its own, since joining one to a folder with the path operator drops the folder.
    const Case cases[] = {
        {"sprites/dot.svg", dot},
        {"./sprites//dot.svg", dot},
        {"sprites/alias.svg", dot},  // a link that stays inside
        {"sprites/near/circle.svg", (root / "sprites/particles/circle.svg").string()},
        {"sprites/../sprites/dot.svg", dot},
        {"sprites/hostname.svg", std::nullopt},  // links out of data/
        {"sprites/out/hostname", std::nullopt},
        {"templates/stranger.json", std::nullopt},
        {"sprites", std::nullopt},  // a folder
        {"sprites/missing.svg", std::nullopt},
        {"sprites/dot.svg/more", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"/etc/hostname", std::nullopt},
    };
    // The expected results stay the same for both folders, so a folder given through a link must
    // yield paths below the real one.
    for (const std::string& dir : {data.dir(), viaLink.string()})
        for (const Case& c : cases) {
            // Adds the folder and the path to a failure's message, which would otherwise point at
            // the same line for each case.
            SCOPED_TRACE(dir + " + " + c.rel);
            EXPECT_EQ(fileInside(dir, c.rel), c.file);
        }
    // A sibling whose name begins with the folder's own is outside it.
    EXPECT_EQ(fileInside(data.dir(), "../" + fs::path(data.dir()).filename().string() + "_outside.json"), std::nullopt);
    // The link lies beside the folder, so the folder's own clean-up would leave it behind. This
    // removes the link and not what it leads to.
    fs::remove(viaLink);
}

}  // namespace
}  // namespace dy

namespace dy {
namespace {

// Records the largest picture the runtime asks the renderer for.
class MeasuringRenderer : public NullRenderer {
public:
    // Notes the size before handing the request on. The two maxima are kept apart, so they may
    // come from different pictures, and each must keep to the limit by itself.
    TextureInfo loadImage(const std::string& path, int w, int h) override {
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
        return NullRenderer::loadImage(path, w, h);
    }
    int widest = 0, tallest = 0;
};

TEST(HostileSizes, ASpriteScaledFarUpIsNeverRasterisedBeyondTheTextureLimit) {
    ComponentRegistry reg;
    registerGameComponents(reg);
    NoScenes scenes;
    NullServices svc;
    MeasuringRenderer renderer;
    renderer.drawing = true;
    // Uses the game's own data folder, where the duck picture named in the scene is found.
    Runtime rt(Platform{&renderer, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1);
    // The scene is parsed from memory; no sizes.json is written. The first sprite is 30 units at
    // scale 1e30, so 3e31 units wide: a float holds that but an int does not, so it must be
    // limited before it becomes a pixel count. The second is stretched one way, 20 x 40 = 800
    // units wide and 1 high, so its width needs the limit even though its height is small.
    SceneLoader(rt.world, reg, DUCKYARD_DATA_DIR)
        .loadJson(json::parse(R"({"objects":[
            {"name":"cam","position":[0,0,-10],"components":[{"type":"Camera"}]},
            {"name":"big","scale":1e30,"components":[{"type":"Sprite","image":"sprites/common/duck_body.svg","size":[30,6]}]},
            {"name":"wide","scale":[40,1],"components":[{"type":"Sprite","image":"sprites/common/duck_body.svg","size":[20,1]}]}]})"),
                  "sizes.json");
    rt.frame(1.0 / 60, {});
    rt.render();
    // Zero would mean that no picture was asked for, and the two limits below would then hold
    // without testing anything.
    EXPECT_GT(renderer.widest, 0);
    EXPECT_LE(renderer.widest, limits::kTextureSide);
    EXPECT_LE(renderer.tallest, limits::kTextureSide);
}

}  // namespace
}  // namespace dy

namespace dy {
namespace {

// The most resident memory the process reached while `work` ran, beyond what it held just
// before; nothing where the system does not say (Linux resets the peak on request).
std::optional<size_t> peakGrowth(const std::function<void()>& work) {
    auto status = [](const char* field) -> std::optional<size_t> {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::strlen(field))) * 1024;
        return std::nullopt;
    };
    std::optional<size_t> before = status("VmRSS:");
    bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5" << std::flush);
    work();
    std::optional<size_t> peak = status("VmHWM:");
    if (!reset || !before || !peak) return std::nullopt;
    return *peak > *before ? *peak - *before : 0;
}

std::string objectList(int n, const std::string& prefix) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? ",{\"name\":\"" : "{\"name\":\"") + prefix + std::to_string(i) + "\"}";
    return s;
}

std::string textObject(const std::string& name, const std::string& text) {
    return R"({"name":")" + name + R"(","components":[{"type":"TextMesh","text":")" + text + R"("}]})";
}

// A template `count` times over, each placement with its own name.
std::string placements(const std::string& templ, int count, const std::string& vars = "") {
    std::string s = R"({"objects":[)";
    for (int i = 0; i < count; ++i)
        s += std::string(i ? "," : "") + R"({"template":")" + templ + R"(","vars":{"n":")" + std::to_string(i) + "\"" + vars + "}}";
    return s + "]}";
}

struct Oversized {
    const char* name;
    std::function<void(const DataFolder&)> write;  // scenes/s.json and what it uses
    const char* path;
    const char* what;
    // Refused while the file is read, the work takes at most 0.08 s in a debug build and
    // 0.23 s with a sanitizer; filling the templates' whole room, 0.22 s and 0.44 s.
    double seconds = 1;
};

void PrintTo(const Oversized& o, std::ostream* os) { *os << o.name; }

class OversizedData : public ::testing::TestWithParam<Oversized> {};

// Data far larger than any real scene (the largest is 25 KB, 89 objects, 14 KB of
// templates, its longest text 372 characters) is refused before the work it would take
// is done: quickly, and without the memory it asks for.
TEST_P(OversizedData, IsRefusedBeforeTheWorkIsDone) {
    const Oversized& c = GetParam();
    DataFolder data;
    c.write(data);
    ComponentRegistry reg;
    registerGameComponents(reg);
    NoScenes scenes;
    NullServices svc;
    Runtime rt(Platform{nullptr, nullptr, nullptr, &svc}, data.dir(), reg, scenes, 1);
    std::string msg;
    double seconds = 0;
    std::optional<size_t> grew = peakGrowth([&] {
        auto start = std::chrono::steady_clock::now();
        auto run = std::async(std::launch::async, [&]() -> std::string {
            try {
                SceneLoader(rt.world, reg, data.dir()).load("scenes/s.json");
                return "loaded without complaint";
            } catch (const SceneDataError& e) {
                return e.what();
            }
        });
        ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the loader does not finish";
        msg = run.get();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    EXPECT_EQ(msg.rfind(std::string("scenes/s.json: ") + c.path + ": ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    // Without the bounds, the long lists and the templates here took from 2.4 s to over
    // three minutes in a debug build.
    EXPECT_LT(seconds, c.seconds);
    // The most measured is 30 MB, with AddressSanitizer.
    if (grew) {
        EXPECT_LT(*grew, size_t{64} << 20);
    }
}

const std::string k60K(60 * 1024, 'w');

INSTANTIATE_TEST_SUITE_P(
    Data, OversizedData,
    ::testing::Values(
        Oversized{"HundredThousandObjects",
                  [](const DataFolder& d) { d.write("scenes/s.json", R"({"objects":[)" + objectList(100000, "o") + "]}"); },
                  "(document)", "bytes; at most 1048576"},
        Oversized{"FiftyThousandObjectsInAFileOfAllowedSize",
                  [](const DataFolder& d) { d.write("scenes/s.json", R"({"objects":[)" + objectList(50000, "o") + "]}"); },
                  "objects[4096]", "more than 4096 objects in one scene"},
        // Not objects of the scene, so not counted: read in one go all the same.
        Oversized{"HundredThousandEmptyObjectsInAList",
                  [](const DataFolder& d) {
                      std::string pile;
                      for (int i = 0; i < 100000; ++i) pile += i ? ",{}" : "{}";
                      d.write("scenes/s.json", R"({"objects":[{"name":"a"}],"pile":[)" + pile + "]}");
                  },
                  "pile", "unknown field"},
        Oversized{"FiftyThousandChildren",
                  [](const DataFolder& d) {
                      d.write("scenes/s.json", R"({"objects":[{"name":"p","children":[)" + objectList(50000, "c") + "]}]}");
                  },
                  "objects[0].children[4095]", "more than 4096 objects in one scene"},
        Oversized{"FiftyThousandChildrenInATemplate",
                  [](const DataFolder& d) {
                      d.write("templates/crowd.json", R"({"name":"crowd","children":[)" + objectList(50000, "c") + "]}");
                      d.write("scenes/s.json", R"({"objects":[{"template":"crowd"}]})");
                  },
                  "objects[0].template", "templates/crowd.json: children[4095]: more than 4096 objects"},
        Oversized{"NameOfTwoMegabytes",
                  [](const DataFolder& d) {
                      d.write("scenes/s.json", R"({"objects":[{"name":")" + std::string(2 << 20, 'n') + R"("}]})");
                  },
                  "(document)", "the file is 2097177 bytes; at most 1048576"},
        Oversized{"TextLongerThanAnyTextMayBe",
                  [](const DataFolder& d) {
                      d.write("scenes/s.json", R"({"objects":[)" + textObject("a", std::string(100000, 't')) + "]}");
                  },
                  "objects[0].components[0].text", "a text longer than 65536 characters"},
        Oversized{"FieldNameLongerThanAnyTextMayBe",
                  [](const DataFolder& d) {
                      d.write("scenes/s.json", R"({"objects":[{"name":"a",")" + std::string(100000, 'k') + R"(":1}]})");
                  },
                  "objects[0]", "a field name longer than 65536 characters"},
        Oversized{"TemplateOverTheFileSize",
                  [](const DataFolder& d) {
                      d.write("templates/big.json", textObject("big", std::string(2 << 20, 't')));
                      d.write("scenes/s.json", R"({"objects":[{"template":"big"}]})");
                  },
                  "objects[0].template", "cannot use template: templates/big.json: (document): the file is"},
        // Sixteen texts of 60 K in each placement: the fifth goes past the room.
        Oversized{"TemplateOfPlainTextPlacedOverAndOver",
                  [](const DataFolder& d) {
                      std::string t = R"({"name":"book${n}","children":[)";
                      for (int i = 0; i < 16; ++i) t += (i ? "," : "") + textObject("page${n}_" + std::to_string(i), k60K);
                      d.write("templates/book.json", t + "]}");
                      d.write("scenes/s.json", placements("book", 40));
                  },
                  "objects[4].template", "templates of one scene may bring in at most 4194304 characters", 2},
        // A hundred texts that are one variable of 60 K each: 6 MB from one placement.
        Oversized{"VariableFilledInOverAndOver",
                  [](const DataFolder& d) {
                      std::string t = R"({"name":"echo${n}","children":[)";
                      for (int i = 0; i < 100; ++i) t += (i ? "," : "") + textObject("echo${n}_" + std::to_string(i), "${v}");
                      d.write("templates/echo.json", t + "]}");
                      d.write("scenes/s.json", placements("echo", 2, R"(,"v":")" + k60K + "\""));
                  },
                  "objects[0].vars", "templates of one scene may bring in at most 4194304 characters"}),
    [](const ::testing::TestParamInfo<Oversized>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dy
