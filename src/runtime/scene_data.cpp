#include "scene_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "particle_system.h"
#include "sound.h"
#include "sprite.h"

namespace dy {

namespace fs = std::filesystem;

namespace {

// A number the game can hold as a float; anything else would be undefined to convert.
float finiteFloat(const json& v, bool& ok) {
    // A float ends near 3.4e38, so 1e39 is a fine double but is refused. The 0 returned then is no
    // value from the file: callers must look at ok.
    double d = v.get<double>();
    ok = std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max();
    return ok ? static_cast<float>(d) : 0.f;
}

std::string shortNumber(float v) {
    // A stream writes 0.01 as "0.01", where std::to_string would give "0.010000"; the text goes
    // into range messages.
    std::ostringstream os;
    os << v;
    return os.str();
}

// Width and height of a PNG from its header, read without decoding the picture.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // These 24 bytes hold the signature (8), the length and name of the first chunk (8), and the
    // width and height (4 each). A shorter file is no PNG.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be = [&](int at) {
        // PNG stores numbers with the highest byte first: 0, 0, 1, 0 gives 256. Each byte is
        // widened before the shift, as shifting a plain int by 24 could run into its sign bit.
        return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) | uint32_t(h[at + 3]);
    };
    return std::pair{be(16), be(20)};
}

bool endsWith(const std::string& s, std::string_view suffix) {
    // The length is compared first, because the subtraction would wrap round for a text shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

namespace {

// The data folder's real path, worked out once per folder: every asset of every scene is
// checked against it, and resolving it walks (and asks the system about) each of its parts.
std::optional<fs::path> realDataDir(const std::string& dataDir) {
    // Shared by all callers in the program, hence the lock. An entry stays as long as the program
    // runs, so a folder that is moved later keeps its old path here.
    static std::mutex m;
    static std::unordered_map<std::string, fs::path> known;
    std::lock_guard<std::mutex> lock(m);
    if (auto it = known.find(dataDir); it != known.end()) return it->second;
    std::error_code ec;
    fs::path root = fs::canonical(dataDir, ec);
    // A failure is not remembered, so a folder that appears later is found.
    if (ec) return std::nullopt;
    return known.emplace(dataDir, std::move(root)).first->second;
}

}  // namespace

// Gives the real path of a regular file below the data folder, or nothing. Plain names are checked
// part by part; a "..", a link or a path with a root goes the longer way, where the whole path is
// resolved and then compared with the folder.
std::optional<std::string> fileInside(const std::string& dataDir, const std::string& rel) {
    std::error_code ec;
    std::optional<fs::path> root = realDataDir(dataDir);
    if (!root) return std::nullopt;
    // Plain names below the real folder, none of them a link, stay inside it: one look at
    // each part, where resolving the whole path would ask about every part of the folder too.
    fs::path relPath(rel), real = *root;
    bool plain = !relPath.has_root_path();
    for (const fs::path& part : relPath) {
        if (!plain) break;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            plain = false;
            break;
        }
        real /= part;
        // symlink_status looks at the link itself. The usual status call would follow it, and a
        // link would never show up here.
        fs::file_status st = fs::symlink_status(real, ec);
        if (ec || !fs::exists(st)) return std::nullopt;
        plain = !fs::is_symlink(st);
    }
    if (!plain) {
        real = fs::canonical(*root / relPath, ec);
        if (ec) return std::nullopt;
        // Inside means below the data folder itself, not merely sharing its name's beginning.
        auto [r, f] = std::mismatch(root->begin(), root->end(), real.begin(), real.end());
        // With the root /g/data, /g/data/a.json uses up the root's parts and has one left, so it
        // is inside. /g/database differs at the last part although its text begins the same, and
        // the root itself has nothing left over.
        if (r != root->end() || f == real.end()) return std::nullopt;
    }
    // A path such as "." ends at the folder itself, which is not a file to read.
    if (real == *root || !fs::is_regular_file(real, ec)) return std::nullopt;
    return real.string();
}

// Checks a path written in the data and returns it in one tidy form, "a/./b.png" as "a/b.png". The
// form is checked first, then the file on disk.
std::string LoadContext::asset(const std::string& path, const std::string& rel) const {
    if (rel.empty()) fail(path, "empty asset path");
    // System calls take the path as a C string that ends at the first NUL, so the name checked and
    // the name opened could differ.
    if (rel.find('\0') != std::string::npos) fail(path, "asset path holds a NUL character");
    fs::path p(rel);
    // Backslash and colon are refused on every system, since on Windows they separate folders and
    // name drives: a path then means the same everywhere.
    if (p.is_absolute() || rel.find('\\') != std::string::npos || rel.find(':') != std::string::npos)
        fail(path, "asset path \"" + rel + "\" must be relative to data/");
    for (auto& part : p) {
        // Refused even where the path would end inside the folder, as in "a/../b.png".
        if (part == "..") fail(path, "asset path \"" + rel + "\" leaves data/");
        if (part.native().size() > limits::kPathPart)
            fail(path, "asset path has a part longer than " + std::to_string(limits::kPathPart) + " characters");
    }
    // Without a data folder only the form of the path is checked.
    if (!dataDir.empty()) {
        std::error_code ec;
        fs::path full = fs::path(dataDir) / p;
        if (!fs::is_regular_file(full, ec)) fail(path, "asset \"" + rel + "\" does not exist");
        // The file exists by now, so a refusal here means that a link on the way leads out of the
        // folder; it gets its own message.
        if (!fileInside(dataDir, rel)) fail(path, "asset \"" + rel + "\" leads outside data/");
    }
    return p.lexically_normal().generic_string();
}

