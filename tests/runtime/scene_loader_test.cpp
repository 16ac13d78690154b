// The scene-data loader: what a good document builds, and the message every kind of
// mistake in a document gets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/all_components.h"
#include "platform/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/scene_data.h"
#include "runtime/sound.h"
#include "runtime/sprite.h"
#include "support/no_scenes.h"

namespace dy {
namespace {

// A component with the two kinds of field the game's own components read: an ease name
// and a reference to another object by name.
class Holder : public Component {
    DY_COMPONENT(Holder)
public:
    // Passed back to the reader as the fallback, so a document without "ease" leaves linear in
    // place; the second Holder in the good document relies on this.
    Ease curve = Ease::linear;
    ObjectHandle ref;
};

// Hides the object it is handed as soon as it wakes, as a controller does with objects it
// shows only later; records what it could see at that moment.
class HideOnWake : public Component {
    DY_COMPONENT(HideOnWake)
public:
    ObjectHandle ref;
    // These three are written by awake() and read by the tests afterwards. Their starting values
    // mean "has not woken", so a test should check wakes before it reads a false as a failed
    // lookup.
    bool refResolved = false;
    bool sawLaterObject = false;
    int wakes = 0;
    // The order matters: both lookups are recorded before the object is hidden, so the flags
    // describe the world as awake() found it. "later" is a fixed name, so a document that wants
    // sawLaterObject to be true must contain an object called that.
    void awake() override {
        ++wakes;
        GameObject* o = rt().world.get(ref);
        refResolved = o != nullptr;
        sawLaterObject = rt().world.findAny("later") != nullptr;
        // ref stays unset when the component is added straight from code instead of from a
        // document. The lookup then gives null, and there is nothing to hide.
        if (o) o->setActive(false);
    }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // The three null entries leave the runtime without a renderer or audio, which loading does not
    // need here. The registry is still empty while rt is being constructed; the body fills it with
    // the game's components and the two test ones before a test can call load().
    SceneLoaderTest() : rt(Platform{nullptr, nullptr, nullptr, &svc}, DUCKYARD_DATA_DIR, reg, scenes, 1) {
        registerGameComponents(reg);
        // The current value of curve is handed in as the default, so an absent field changes
        // nothing. "ref" may name an object further down the document or an inactive one.
        reg.add<Holder>([](Holder& h, Fields& f) {
            h.curve = f.ease("ease", h.curve);
            f.object("ref", h.ref);
        });
        reg.add<HideOnWake>([](HideOnWake& h, Fields& f) { f.object("ref", h.ref); });
    }
    // json::parse runs before the loader is called, so a syntax error in doc would surface as the
    // parser's own exception, not as a SceneDataError. Documents given to this helper must
    // therefore be well-formed JSON. "test.json" is just the label that messages start with; no
    // such file is opened.
    void load(const std::string& doc) { SceneLoader(rt.world, reg, DUCKYARD_DATA_DIR).loadJson(json::parse(doc), "test.json"); }
    // Uses findAny, so inactive objects are found too. A missing name throws, which googletest
    // reports as a failure of that test, where a null dereference would bring down the whole run.
    GameObject& obj(const std::string& name) {
        GameObject* o = rt.world.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }

