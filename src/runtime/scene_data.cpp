#include "scene_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "particle_system.h"
#include "sound.h"
#include "sprite.h"

namespace dy {

namespace fs = std::filesystem;

std::string LoadContext::asset(const std::string& path, const std::string& rel) const {
    if (rel.empty()) fail(path, "empty asset path");
    fs::path p(rel);
    if (p.is_absolute() || rel.find('\\') != std::string::npos || rel.find(':') != std::string::npos)
        fail(path, "asset path \"" + rel + "\" must be relative to data/");
    for (auto& part : p)
        if (part == "..") fail(path, "asset path \"" + rel + "\" leaves data/");
    if (!dataDir.empty() && !fs::is_regular_file(fs::path(dataDir) / p))
        fail(path, "asset \"" + rel + "\" does not exist");
    return p.lexically_normal().generic_string();
}

json readJsonFile(const std::string& path, const std::string& label) {
    std::ifstream in(path);
    if (!in) throw SceneDataError(label + ": cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return json::parse(ss.str());
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        auto at = msg.find("parse error");
        throw SceneDataError(label + ": (document): " + (at == std::string::npos ? msg : msg.substr(at)));
    }
}

// --- Fields -------------------------------------------------------------------------

Fields::Fields(const json& j, std::string path, LoadContext& ctx) : j_(j), path_(std::move(path)), ctx_(ctx) {
    if (!j_.is_object()) ctx_.fail(path_.empty() ? "(document)" : path_, "expected an object");
}

void Fields::fail(std::string_view key, const std::string& what) const { ctx_.fail(at(key), what); }

bool Fields::has(std::string_view key) const { return j_.contains(key); }

const json* Fields::raw(std::string_view key) {
    auto it = j_.find(key);
    if (it == j_.end()) return nullptr;
    used_.emplace_back(key);
    return &*it;
}

float Fields::number(std::string_view key, float def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_number()) fail(key, "expected a number");
    return v->get<float>();
}

float Fields::number(std::string_view key) {
    if (!has(key)) fail(key, "missing");
    return number(key, 0);
}

int Fields::integer(std::string_view key, int def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_number_integer()) fail(key, "expected a whole number");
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
    if (!has(key)) fail(key, "missing");
    return text(key, "");
}

std::string Fields::asset(std::string_view key) { return ctx_.asset(at(key), text(key)); }

std::vector<std::string> Fields::texts(std::string_view key) {
    const json* v = raw(key);
    std::vector<std::string> out;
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
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

Vec3 Fields::vec3(std::string_view key, Vec3 def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_array() || (v->size() != 2 && v->size() != 3)) fail(key, "expected 2 or 3 numbers");
    for (auto& e : *v)
        if (!e.is_number()) fail(key, "expected 2 or 3 numbers");
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : def.z};
}

Color Fields::color(std::string_view key, Color def) {
    const json* v = raw(key);
    if (!v) return def;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) fail(key, "expected a colour");
    for (auto& e : *v)
        if (!e.is_number()) fail(key, "expected a colour");
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.f};
}

Ease Fields::ease(std::string_view key, Ease def) {
    const json* v = raw(key);
    if (!v) return def;
    if (!v->is_string()) fail(key, "expected an ease name");
    auto e = easeByName(v->get<std::string>());
    if (!e) fail(key, "unknown ease \"" + v->get<std::string>() + "\"");
    return *e;
}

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

void Fields::finish() {
    if (finished_) return;
    finished_ = true;
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) fail(it.key(), "unknown field");
}

// --- built-in components ------------------------------------------------------------

void ComponentRegistry::addBuiltins() {
    add<Sprite>([](Sprite& s, Fields& f) {
        s.image = f.asset("image");
        if (!f.has("size")) f.fail("size", "missing");
        s.size = f.vec2("size", s.size);
        s.pivot = f.vec2("pivot", s.pivot);
        s.color = f.color("color", s.color);
        if (f.has("alpha")) s.color.a = f.number("alpha", 1);
        s.order = f.integer("order", 0);
        s.flipX = f.flag("flipX", false);
    });
    add<TapButton>([](TapButton& t, Fields& f) {
        t.target = f.text("target");
        t.step = f.text("step");
        t.enabled = f.flag("enabled", true);
    });
    add<BoxCollider>([](BoxCollider& c, Fields& f) {
        c.size = f.vec3("size", c.size);
        c.offset = f.vec3("offset", c.offset);
        c.isTrigger = f.flag("trigger", false);
        c.is2D = f.flag("is2D", false);
        c.enabled = f.flag("enabled", true);
    });
    add<Sound>([](Sound& s, Fields& f) {
        s.clip = f.asset("clip");
        s.loop = f.flag("loop", false);
        s.playOnStart = f.flag("playOnStart", false);
        s.volume = f.number("volume", 1);
    });
    add<ParticleSystem>([](ParticleSystem& p, Fields& f) {
        p.preset = f.text("preset");
        p.order = f.integer("order", p.order);
        p.playOnStart = f.flag("playOnStart", false);
    });
    add<SpriteAnimator>([](SpriteAnimator& a, Fields& f) {
        const json* clips = f.raw("clips");
        if (!clips || !clips->is_array() || clips->empty()) f.fail("clips", "expected a list of clips");
        for (size_t i = 0; i < clips->size(); ++i) {
            Fields c((*clips)[i], f.path() + ".clips[" + std::to_string(i) + "]", f.ctx());
            SpriteAnimator::Clip clip;
            clip.name = c.text("name");
            for (auto& fr : c.texts("frames")) clip.frames.push_back(c.ctx().asset(c.path() + ".frames", fr));
            if (clip.frames.empty()) c.fail("frames", "expected at least one frame");
            clip.fps = c.number("fps", 8);
            clip.loop = c.flag("loop", true);
            c.finish();
            a.clips.push_back(std::move(clip));
        }
        a.playOnStart = f.flag("playOnStart", true);
    });
    add<TextMesh>([](TextMesh& t, Fields& f) {
        t.text = f.text("text", "");
        t.height = f.number("height", t.height);
        t.color = f.color("color", t.color);
        t.order = f.integer("order", 0);
        t.align = f.text("align", "center");
        if (t.align != "center" && t.align != "left") f.fail("align", "expected \"left\" or \"center\"");
    });
    add<Camera>([](Camera& c, Fields& f) { c.background = f.color("background", c.background); });
    add<UIButton>([](UIButton& b, Fields& f) {
        b.target = f.text("target");
        b.step = f.text("step");
        b.size = f.vec2("size", b.size);
        b.interactable = f.flag("interactable", true);
    });
    add<UIImage>([](UIImage& i, Fields& f) {
        i.image = f.asset("image");
        i.size = f.vec2("size", i.size);
        i.color = f.color("color", i.color);
        i.order = f.integer("order", 0);
        i.fillAmount = f.number("fill", 1);
    });
}