// Adds a check of the pixel size to what asset does, for names ending in ".png"; other pictures
// pass with the path check alone.
std::string LoadContext::image(const std::string& path, const std::string& rel) const {
    std::string a = asset(path, rel);
    if (!dataDir.empty() && endsWith(a, ".png")) {
        // A small file can unpack into a huge picture, so the sides are compared with the limit
        // before anyone decodes it.
        auto wh = pngSize(dataDir + "/" + a);
        if (!wh) fail(path, "\"" + rel + "\" is not a PNG picture");
        constexpr auto side = static_cast<uint32_t>(limits::kImageSide);
        if (wh->first == 0 || wh->second == 0 || wh->first > side || wh->second > side)
            fail(path, "picture \"" + rel + "\" is " + std::to_string(wh->first) + " x " + std::to_string(wh->second) +
                           " pixels; at most " + std::to_string(side) + " x " + std::to_string(side));
    }
    return a;
}

namespace {

SceneDataError tooLarge(const std::string& label, const std::string& size) {
    return SceneDataError(label, "(document)",
                          "the file is " + size + " bytes; at most " + std::to_string(limits::kDataFile));
}

// Builds a document's tree as the parser reads it, refusing what no data file may hold at
// the point it comes in rather than once the whole tree is built: too deep a nesting, a
// string too long, and a scene with more objects than it may build. (The library's own
// tree builder with a callback looks over a list's every element each time one ends, so a
// long list of objects took minutes.)
class BoundedDocument : public nlohmann::json_sax<json> {
public:
    BoundedDocument(const std::string& label, bool objectTree) : label_(label), objectTree_(objectTree) {}
    json root;

    bool null() override { return add(nullptr); }
    bool boolean(bool v) override { return add(v); }
    bool number_integer(number_integer_t v) override { return add(v); }
    bool number_unsigned(number_unsigned_t v) override { return add(v); }
    bool number_float(number_float_t v, const string_t&) override { return add(v); }
    bool string(string_t& v) override {
        if (v.size() > limits::kTextLength)
            fail(open_.size(), "a text longer than " + std::to_string(limits::kTextLength) + " characters");
        return add(std::move(v));
    }
    bool binary(binary_t& v) override { return add(std::move(v)); }
    bool start_object(std::size_t) override { return start(json::value_t::object); }
    bool start_array(std::size_t) override { return start(json::value_t::array); }
    bool end_object() override { return end(); }
    bool end_array() override { return end(); }
    bool key(string_t& k) override {
        if (k.size() > limits::kTextLength)
            fail(open_.size() - 1, "a field name longer than " + std::to_string(limits::kTextLength) + " characters");
        frames_.back().key = k;
        field_ = &(*open_.back())[k];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string msg = e.what();
        auto at = msg.find("parse error");
        if (at == std::string::npos) at = msg.find("number overflow");
        if (at == std::string::npos) at = msg.find("] ");
        if (at != std::string::npos && msg.compare(at, 2, "] ") == 0) at += 2;
        throw SceneDataError(label_, "(document)", at == std::string::npos ? msg : msg.substr(at));
    }

private:
    enum class Kind : char { other, object, objectList };
    struct Frame {
        bool array = false;
        Kind kind = Kind::other;
        size_t count = 0;  // elements so far, in an array
        std::string key;   // the field being read, in an object
    };

    // Where the next value goes: the root, the end of the open list, or the field just named.
    json* place(json&& v) {
        const size_t depth = open_.size();
        // Everything after the parser (copies, template merges, the loader) walks the tree
        // recursively, so depth is refused here, once.
        if (depth > static_cast<size_t>(limits::kJsonDepth))
            throw SceneDataError(label_, "(document)",
                                 "nested deeper than " + std::to_string(limits::kJsonDepth) + " levels");
        if (depth == 0) return &(root = std::move(v));
        json& parent = *open_.back();
        if (!parent.is_array()) return &(*field_ = std::move(v));
        ++frames_.back().count;
        parent.push_back(std::move(v));
        return &parent.back();
    }
    bool add(json&& v) {
        place(std::move(v));
        return true;
    }