    ComponentRegistry reg;
    NoScenes scenes;
    NullServices svc;
    // Must stay the last member. Members are constructed in the order they are declared, and the
    // constructor of rt is given reg, scenes and the address of svc. Destruction runs the other
    // way round, so rt goes before the things it was given.
    Runtime rt;
};

// --- mistakes ---------------------------------------------------------------------------------

struct BadDoc {
    // Becomes the last part of the googletest name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    const char* doc;
    const char* path;  // the field the message points at
    const char* what;  // a part of what it says is wrong
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadDoc. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadDoc& b, std::ostream* os) { *os << b.name; }

class SceneLoaderErrors : public SceneLoaderTest, public ::testing::WithParamInterface<BadDoc> {};

// FAIL() returns from the test and does not throw, so it cannot land in the catch below. An
// exception of another type passes the catch by and is reported by googletest as a failure, so a
// fault must arrive as a SceneDataError to pass.
TEST_P(SceneLoaderErrors, NamesTheFileTheFieldAndTheFault) {
    const BadDoc& c = GetParam();
    try {
        load(c.doc);
        FAIL() << "loaded without complaint";
    } catch (const SceneDataError& e) {
        std::string msg = e.what();
        std::string prefix = std::string("test.json: ") + c.path + ": ";
        // rfind with position 0 can match only at the start, so this is a "starts with" test. The
        // ": " closing the prefix makes the path exact: for "NoObjectList" the prefix is
        // "test.json: objects: ", which a message about "objects[0].name" does not match.
        EXPECT_EQ(msg.rfind(prefix, 0), 0u) << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
}

// Joins neighbouring string literals at compile time, so comp must be a literal and not a
// variable. It wraps one component in one object named "a", which is why the expected paths of
// these cases begin with "objects[0].components[0]".
#define ONE(comp) R"({"objects":[{"name":"a","components":[)" comp R"(]}]})"
// Supplies a valid size so that the image or the extra field is the one thing wrong. A non-empty
// extra must start with its own comma, as in ,"order":1.5, because it is pasted right after the
// size; the last literal closes the component.
#define SPRITE(image, extra) ONE(R"({"type":"Sprite","image":")" image R"(","size":[1,1])" extra "}")

INSTANTIATE_TEST_SUITE_P(
    Documents, SceneLoaderErrors,
    ::testing::Values(
        BadDoc{"NoObjectList", R"({"scene":[]})", "objects", "expected a list of objects"},
        BadDoc{"UnknownTopField", R"({"objects":[],"music":"x"})", "music", "unknown field"},
        BadDoc{"ObjectWithoutName", R"({"objects":[{"position":[0,0]}]})", "objects[0].name", "missing"},
        BadDoc{"EmptyName", R"({"objects":[{"name":""}]})", "objects[0].name", "must not be empty"},
        BadDoc{"NameNotAString", R"({"objects":[{"name":5}]})", "objects[0].name", "expected a string"},
        BadDoc{"UnknownObjectField", R"({"objects":[{"name":"a","colour":"#FFFFFF"}]})", "objects[0].colour",
               "unknown field"},
        BadDoc{"PositionNotNumbers", R"({"objects":[{"name":"a","position":"left"}]})", "objects[0].position",
               "expected 2 or 3 numbers"},
        BadDoc{"PositionOfFour", R"({"objects":[{"name":"a","position":[1,2,3,4]}]})", "objects[0].position",
               "expected 2 or 3 numbers"},
        BadDoc{"ActiveNotAFlag", R"({"objects":[{"name":"a","active":1}]})", "objects[0].active",
               "expected true or false"},
        BadDoc{"ComponentsNotAList", R"({"objects":[{"name":"a","components":{}}]})", "objects[0].components",
               "expected a list"},
        BadDoc{"UnknownComponentType", ONE(R"({"type":"Wobble"})"), "objects[0].components[0].type",
               "unknown component type \"Wobble\""},
        BadDoc{"UnknownComponentField", ONE(R"({"type":"TapButton","target":"s","step":"Go","stpe":"Go"})"),
               "objects[0].components[0].stpe", "unknown field"},
        BadDoc{"TapButtonWithoutStep", ONE(R"({"type":"TapButton","target":"s"})"), "objects[0].components[0].step",
               "missing"},
        BadDoc{"SpriteWithoutSize", ONE(R"({"type":"Sprite","image":"sprites/common/duck_body.svg"})"),
               "objects[0].components[0].size", "missing"},
        BadDoc{"SpriteWithoutImage", ONE(R"({"type":"Sprite","size":[1,1]})"), "objects[0].components[0].image",
               "missing"},
        BadDoc{"OrderNotWhole", SPRITE("sprites/common/duck_body.svg", R"(,"order":1.5)"),
               "objects[0].components[0].order", "expected a whole number"},
        BadDoc{"DetailOfNothing", SPRITE("sprites/common/duck_body.svg", R"(,"detail":0)"),
               "objects[0].components[0].detail", "expected a number from 0.015625 to 1"},
        BadDoc{"DetailAboveTheScreens", SPRITE("sprites/common/duck_body.svg", R"(,"detail":2)"),
               "objects[0].components[0].detail", "expected a number from 0.015625 to 1"},
        BadDoc{"SizeOfOne", SPRITE("sprites/common/duck_body.svg", R"(,"pivot":[1])"),
               "objects[0].components[0].pivot", "expected 2 numbers"},
        BadDoc{"AssetLeavesData", SPRITE("../CMakeLists.txt", ""), "objects[0].components[0].image", "leaves data/"},
        BadDoc{"AssetLeavesDataHalfWay", SPRITE("sprites/../../data/sprites/common/duck_body.svg", ""),
               "objects[0].components[0].image", "leaves data/"},
        BadDoc{"AssetAbsolute", SPRITE("/etc/hostname", ""), "objects[0].components[0].image",
               "must be relative to data/"},
        BadDoc{"AssetMissing", SPRITE("sprites/common/goose.svg", ""), "objects[0].components[0].image",
               "asset \"sprites/common/goose.svg\" does not exist"},
        BadDoc{"AssetIsAFolder", SPRITE("sprites/common", ""), "objects[0].components[0].image",
               "\"sprites/common\""},
        BadDoc{"SoundClipMissing", ONE(R"({"type":"Sound","clip":"sounds/quack.mp3"})"),
               "objects[0].components[0].clip", "does not exist"},
        BadDoc{"ColourTooShort", SPRITE("sprites/common/duck_body.svg", R"(,"color":"#12345")"),
               "objects[0].components[0].color", "expected a colour"},
        BadDoc{"ColourNotHex", SPRITE("sprites/common/duck_body.svg", R"(,"color":"#GG0000")"),
               "objects[0].components[0].color", "expected a colour"},
        BadDoc{"ColourWithoutHash", SPRITE("sprites/common/duck_body.svg", R"(,"color":"FF0000")"),
               "objects[0].components[0].color", "expected a colour"},
        BadDoc{"ColourOfTwo", SPRITE("sprites/common/duck_body.svg", R"(,"color":[1,0])"),
               "objects[0].components[0].color", "expected a colour"},
        BadDoc{"UnknownEase", ONE(R"({"type":"Holder","ease":"easeOutWobble"})"), "objects[0].components[0].ease",
               "unknown ease \"easeOutWobble\""},
        BadDoc{"EaseNotAName", ONE(R"({"type":"Holder","ease":3})"), "objects[0].components[0].ease",
               "expected an ease name"},
        BadDoc{"ReferenceToNoObject", ONE(R"({"type":"Holder","ref":"ghost"})"), "objects[0].components[0].ref",
               "no object named \"ghost\""},
        BadDoc{"FaultDeepInAChild",
               R"({"objects":[{"name":"a","children":[{"name":"b"},{"name":"c","components":[{"type":"Nope"}]}]}]})",
               "objects[0].children[1].components[0].type", "unknown component type \"Nope\""},
        BadDoc{"PersistentChild", R"({"objects":[{"name":"a","children":[{"name":"b","persistent":true}]}]})",
               "objects[0].children[0].persistent", "only top-level objects"},
        BadDoc{"UnknownTemplate", R"({"objects":[{"template":"goose"}]})", "objects[0].template",
               "cannot use template"},
        BadDoc{"TemplateOutsideTemplates", R"({"objects":[{"template":"../scenes/boot"}]})", "objects[0].template",
               "plain names"},
        BadDoc{"TemplateVarNotAString", R"({"objects":[{"template":"duck","vars":{"n":7}}]})", "objects[0].vars.n",
               "expected a string"},
        BadDoc{"BadOverrideOfATemplateComponent",
               R"({"objects":[{"template":"duck","vars":{"n":"7"},"components":[{"type":"Sprite","order":"top"}]}]})",
               "objects[0].components[0].order", "expected a whole number"},
        BadDoc{"AnimatorWithoutClips", ONE(R"({"type":"SpriteAnimator"})"), "objects[0].components[0].clips",
               "expected a list of clips"},
        BadDoc{"TextAlignUnknown", ONE(R"({"type":"TextMesh","align":"right"})"), "objects[0].components[0].align",
               "expected \"left\" or \"center\""},
        BadDoc{"IdleMotionOfNoKind", ONE(R"({"type":"IdleMotion","kind":"wiggle"})"), "objects[0].components[0].kind",
               "expected sway, breathe"},
        BadDoc{"IdleMotionWithoutPeriod", ONE(R"({"type":"IdleMotion","period":0})"),
               "objects[0].components[0].period", "must be above 0"},
        BadDoc{"IdleBlinkWaitsBackwards", ONE(R"({"type":"IdleBlink","every":[3,1]})"),
               "objects[0].components[0].every", "shortest <= longest"},
        BadDoc{"LivelyArtBreathesItsWholeHeight", ONE(R"({"type":"LivelyArt","breathe":1})"),
               "objects[0].components[0].breathe", "from 0 to below 1"}),
    [](const ::testing::TestParamInfo<BadDoc>& i) { return std::string(i.param.name); });

#undef SPRITE
#undef ONE

// Keeps a file on disk for as long as the object lives. The process id in the name keeps test
// programs running side by side apart, but two of these alive in one process would share a path,
// so use one at a time.
class TempFile {
public:
    explicit TempFile(const std::string& text) {
        path_ = (std::filesystem::temp_directory_path() / ("duckyard_loader_" + std::to_string(getpid()) + ".json")).string();
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so the text is complete on disk before a test reads it.
        std::ofstream(path_) << text;
    }
    // Also runs when a test leaves early through FAIL(). A file that is already gone is no error:
    // remove just returns false.
    ~TempFile() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The doubled comma after "a" is the syntax error. With nothing parsed there is no field to point
// at, so the message has "(document)" in that position. Only its beginning is compared, because
// the rest is the parser's own wording.
TEST(SceneLoaderFile, MalformedJsonIsReportedAgainstTheDocument) {
    TempFile f(R"({"objects": [ {"name": "a",, } ]})");
    try {
        readJsonFile(f.path(), "bad.json");
        FAIL() << "parsed";
    } catch (const SceneDataError& e) {
        std::string msg = e.what();
        EXPECT_EQ(msg.rfind("bad.json: (document): parse error", 0), 0u) << msg;
    }
}

TEST(SceneLoaderFile, MissingFileCannotBeOpened) {
    try {
        // The first argument is the path to open, the second the name used in messages. The check
        // below is on the full text, so it also shows that the real path is not mentioned.
        readJsonFile("/nonexistent/duckyard/x.json", "x.json");
        FAIL() << "opened";
    } catch (const SceneDataError& e) {
        EXPECT_STREQ(e.what(), "x.json: cannot open file");
    }
}

// The loader builds the tree itself as it reads, to refuse what is too large on the way:
// the tree must be the one the library builds, whatever the document holds.
TEST(SceneLoaderFile, ReadsEveryDocumentAsTheLibraryDoes) {
    std::vector<std::pair<std::string, std::string>> docs = {
        {"empty object", "{}"},
        {"empty list", "[]"},
        {"bare number", "5"},
        {"bare text", R"("duck")"},
        {"every kind of value", R"([null,true,false,0,-3,1.5,18446744073709551615,"",{"a":{"b":[[],[{}],{"c":[1,[2,[3]]]}]}}])"},
        {"a field given twice keeps the last", R"({"a":1,"b":[1],"a":{"x":2}})"},
        {"escapes", R"({"t":"\u00e9\n\"q\"","\u0041":"k"})"},
        {"objects beside their lists", R"({"objects":[{"name":"a","children":[{"name":"b","children":[]}]}],"x":{"objects":[{}]}})"},
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DUCKYARD_DATA_DIR))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path(), std::ios::binary);
            docs.emplace_back(entry.path().string(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    for (const auto& [what, text] : docs) {
        SCOPED_TRACE(what);
        bool tree = what.find("/templates/") != std::string::npos;
        EXPECT_EQ(parseDataJson(text, "doc.json", tree), json::parse(text));
    }
}

// --- a good document --------------------------------------------------------------------------

TEST_F(SceneLoaderTest, GoodDocumentBuildsTheObjectsTheirPlacesTemplatesAndReferences) {
    load(R"({"objects":[
      {"name":"root","tag":"pen","position":[1,2,3],"rotation":90,"scale":2,
       "children":[{"name":"kid","position":[1,0]}]},
      {"template":"duck","vars":{"n":"7"},"position":[-1,0.5,0],"components":[{"type":"Sprite","order":50}]},
      {"name":"holder","components":[{"type":"Holder","ease":"easeOutBounce","ref":"later"},
                                     {"type":"Holder","ref":"hidden"}]},
      {"name":"hidden","active":false},
      {"name":"later","components":[
         {"type":"Sprite","image":"sprites/common/next_button.svg","size":[1.2,1.2],"color":"#FF000080","order":7},
         {"type":"TapButton","target":"scene1","step":"play","enabled":false},
         {"type":"BoxCollider","size":[1.2,1.2],"offset":[0.1,0.2],"trigger":true}]}
    ]})");

    GameObject& root = obj("root");
    EXPECT_EQ(root.tag(), "pen");
    EXPECT_EQ(root.localPosition, (Vec3{1, 2, 3}));
    // A single number for rotation is an angle in degrees about z.
    EXPECT_EQ(root.localEuler.z, 90);
    // A single number for scale applies to x and y and leaves z at 1.
    EXPECT_EQ(root.localScale, (Vec3{2, 2, 1}));
    GameObject& kid = obj("kid");
    EXPECT_EQ(kid.parent(), &root);
    // The parent's "pen" tag is not passed down to its children.
    EXPECT_EQ(kid.tag(), "Untagged");
    // World place of kid: its local (1, 0) is doubled by the parent's scale to (2, 0), turned by
    // 90 degrees to (0, 2), then moved by (1, 2, 3) to (1, 4, 3). The turn goes through sine and
    // cosine, hence the tolerance.
    EXPECT_NEAR(kid.position().x, 1, 1e-5);
    EXPECT_NEAR(kid.position().y, 4, 1e-5);
    EXPECT_NEAR(kid.position().z, 3, 1e-5);

    // The template's name "duck${n}" with n given as "7".
    GameObject& duck = obj("duck7");
    EXPECT_EQ(duck.tag(), "duck");
    EXPECT_EQ(duck.localPosition, (Vec3{-1, 0.5f, 0}));
    EXPECT_EQ(duck.localScale, (Vec3{0.7f, 0.7f, 1}));
    // The placement lists a Sprite with nothing but an order. It is merged into the Sprite the
    // template already has, so the checks below find the new order and the template's picture on
    // the same component.
    auto* body = duck.get<Sprite>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->order, 50);  // the override
    EXPECT_EQ(body->image, "sprites/common/duck_body.svg");  // the rest from the template
    EXPECT_EQ(body->size, (Vec2{1.5f, 1.3f}));
    ASSERT_NE(duck.get<BoxCollider>(), nullptr);
    for (const char* part : {"shadow7", "f7", "ff7"}) EXPECT_EQ(obj(part).parent(), &duck) << part;
    // The part's own offset is shrunk by the duck's scale of 0.7 and added to the duck's place: x
    // is -1 + 0.049 = -0.951, and y on the next line is 0.5 - 0.329 = 0.171.
    EXPECT_NEAR(obj("f7").position().x, -1 + 0.07f * 0.7f, 1e-5);
    EXPECT_NEAR(obj("f7").position().y, 0.5f - 0.47f * 0.7f, 1e-5);
    EXPECT_NE(obj("f7").getByType("ButtonEffect2"), nullptr);
    EXPECT_NE(obj("ff7").getByType("ButtonEffect3"), nullptr);
    // No object may keep an unfilled placeholder in its name, neither the template's root nor a
    // part below it.
    EXPECT_EQ(rt.world.findAny("duck${n}"), nullptr);
    EXPECT_EQ(rt.world.findAny("f${n}"), nullptr);

    // References resolve to objects further down the file and to inactive ones.
    std::vector<Holder*> holders;
    // The cast is unchecked. It holds because the document gives "holder" nothing but Holder
    // components; adding another type there would break it. The order of the list is the order in
    // the document, which the indexes below depend on.
    for (auto& c : obj("holder").components()) holders.push_back(static_cast<Holder*>(c.get()));
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0]->curve, Ease::easeOutBounce);
    EXPECT_EQ(holders[0]->ref, obj("later").handle());
    EXPECT_EQ(holders[1]->curve, Ease::linear);
    EXPECT_EQ(holders[1]->ref, obj("hidden").handle());
    // find passes over inactive objects while findAny does not, so the same name gives null here
    // and an object in obj().
    EXPECT_EQ(rt.world.find("hidden"), nullptr);
    EXPECT_FALSE(obj("hidden").activeSelf());

