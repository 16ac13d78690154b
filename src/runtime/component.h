#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "handle.h"
#include "math.h"

namespace dy {

class GameObject;
class Runtime;
class BoxCollider;

// Base of every component. Hooks are called by the runtime at fixed points of the
// frame (see Runtime::frame); a component never calls another's hooks itself.
class Component {
public:
    virtual ~Component() = default;
    virtual std::string_view typeName() const = 0;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}
    virtual void onTriggerEnter(BoxCollider&) {}
    virtual void onTriggerStay(BoxCollider&) {}
    virtual void onTriggerExit(BoxCollider&) {}
    virtual void onTriggerEnter2D(BoxCollider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Lets the per-frame loop skip components that do no per-frame work.
    virtual bool wantsUpdate() const { return false; }
    // Starts after the other components that start in the same frame (scene controllers:
    // their start routine acts on the scene as its components have set it up).
    virtual bool startsLast() const { return false; }

    GameObject& gameObject() const { return *object_; }
    Runtime& rt() const;
    uint64_t id() const { return id_; }
    bool enabled = true;
    bool destroyed() const { return destroyed_; }
    // Destroyed this frame: still runs out the frame, but is no longer found on its object.
    bool removalQueued() const { return removalQueued_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    uint64_t id_ = 0;
    bool started_ = false;
    bool destroyed_ = false;
    bool removalQueued_ = false;
};

// Names a component's type once, for scene data and the dump.
#define DY_COMPONENT(NAME) \
public:                    \
    static constexpr std::string_view kTypeName = #NAME; \
    std::string_view typeName() const override { return kTypeName; }

}  // namespace dy