    bool start(json::value_t type) {
        const bool array = type == json::value_t::array;
        const Frame* parent = frames_.empty() ? nullptr : &frames_.back();
        json* at = place(json(type));
        Kind kind = Kind::other;
        if (array && parent && !parent->array &&
            ((parent->kind == Kind::object && parent->key == "children") ||
             (frames_.size() == 1 && !objectTree_ && parent->key == "objects")))
            kind = Kind::objectList;
        if (!array && (parent ? parent->kind == Kind::objectList : objectTree_)) {
            kind = Kind::object;
            if (++objects_ > limits::kSceneObjects)
                fail(frames_.size(), "more than " + std::to_string(limits::kSceneObjects) + " objects in one scene");
        }
        open_.push_back(at);
        frames_.push_back({array, kind, 0, {}});
        return true;
    }
    bool end() {
        open_.pop_back();
        frames_.pop_back();
        return true;
    }

    // Names the value at this depth as the loader names fields: objects[3].name.
    [[noreturn]] void fail(size_t depth, const std::string& what) const {
        std::string where;
        for (size_t i = 0; i < depth; ++i) {
            const Frame& f = frames_[i];
            if (f.array) where += "[" + std::to_string(f.count - 1) + "]";
            else where += (where.empty() ? "" : ".") + f.key;
        }
        throw SceneDataError(label_, where.empty() ? "(document)" : where, what);
    }

    const std::string& label_;
    bool objectTree_;
    std::vector<json*> open_;  // the lists and objects being read, outermost first
    std::vector<Frame> frames_;  // what is known of each of them
    json* field_ = nullptr;
    int objects_ = 0;
};

// A data file's text, refused past limits::kDataFile before more of it is read, however
// the file's size was given (a file may grow while it is read).
std::string readDataText(const std::string& path, const std::string& label) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneDataError(label + ": cannot open file");
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > limits::kDataFile) throw tooLarge(label, std::to_string(size));
    std::string text;
    if (!ec) text.reserve(static_cast<size_t>(size));
    char chunk[16 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > limits::kDataFile) throw tooLarge(label, "more than " + std::to_string(limits::kDataFile));
    }
    return text;
}

}  // namespace

json parseDataJson(const std::string& text, const std::string& label, bool objectTree) {
    if (text.size() > limits::kDataFile) throw tooLarge(label, std::to_string(text.size()));
    BoundedDocument doc(label, objectTree);
    try {
        json::sax_parse(text, &doc);
    } catch (const json::exception& e) {
        throw SceneDataError(label, "(document)", e.what());
    }
    return std::move(doc.root);
}

json readJsonFile(const std::string& path, const std::string& label) {
    return parseDataJson(readDataText(path, label), label);
}

// --- Fields -------------------------------------------------------------------------

Fields::Fields(const json& j, std::string path, LoadContext& ctx) : j_(j), path_(std::move(path)), ctx_(ctx) {
    if (!j_.is_object()) ctx_.fail(path_.empty() ? "(document)" : path_, "expected an object");
}

void Fields::fail(std::string_view key, const std::string& what) const { ctx_.fail(at(key), what); }

bool Fields::has(std::string_view key) const { return j_.contains(key); }

// Looks a key up and marks it as known. The other readers come through here, and finish refuses
// what was never marked; has() does not mark.
const json* Fields::raw(std::string_view key) {
    auto it = j_.find(key);
    if (it == j_.end()) return nullptr;
    used_.emplace_back(key);
    return &*it;
}

// A missing key gives the default, but a key that is there with a wrong type is an error and never
// falls back to it.
float Fields::number(std::string_view key, float def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_number()) fail(key, "expected a number");
    bool ok;
    float f = finiteFloat(*v, ok);
    if (!ok) fail(key, "number out of range");
    return f;
}

float Fields::number(std::string_view key, float def, float lo, float hi) {
    float v = number(key, def);
    // The default passes through this check too, so it must lie in the range itself. Written with
    // the negation outside, the test also refuses a NaN.
    if (!(v >= lo && v <= hi)) fail(key, "expected a number from " + shortNumber(lo) + " to " + shortNumber(hi));
    return v;
}

float Fields::number(std::string_view key) {
    // Without a default the field is required; the 0 in the next call is never what the caller
    // gets.
    if (!has(key)) fail(key, "missing");
    return number(key, 0);
}

int Fields::integer(std::string_view key, int def) {
    const json* v = raw(key);
    if (!v) return def;
    // JSON numbers written with a point or an exponent count as fractions, so 3.0 is refused while
    // 3 is taken.
    if (!v->is_number_integer()) fail(key, "expected a whole number");
    // The parser keeps numbers from 0 up as unsigned and negative ones as signed, so each is
    // compared in its own type before it is narrowed. Read as signed, the largest unsigned values
    // would turn negative and slip past the upper limit. 3000000000 is refused here.
    if (v->is_number_unsigned() ? v->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                : (v->get<int64_t>() < std::numeric_limits<int>::min() ||
                                   v->get<int64_t>() > std::numeric_limits<int>::max()))
        fail(key, "whole number out of range");
    return v->get<int>();
}