    GameObject& later = obj("later");
    auto* s = later.get<Sprite>();
    // Eight hex digits carry alpha in the last pair: 80 is 128, so alpha is 128/255, about 0.5.
    EXPECT_EQ(s->color, (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(s->order, 7);
    auto* tb = later.get<TapButton>();
    EXPECT_EQ(tb->target, "scene1");
    EXPECT_EQ(tb->step, "play");
    EXPECT_FALSE(tb->enabled);
    auto* col = later.get<BoxCollider>();
    // Two numbers fill x and y. The missing z becomes 1 for a size but 0 for an offset.
    EXPECT_EQ(col->size, (Vec3{1.2f, 1.2f, 1}));
    EXPECT_EQ(col->offset, (Vec3{0.1f, 0.2f, 0}));
    EXPECT_TRUE(col->isTrigger);
    EXPECT_FALSE(col->is2D);
}

TEST_F(SceneLoaderTest, TwoPlacementsOfOneTemplateGiveTwoSeparateTrees) {
    // The two placements need different values of n, because the checks tell the trees apart by
    // name alone.
    load(R"({"objects":[{"template":"duck","vars":{"n":"1"}},{"template":"duck","vars":{"n":"2"},"position":[3,0]}]})");
    EXPECT_EQ(obj("f1").parent(), &obj("duck1"));
    EXPECT_EQ(obj("f2").parent(), &obj("duck2"));
    EXPECT_EQ(obj("duck1").localPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(obj("duck2").localPosition, (Vec3{3, 0, 0}));
}

// "ctl" stands first in the document on purpose. If components woke while objects were still being
// built, neither "holder" nor "later" would exist yet and both flags would stay false.
TEST_F(SceneLoaderTest, AwakeRunsOnceTheWholeSceneExistsWithItsReferences) {
    load(R"({"objects":[
        {"name":"ctl","components":[{"type":"HideOnWake","ref":"holder"}]},
        {"name":"holder","children":[{"name":"inner"}]},
        {"name":"later"}]})");
    auto* h = obj("ctl").get<HideOnWake>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->wakes, 1);
    EXPECT_TRUE(h->refResolved);
    EXPECT_TRUE(h->sawLaterObject);
    // Hidden before anything started: what it holds cannot be found by name.
    EXPECT_FALSE(h->started());
    // "inner" was not switched off itself; it is out of find's reach because its parent was.
    EXPECT_EQ(rt.world.find("inner"), nullptr);
    EXPECT_NE(rt.world.findAny("inner"), nullptr);
}

