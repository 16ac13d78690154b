#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "component.h"
#include "data_limits.h"
#include "easing.h"
#include "handle.h"
#include "math.h"
#include "world.h"

namespace dy {

using json = nlohmann::json;

// "file: path.to.field: what is wrong"
struct SceneDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
    SceneDataError(const std::string& file, const std::string& where, const std::string& what)
        : std::runtime_error(file + ": " + where + ": " + what), where(where), problem(what) {}
    std::string where;  // path.to.field, when known
    std::string problem;
    bool templateNamed = false;  // already says which template file the fault sits in
};


// Parses a data file's text; faults, numbers out of range, too deep nesting, a text too
// long and more objects than a scene may hold all become a SceneDataError against label,
// found as the text is read rather than once it is all in memory. `objectTree`: the
// document is one object with its children (a template), not a scene's list of them.
json parseDataJson(const std::string& text, const std::string& label, bool objectTree = false);

struct LoadContext {
    std::string file;
    std::string dataDir;
    World* world = nullptr;
    std::vector<std::function<void()>> late;  // reference resolution once every object exists
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw SceneDataError(file, path, what);
    }
    // Asset paths are relative to data/, may not leave it (links followed) and must exist.
    std::string asset(const std::string& path, const std::string& rel) const;
    // An asset that is a picture: a PNG's pixel size is checked before anything decodes it.
    std::string image(const std::string& path, const std::string& rel) const;
    std::unordered_map<std::string, std::string> names;  // object name -> where it was defined
    int objects = 0;
};

// The real file behind a path relative to dataDir, or nothing when it resolves (links
// followed) outside dataDir or is not a regular file.
std::optional<std::string> fileInside(const std::string& dataDir, const std::string& rel);

// Reads one JSON object's fields with clear errors; every field must be known.
class Fields {
public:
    Fields(const json& j, std::string path, LoadContext& ctx);
    const std::string& path() const { return path_; }
    LoadContext& ctx() { return ctx_; }
    bool has(std::string_view key) const;
    const json* raw(std::string_view key);

    float number(std::string_view key, float def);
    float number(std::string_view key);  // required
    float number(std::string_view key, float def, float lo, float hi);  // def when absent
    int integer(std::string_view key, int def);
    bool flag(std::string_view key, bool def);
    std::string text(std::string_view key, std::string def);
    std::string text(std::string_view key);  // required
    std::string asset(std::string_view key);  // required
    std::string image(std::string_view key);  // required
    Vec2 size(std::string_view key, Vec2 def, float lo, float hi);  // each side in [lo, hi]
    Vec2 vec2(std::string_view key, Vec2 def);
    Vec3 vec3(std::string_view key, Vec3 def);  // [x, y] keeps def.z
    Color color(std::string_view key, Color def);  // "#RRGGBB[AA]" or [r, g, b(, a)]
    Ease ease(std::string_view key, Ease def);
    void object(std::string_view key, ObjectHandle& out);  // by name, resolved after loading
    std::vector<std::string> texts(std::string_view key);
    [[noreturn]] void fail(std::string_view key, const std::string& what) const;
    void finish();  // reports unknown fields

private:
    std::string at(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }
    const json& j_;
    std::string path_;
    LoadContext& ctx_;
    std::vector<std::string> used_;
    bool finished_ = false;
};

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Configure = std::function<void(Component&, Fields&)>;
    struct Entry {
        Factory make;
        Configure configure;
    };
    template <class T> void add(std::function<void(T&, Fields&)> cfg = {}) {
        entries_[std::string(T::kTypeName)] = {[] { return std::make_unique<T>(); },
                                               [cfg](Component& c, Fields& f) {
                                                   if (cfg) cfg(static_cast<T&>(c), f);
                                               }};
    }
    const Entry* find(std::string_view type) const {
        auto it = entries_.find(type);
        return it == entries_.end() ? nullptr : &it->second;
    }
    void addBuiltins();

private:
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries_;
};

// Builds a scene's objects from its JSON file; throws SceneDataError.
class SceneLoader {
public:
    SceneLoader(World& world, const ComponentRegistry& reg, std::string dataDir)
        : world_(world), reg_(reg), dataDir_(std::move(dataDir)) {}
    void load(const std::string& relFile);
    void loadJson(const json& doc, const std::string& fileLabel);
    // The document load() reads, each object with its templates expanded (its children's
    // too) under the same limits on depth and count; builds nothing, so what a scene will
    // show can be read from it ahead of its load. Throws SceneDataError as load() does.
    json expandedDocument(const std::string& relFile);

private:
    json expandObject(const json& raw, const std::string& path, LoadContext& ctx, int depth);
    void buildObject(const json& j, const std::string& path, GameObject* parent, LoadContext& ctx, int depth);
    void buildExpanded(const json& j, const std::string& path, GameObject* parent, LoadContext& ctx, int depth);
    json expandTemplate(const json& j, const std::string& path, LoadContext& ctx, json* templ);
    World& world_;
    const ComponentRegistry& reg_;
    std::string dataDir_;
    size_t templateTextLeft_ = limits::kTemplateText;  // what this scene's templates may still bring in
};

// Reads and parses a data file, refusing one larger than limits::kDataFile before reading it.
json readJsonFile(const std::string& path, const std::string& label);

}  // namespace dy