bool Fields::flag(std::string_view key, bool def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_boolean()) fail(key, "expected true or false");
    return v->get<bool>();
}

std::string Fields::text(std::string_view key, std::string def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_string()) fail(key, "expected a string");
    return v->get<std::string>();
}

std::string Fields::text(std::string_view key) {
    // Only a missing key is refused; an empty string passes, and callers that mind must check for
    // it.
    if (!has(key)) fail(key, "missing");
    return text(key, "");
}

std::string Fields::asset(std::string_view key) { return ctx_.asset(at(key), text(key)); }

std::string Fields::image(std::string_view key) { return ctx_.image(at(key), text(key)); }

// Both numbers share one range, and the default is checked as well.
Vec2 Fields::size(std::string_view key, Vec2 def, float lo, float hi) {
    Vec2 v = vec2(key, def);
    if (!(v.x >= lo && v.x <= hi && v.y >= lo && v.y <= hi))
        fail(key, "expected each side from " + shortNumber(lo) + " to " + shortNumber(hi));
    return v;
}

std::vector<std::string> Fields::texts(std::string_view key) {
    const json* v = raw(key);
    std::vector<std::string> out;
    // A missing list and an empty one look the same to the caller.
    if (!v) return out;
    if (!v->is_array()) fail(key, "expected a list of strings");
    for (auto& e : *v) {
        if (!e.is_string()) fail(key, "expected a list of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

Vec2 Fields::vec2(std::string_view key, Vec2 def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        fail(key, "expected 2 numbers");
    bool ok0, ok1;
    Vec2 r{finiteFloat((*v)[0], ok0), finiteFloat((*v)[1], ok1)};
    if (!ok0 || !ok1) fail(key, "number out of range");
    return r;
}

// With two numbers z comes from the default: [3, 4] gives z 0 as a position but z 1 as a scale,
// whose default is 1 on each side.
Vec3 Fields::vec3(std::string_view key, Vec3 def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_array() || (v->size() != 2 && v->size() != 3)) fail(key, "expected 2 or 3 numbers");
    for (auto& e : *v)
        if (!e.is_number()) fail(key, "expected 2 or 3 numbers");
    // These start as true because, with two numbers in the list, the third is never set.
    bool ok[3] = {true, true, true};
    Vec3 r{finiteFloat((*v)[0], ok[0]), finiteFloat((*v)[1], ok[1]), v->size() == 3 ? finiteFloat((*v)[2], ok[2]) : def.z};
    if (!ok[0] || !ok[1] || !ok[2]) fail(key, "number out of range");
    return r;
}

Color Fields::color(std::string_view key, Color def) {
    const json* v = raw(key);
    if (!v) return def;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // The digits are checked here because std::stoi would also take a sign or stop at a bad
        // letter, and would throw when there is no digit at all.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // For "#FF8000", byte(1) is 1, byte(3) is 128 / 255, about 0.502, and byte(5) is 0; with 7
        // characters there is no alpha, so it is 1.
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    }
    // Numbers in a list are taken as they stand: they are not divided by 255 and not held to the
    // range 0 to 1.
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) fail(key, "expected a colour");
    for (auto& e : *v)
        if (!e.is_number()) fail(key, "expected a colour");
    bool ok[4] = {true, true, true, true};
    Color c{finiteFloat((*v)[0], ok[0]), finiteFloat((*v)[1], ok[1]), finiteFloat((*v)[2], ok[2]),
            v->size() == 4 ? finiteFloat((*v)[3], ok[3]) : 1.f};
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) fail(key, "number out of range");
    return c;
}

Ease Fields::ease(std::string_view key, Ease def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_string()) fail(key, "expected an ease name");
    auto e = easeByName(v->get<std::string>());
    if (!e) fail(key, "unknown ease \"" + v->get<std::string>() + "\"");
    return *e;
}

// Only notes the reference, because the named object may come later in the file. loadJson runs the
// note after all objects are built and writes through the address of out, so out must not have
// moved by then. A missing or empty name leaves it as it was.
void Fields::object(std::string_view key, ObjectHandle& out) {
    std::string name = text(key, "");
    if (name.empty()) return;
    std::string where = at(key);
    LoadContext* ctx = &ctx_;
    ObjectHandle* target = &out;
    ctx_.late.push_back([ctx, name, where, target] {
        GameObject* o = ctx->world->findAny(name);
        if (!o) ctx->fail(where, "no object named \"" + name + "\"");
        *target = o->handle();
    });
}

// Call it after the last read, since a key nobody has asked for yet counts as unknown. This is how
// a misspelt optional field becomes an error instead of quietly taking its default.
void Fields::finish() {
    if (finished_) return;
    finished_ = true;
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) fail(it.key(), "unknown field");
}