TEST_F(SceneLoaderTest, ASceneThatFailsToLoadWakesNothing) {
    EXPECT_THROW(load(R"({"objects":[{"name":"ctl","components":[{"type":"HideOnWake","ref":"nobody"}]}]})"),
                 SceneDataError);
    // The next document wakes at once again: the failed one left no deferral behind.
    GameObject* o = rt.world.create("loose");
    // Outside a load, add() wakes the component before it returns. If the failed load had left
    // waking deferred, wakes would still be 0 here.
    auto* h = o->add<HideOnWake>();
    EXPECT_EQ(h->wakes, 1);  // it woke on add, with nothing to hide
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(SceneLoaderTest, EveryShippedSceneFileLoads) {
    namespace fs = std::filesystem;
    // Counted so that a folder without scene files fails the test instead of passing with nothing
    // checked.
    int files = 0;
    for (auto& e : fs::directory_iterator(fs::path(DUCKYARD_DATA_DIR) / "scenes")) {
        if (e.path().extension() != ".json") continue;
        ++files;
        std::string rel = "scenes/" + e.path().filename().string();
        NullServices services;
        // A new runtime for each file, so that a reference cannot be satisfied by an object left
        // over from the scene before. The registry is shared, as the component types are the same
        // throughout.
        Runtime fresh(Platform{nullptr, nullptr, nullptr, &services}, DUCKYARD_DATA_DIR, reg, scenes, 1);
        try {
            SceneLoader(fresh.world, reg, DUCKYARD_DATA_DIR).load(rel);
        } catch (const SceneDataError& err) {
            // Does not end the test, so one run reports all the files that fail with a
            // SceneDataError.
            ADD_FAILURE() << err.what();
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace dy