// --- loader ---------------------------------------------------------------------------

namespace {

void substitute(json& j, const std::unordered_map<std::string, std::string>& vars) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (auto& [k, v] : vars) {
            std::string key = "${" + k + "}";
            for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), v);
        }
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j) substitute(e, vars);
    }
}

}  // namespace

json SceneLoader::expandTemplate(const json& j, const std::string& path, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("template")) return j;
    if (!j["template"].is_string()) ctx.fail(path + ".template", "expected a template name");
    std::string name = j["template"].get<std::string>();
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        ctx.fail(path + ".template", "template names are plain names in templates/");
    std::string rel = "templates/" + name + ".json";
    json t;
    try {
        t = readJsonFile(dataDir_ + "/" + rel, rel);
    } catch (const SceneDataError& e) {
        ctx.fail(path + ".template", std::string("cannot use template: ") + e.what());
    }
    std::unordered_map<std::string, std::string> vars;
    if (j.contains("vars")) {
        if (!j["vars"].is_object()) ctx.fail(path + ".vars", "expected an object of strings");
        for (auto it = j["vars"].begin(); it != j["vars"].end(); ++it) {
            if (!it->is_string()) ctx.fail(path + ".vars." + it.key(), "expected a string");
            vars[it.key()] = it->get<std::string>();
        }
    }
    substitute(t, vars);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "template" || k == "vars") continue;
        if (k == "components" && t.contains("components") && it->is_array()) {
            // A component of a type the template has is merged into it; others are added.
            for (auto& c : *it) {
                bool merged = false;
                for (auto& tc : t["components"])
                    if (c.is_object() && tc.is_object() && tc.value("type", "") == c.value("type", "?")) {
                        tc.merge_patch(c);
                        merged = true;
                        break;
                    }
                if (!merged) t["components"].push_back(c);
            }
        } else if (k == "children" && t.contains("children") && it->is_array()) {
            for (auto& c : *it) t["children"].push_back(c);
        } else {
            t[k] = *it;
        }
    }
    return t;
}

void SceneLoader::buildObject(const json& raw, const std::string& path, GameObject* parent, LoadContext& ctx, int depth) {
    if (depth > 32) ctx.fail(path, "objects nested too deeply");
    json j = expandTemplate(raw, path, ctx);
    Fields f(j, path, ctx);
    std::string name = f.text("name");
    if (name.empty()) f.fail("name", "must not be empty");
    GameObject* o = world_.create(name, parent);
    o->setTag(f.text("tag", "Untagged"));
    o->localPosition = f.vec3("position", {});
    if (const json* r = f.raw("rotation")) {
        if (r->is_number()) o->localEuler = {0, 0, r->get<float>()};
        else {
            json wrapped = json::object({{"rotation", *r}});
            Fields tmp(wrapped, path, ctx);
            o->localEuler = tmp.vec3("rotation", {});
            tmp.finish();
        }
    }
    if (const json* s = f.raw("scale")) {
        if (s->is_number()) o->localScale = {s->get<float>(), s->get<float>(), 1};
        else {
            json wrapped = json::object({{"scale", *s}});
            Fields tmp(wrapped, path, ctx);
            o->localScale = tmp.vec3("scale", {1, 1, 1});
            tmp.finish();
        }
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
    o->setActive(active);
}

void SceneLoader::loadJson(const json& doc, const std::string& label) {
    LoadContext ctx{label, dataDir_, &world_, {}};
    struct AwakeAfterLoad {
        World& w;
        explicit AwakeAfterLoad(World& world) : w(world) { w.deferAwake(); }
        ~AwakeAfterLoad() { w.dropDeferredAwake(); }  // a scene that failed to load wakes nothing
    } awakeAfterLoad(world_);
    Fields top(doc, "", ctx);
    const json* objs = top.raw("objects");
    if (!objs || !objs->is_array()) top.fail("objects", "expected a list of objects");
    for (size_t i = 0; i < objs->size(); ++i) buildObject((*objs)[i], "objects[" + std::to_string(i) + "]", nullptr, ctx, 0);
    top.finish();
    for (auto& fn : ctx.late) fn();
    world_.runDeferredAwake();
}

void SceneLoader::load(const std::string& rel) { loadJson(readJsonFile(dataDir_ + "/" + rel, rel), rel); }

}  // namespace dy