// --- built-in components ------------------------------------------------------------

void ComponentRegistry::addBuiltins() {
    // Each reader gets a fresh component and mostly passes the member's present value as the
    // default, so the type's own initial values stand for missing fields. "type" has been read
    // before, and finish is called afterwards, both by buildExpanded.
    add<Sprite>([](Sprite& s, Fields& f) {
        s.image = f.image("image");
        // f.size would quietly take the default, so a sprite without a size has to be caught
        // first.
        if (!f.has("size")) f.fail("size", "missing");
        s.size = f.size("size", s.size, 0, limits::kSpriteSide);
        // Two sides that each pass the limit can still multiply to too large an area.
        if (s.size.x * s.size.y > limits::kSpriteArea)
            f.fail("size", "a sprite may cover at most " + std::to_string(int(limits::kSpriteArea)) + " square units");
        s.pivot = f.vec2("pivot", s.pivot);
        s.color = f.color("color", s.color);
        // Read only when given, so that otherwise the alpha that came with the colour stands; when
        // both are there, "alpha" wins.
        if (f.has("alpha")) s.color.a = f.number("alpha", 1);
        s.order = f.integer("order", 0);
        s.flipX = f.flag("flipX", false);
        s.detail = f.number("detail", 1, limits::kLeastDetail, 1);
    });
    add<TapButton>([](TapButton& t, Fields& f) {
        // Taken as plain text: the object and the step are looked up when the tap happens, so a
        // wrong name shows up only then.
        t.target = f.text("target");
        t.step = f.text("step");
        t.enabled = f.flag("enabled", true);
    });
    add<BoxCollider>([](BoxCollider& c, Fields& f) {
        // Two numbers are enough and leave the depth at its default. A size of 0 is allowed, a
        // negative one is not.
        c.size = f.vec3("size", c.size);
        if (c.size.x < 0 || c.size.y < 0 || c.size.z < 0) f.fail("size", "expected sizes of 0 or more");
        c.offset = f.vec3("offset", c.offset);
        c.isTrigger = f.flag("trigger", false);
        c.is2D = f.flag("is2D", false);
        c.enabled = f.flag("enabled", true);
    });
    add<Sound>([](Sound& s, Fields& f) {
        s.clip = f.asset("clip");
        s.loop = f.flag("loop", false);
        s.playOnStart = f.flag("playOnStart", false);
        s.volume = f.number("volume", 1, 0, 1);
    });
    add<ParticleSystem>([](ParticleSystem& p, Fields& f) {
        // Whether a preset of this name exists is not checked at this point.
        p.preset = f.text("preset");
        p.order = f.integer("order", p.order);
        p.playOnStart = f.flag("playOnStart", false);
    });
    add<SpriteAnimator>([](SpriteAnimator& a, Fields& f) {
        const json* clips = f.raw("clips");
        if (!clips || !clips->is_array() || clips->empty()) f.fail("clips", "expected a list of clips");
        for (size_t i = 0; i < clips->size(); ++i) {
            // Each clip gets its own Fields, because the outer finish looks only at the
            // component's own keys and would miss an unknown one inside a clip.
            Fields c((*clips)[i], f.path() + ".clips[" + std::to_string(i) + "]", f.ctx());
            SpriteAnimator::Clip clip;
            clip.name = c.text("name");
            // Each frame is checked as a picture, so a missing or oversized one fails while the
            // scene loads and not in the middle of an animation.
            for (auto& fr : c.texts("frames")) clip.frames.push_back(c.ctx().image(c.path() + ".frames", fr));
            if (clip.frames.empty()) c.fail("frames", "expected at least one frame");
            // The lower limit keeps the rate above 0.
            clip.fps = c.number("fps", 8, 0.01f, 240);
            clip.loop = c.flag("loop", true);
            c.finish();
            a.clips.push_back(std::move(clip));
        }
        a.playOnStart = f.flag("playOnStart", true);
    });
    add<TextMesh>([](TextMesh& t, Fields& f) {
        t.text = f.text("text", "");
        t.height = f.number("height", t.height, 0.01f, 5.4f);
        t.color = f.color("color", t.color);
        t.order = f.integer("order", 0);
        t.align = f.text("align", "center");
        if (t.align != "center" && t.align != "left") f.fail("align", "expected \"left\" or \"center\"");
    });
    add<Camera>([](Camera& c, Fields& f) { c.background = f.color("background", c.background); });
    add<UIButton>([](UIButton& b, Fields& f) {
        b.target = f.text("target");
        b.step = f.text("step");
        b.size = f.size("size", b.size, 0, 100);
        b.interactable = f.flag("interactable", true);
    });
    add<UIImage>([](UIImage& i, Fields& f) {
        i.image = f.image("image");
        i.size = f.size("size", i.size, 0, limits::kSpriteSide);
        if (i.size.x * i.size.y > limits::kSpriteArea)
            f.fail("size", "an image may cover at most " + std::to_string(int(limits::kSpriteArea)) + " square units");
        i.color = f.color("color", i.color);
        i.order = f.integer("order", 0);
        i.fillAmount = f.number("fill", 1, 0, 1);
    });
}

