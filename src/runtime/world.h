#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game_object.h"

namespace dy {

class Runtime;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Owns every object of the running game: the current scene's and the persistent ones.
class World {
public:
    explicit World(Runtime& rt) : rt_(rt) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* create(std::string name, GameObject* parent = nullptr);
    GameObject* get(ObjectHandle h) const {
        if (h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return (s.generation == h.generation && s.object && !s.object->destroyed_) ? s.object.get() : nullptr;
    }

    // Null once the component or its object is gone, also after the slot is reused.
    Component* component(ObjectHandle owner, uint64_t id) const;
    template <class T> T* get(ComponentHandle<T> h) const { return static_cast<T*>(component(h.object, h.id)); }

    // An object that is active in the hierarchy and carries exactly this name.
    GameObject* find(std::string_view name) const;
    // Any object with this name, active or not (scene data references, bots, dumps).
    GameObject* findAny(std::string_view name) const;

    void rename(GameObject& o, std::string name);
    void destroy(GameObject& o);          // takes effect at the end of the frame
    void markPersistent(GameObject& o);   // survives scene loads; roots only
    void setScreenSpace(GameObject& o, bool on) { o.screenSpace_ = on; }

    // Runs start() of components added since the last call, in the order they were added.
    void startPending();
    // While a scene is being built, awake() waits until every object of it exists and its
    // references are resolved, so a controller can act on the objects it is handed.
    void deferAwake() { deferringAwake_ = true; }
    void runDeferredAwake();
    void dropDeferredAwake() { deferringAwake_ = false, pendingAwake_.clear(); }
    void flushDestroyed();
    void discardScene();  // removes every object that is not persistent, at once

    // While a walk is under way, create() is refused (a new slot could move the objects).
    template <class F> void forEachObject(F&& f) const {
        Walk w(*this);
        for (const Slot& s : slots_)
            if (s.object && !s.object->destroyed_) f(*s.object);
    }
    // The first component of this type on an object active in the hierarchy.
    template <class T> T* findComponent() const {
        Walk w(*this);
        for (const Slot& s : slots_)
            if (s.object && !s.object->destroyed_)
                if (T* c = s.object->get<T>(); c && s.object->activeInHierarchy()) return c;
        return nullptr;
    }
    Runtime& rt() const { return rt_; }

private:
    friend class GameObject;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 0;
    };
    struct Walk {
        explicit Walk(const World& w) : world(w) { ++world.walking_; }
        ~Walk() { --world.walking_; }
        const World& world;
    };
    static constexpr int kDestroyRounds = 1000;
    void destroyComponents();
    void releaseObjects();
    void registerComponent(Component& c);
    void queueComponentDestroy(Component& c);
    void unindex(GameObject& o);
    void release(GameObject& o);

    Runtime& rt_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<std::string, std::vector<ObjectHandle>, StringHash, std::equal_to<>> byName_;
    std::vector<std::pair<ObjectHandle, uint64_t>> pendingStart_;
    std::vector<std::pair<ObjectHandle, uint64_t>> pendingAwake_;
    bool deferringAwake_ = false;
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<std::pair<ObjectHandle, uint64_t>> pendingComponentDestroy_;
    // Kept between frames so a steady frame allocates nothing.
    std::vector<ObjectHandle> objectBatch_;
    std::vector<std::pair<ObjectHandle, uint64_t>> componentBatch_;
    mutable int walking_ = 0;
    bool flushing_ = false;
    uint64_t nextComponentId_ = 1;
    uint64_t nextCreation_ = 1;
};

}  // namespace dy