// --- loader ---------------------------------------------------------------------------

namespace {

std::string templatesTooLarge() {
    return "the templates of one scene may bring in at most " + std::to_string(limits::kTemplateText) + " characters";
}

// One pass over each string: what a variable brings in is never searched again, so a
// value that holds its own placeholder ("n": "${n}") stays as it is instead of growing.
// What the strings grow by comes out of `left`, the scene's room for template text, and
// the work stops as soon as it runs out.
void substitute(json& j, const std::unordered_map<std::string, std::string>& vars, const LoadContext& ctx,
                const std::string& where, size_t& left) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.find("${") == std::string::npos) return;
        std::string out;
        auto grown = [&] { return out.size() > s.size() ? out.size() - s.size() : 0; };
        for (size_t i = 0; i < s.size();) {
            size_t open = s.find("${", i);
            size_t close = open == std::string::npos ? open : s.find('}', open + 2);
            if (close == std::string::npos) {
                out.append(s, i, std::string::npos);
                break;
            }
            out.append(s, i, open - i);
            auto it = vars.find(s.substr(open + 2, close - open - 2));
            if (it == vars.end()) out.append(s, open, close + 1 - open);
            else out += it->second;
            if (out.size() > limits::kTextLength)
                ctx.fail(where, "a text grows beyond " + std::to_string(limits::kTextLength) + " characters");
            if (grown() > left) ctx.fail(where, templatesTooLarge());
            i = close + 1;
        }
        left -= grown();
        j = std::move(out);
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j) substitute(e, vars, ctx, where, left);
    }
}

// Null for an entry without a usable type. It then simply merges with nothing, and buildExpanded
// reports it later with its place.
const json* typeOf(const json& c) {
    if (!c.is_object()) return nullptr;
    auto it = c.find("type");
    return it == c.end() || !it->is_string() ? nullptr : &*it;
}

// The value at "components[0].size" inside j, or nothing.
const json* at(const json& j, const std::string& rel, std::string* found = nullptr) {
    // Walks rel one step at a time: "components[0].size" goes to the list, to its first entry,
    // then to the field. found keeps the part that exists, so without a size it ends as
    // "components[0]". An empty rel gives j itself.
    const json* cur = &j;
    size_t i = 0;
    while (i < rel.size()) {
        if (rel[i] == '.') ++i;
        std::string step;
        if (rel[i] == '[') {
            size_t e = rel.find(']', i);
            if (e == std::string::npos) return nullptr;
            size_t n = std::strtoul(rel.c_str() + i + 1, nullptr, 10);
            if (!cur->is_array() || n >= cur->size()) return nullptr;
            cur = &(*cur)[n];
            i = e + 1;
        } else {
            size_t e = rel.find_first_of(".[", i);
            std::string key = rel.substr(i, e == std::string::npos ? std::string::npos : e - i);
            if (!cur->is_object() || !cur->contains(key)) return nullptr;
            cur = &(*cur)[key];
            i = e == std::string::npos ? rel.size() : e;
        }
        if (found) *found = rel.substr(0, i);
    }
    return cur;
}

}  // namespace

json SceneLoader::expandTemplate(const json& j, const std::string& path, LoadContext& ctx, json* templ) {
    if (!j.is_object() || !j.contains("template")) return j;
    if (!j["template"].is_string()) ctx.fail(path + ".template", "expected a template name");
    std::string name = j["template"].get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos ||
        name.size() > limits::kPathPart - 5)
        ctx.fail(path + ".template", "template names are plain names in templates/");
    std::string rel = "templates/" + name + ".json";
    auto file = fileInside(dataDir_, rel);
    if (!file) ctx.fail(path + ".template", "cannot use template: " + rel + " does not exist inside data/");
    auto cannotUse = [&](const SceneDataError& e) {
        ctx.fail(path + ".template", std::string("cannot use template: ") + e.what());
    };
    std::string text;
    try {
        text = readDataText(*file, rel);
    } catch (const SceneDataError& e) {
        cannotUse(e);
    }
    // Each placement reads its template afresh, so each counts against the scene's room.
    if (text.size() > templateTextLeft_) ctx.fail(path + ".template", templatesTooLarge());
    templateTextLeft_ -= text.size();
    json t;
    try {
        t = parseDataJson(text, rel, true);
    } catch (const SceneDataError& e) {
        cannotUse(e);
    }
    std::unordered_map<std::string, std::string> vars;
    if (j.contains("vars")) {
        if (!j["vars"].is_object()) ctx.fail(path + ".vars", "expected an object of strings");
        for (auto it = j["vars"].begin(); it != j["vars"].end(); ++it) {
            if (!it->is_string()) ctx.fail(path + ".vars." + it.key(), "expected a string");
            vars[it.key()] = it->get<std::string>();
        }
    }
    substitute(t, vars, ctx, path + ".vars", templateTextLeft_);
    if (templ) *templ = t;
    bool mergeComponents = t.contains("components") && t["components"].is_array();
    bool mergeChildren = t.contains("children") && t["children"].is_array();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "template" || k == "vars") continue;
        if (k == "components" && mergeComponents && it->is_array()) {
            // A component of a type the template has is merged into it; others are added.
            for (auto& c : *it) {
                bool merged = false;
                if (const json* type = typeOf(c))
                    for (auto& tc : t["components"])
                        if (const json* ttype = typeOf(tc); ttype && *ttype == *type) {
                            tc.merge_patch(c);
                            merged = true;
                            break;
                        }
                if (!merged) t["components"].push_back(c);
            }
        } else if (k == "children" && mergeChildren && it->is_array()) {
            for (auto& c : *it) t["children"].push_back(c);
        } else {
            t[k] = *it;
        }
    }
    return t;
}

void SceneLoader::buildObject(const json& raw, const std::string& path, GameObject* parent, LoadContext& ctx, int depth) {
    // Top-level objects have depth 0. This also ends a template whose children use the same
    // template, which would otherwise go on without end.
    if (depth > limits::kObjectDepth) ctx.fail(path, "objects nested too deeply");
    // Counts over the whole file, with the objects that templates bring in.
    if (++ctx.objects > limits::kSceneObjects)
        ctx.fail(path, "more than " + std::to_string(limits::kSceneObjects) + " objects in one scene");
    json templ;
    json j = expandTemplate(raw, path, ctx, &templ);
    if (templ.is_null()) {
        buildExpanded(j, path, parent, ctx, depth);
        return;
    }
    try {
        buildExpanded(j, path, parent, ctx, depth);
    } catch (SceneDataError& e) {
        // A fault the template brought in is named in the template's own file as well.
        if (e.templateNamed || e.where.rfind(path, 0) != 0) throw;
        // For an object at "objects[2]" a fault at "objects[2].components[0].size" leaves
        // ".components[0].size", and without the dot it is a path inside the template. A fault
        // that already names a template has been passed on above, so the innermost template is the
        // one named.
        std::string rel = e.where.substr(path.size());
        if (!rel.empty() && rel[0] == '.') rel.erase(0, 1);
        std::string found;
        const json* inTemplate = at(templ, rel, &found);
        // A field the scene gives itself is the scene's fault, even inside a templated object.
        const json* merged = at(j, rel);
        // A value found in the template is its fault if the merged object still holds the same
        // value. A value found in neither is a missing field, and is put down to the template if
        // at least the part above it came from there, say "components[0]" without its size.
        bool fromTemplate = inTemplate ? (merged && *merged == *inTemplate) : !merged && (!found.empty() || rel.empty());
        if (!fromTemplate) throw;
        std::string name = raw["template"].get<std::string>();
        SceneDataError named(ctx.file, e.where,
                             e.problem + " (in templates/" + name + ".json: " + (rel.empty() ? "(document)" : rel) + ")");
        named.templateNamed = true;
        throw named;
    }
}

void SceneLoader::buildExpanded(const json& j, const std::string& path, GameObject* parent, LoadContext& ctx,
                                int depth) {
    Fields f(j, path, ctx);
    std::string name = f.text("name");
    if (name.empty()) f.fail("name", "must not be empty");
    // Scripts find objects by name, so a second object of one name would hide the first.
    if (auto [it, fresh] = ctx.names.try_emplace(name, path + ".name"); !fresh)
        f.fail("name", "another object is already named \"" + name + "\" (" + it->second + ")");
    // From here on the object stands in the world, so a later fault leaves it there; the caller of
    // load has to discard the scene.
    GameObject* o = world_.create(name, parent);
    o->setTag(f.text("tag", "Untagged"));
    o->localPosition = f.vec3("position", {});
    if (const json* r = f.raw("rotation")) {
        // The value can be a number or a list, so it is looked at raw and then wrapped in an
        // object of one field, which puts it through the usual checks under the same path. Scale
        // below does the same.
        json wrapped = json::object({{"rotation", *r}});
        Fields tmp(wrapped, path, ctx);
        // A single number turns the object about z: 90 becomes (0, 0, 90).
        o->localEuler = r->is_number() ? Vec3{0, 0, tmp.number("rotation", 0)} : tmp.vec3("rotation", {});
        tmp.finish();
    }
    if (const json* s = f.raw("scale")) {
        json wrapped = json::object({{"scale", *s}});
        Fields tmp(wrapped, path, ctx);
        if (s->is_number()) {
            float k = tmp.number("scale", 1);
            // A single number scales the picture plane only: 2 gives (2, 2, 1).
            o->localScale = {k, k, 1};
        } else {
            o->localScale = tmp.vec3("scale", {1, 1, 1});
        }
        tmp.finish();
    }
    std::string space = f.text("space", "world");
    if (space != "world" && space != "screen") f.fail("space", "expected \"world\" or \"screen\"");
    world_.setScreenSpace(*o, space == "screen");
    bool persistent = f.flag("persistent", false);
    if (persistent && parent) f.fail("persistent", "only top-level objects can outlive their scene");
    bool active = f.flag("active", true);
    if (const json* comps = f.raw("components")) {
        if (!comps->is_array()) f.fail("components", "expected a list");
        for (size_t i = 0; i < comps->size(); ++i) {
            const json& c = (*comps)[i];
            std::string cpath = path + ".components[" + std::to_string(i) + "]";
            Fields cf(c, cpath, ctx);
            std::string type = cf.text("type");
            const ComponentRegistry::Entry* e = reg_.find(type);
            if (!e) cf.fail("type", "unknown component type \"" + type + "\"");
            auto comp = e->make();
            // Filled in before it is attached, and through the same Fields that read the type, so
            // finish then refuses just the keys that neither of them knows.
            e->configure(*comp, cf);
            cf.finish();
            o->addComponent(std::move(comp));
        }
    }
    if (const json* ch = f.raw("children")) {
        if (!ch->is_array()) f.fail("children", "expected a list");
        for (size_t i = 0; i < ch->size(); ++i)
            buildObject((*ch)[i], path + ".children[" + std::to_string(i) + "]", o, ctx, depth + 1);
    }
    f.finish();
    if (persistent) world_.markPersistent(*o);
    // Set last, so that the object has its components and children when it is switched on or off.
    o->setActive(active);
}

void SceneLoader::loadJson(const json& doc, const std::string& label) {
    LoadContext ctx{label, dataDir_, &world_, {}, {}, 0};
    templateTextLeft_ = limits::kTemplateText;
    struct AwakeAfterLoad {
        World& w;
        explicit AwakeAfterLoad(World& world) : w(world) { w.deferAwake(); }
        ~AwakeAfterLoad() { w.dropDeferredAwake(); }  // a scene that failed to load wakes nothing
    } awakeAfterLoad(world_);
    try {
        Fields top(doc, "", ctx);
        const json* objs = top.raw("objects");
        if (!objs || !objs->is_array()) top.fail("objects", "expected a list of objects");
        for (size_t i = 0; i < objs->size(); ++i)
            buildObject((*objs)[i], "objects[" + std::to_string(i) + "]", nullptr, ctx, 0);
        top.finish();
        for (auto& fn : ctx.late) fn();
    } catch (const SceneDataError&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever else gives way while reading the data is still this file's fault.
        throw SceneDataError(label, "(document)", e.what());
    }
    world_.runDeferredAwake();
}

json SceneLoader::expandObject(const json& raw, const std::string& path, LoadContext& ctx, int depth) {
    if (depth > limits::kObjectDepth) ctx.fail(path, "objects nested too deeply");
    if (++ctx.objects > limits::kSceneObjects)
        ctx.fail(path, "more than " + std::to_string(limits::kSceneObjects) + " objects in one scene");
    json j = expandTemplate(raw, path, ctx, nullptr);
    if (auto ch = j.find("children"); ch != j.end() && ch->is_array())
        for (size_t i = 0; i < ch->size(); ++i)
            (*ch)[i] = expandObject((*ch)[i], path + ".children[" + std::to_string(i) + "]", ctx, depth + 1);
    return j;
}

json SceneLoader::expandedDocument(const std::string& rel) {
    auto file = fileInside(dataDir_, rel);
    if (!file) throw SceneDataError(rel + ": cannot open file inside data/");
    json doc = readJsonFile(*file, rel);
    LoadContext ctx{rel, dataDir_, nullptr, {}, {}, 0};
    auto objs = doc.is_object() ? doc.find("objects") : doc.end();
    if (!doc.is_object() || objs == doc.end() || !objs->is_array()) ctx.fail("objects", "expected a list of objects");
    try {
        for (size_t i = 0; i < objs->size(); ++i)
            (*objs)[i] = expandObject((*objs)[i], "objects[" + std::to_string(i) + "]", ctx, 0);
    } catch (const SceneDataError&) {
        throw;
    } catch (const std::exception& e) {
        throw SceneDataError(rel, "(document)", e.what());
    }
    return doc;
}

// rel is both the path below the data folder and the name used in messages. A fault in the data
// leaves as a SceneDataError, and objects already built stay for the caller to remove.
void SceneLoader::load(const std::string& rel) {
    auto file = fileInside(dataDir_, rel);
    if (!file) throw SceneDataError(rel + ": cannot open file inside data/");
    loadJson(readJsonFile(*file, rel), rel);
}

}  // namespace dy
