#pragma once
#include <memory>
#include <string>
#include <vector>

#include "component.h"
#include "handle.h"
#include "math.h"

namespace dy {

class World;

class GameObject {
public:
    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    ObjectHandle handle() const { return handle_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    GameObject* parent() const;
    const std::vector<ObjectHandle>& children() const { return children_; }

    Vec3 localPosition = {};
    Vec3 localEuler = {};  // degrees
    Vec3 localScale = {1, 1, 1};

    Affine worldTransform() const;
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    float worldRotationZ() const;
    Vec2 worldScale() const;

    // Moves along the object's own axes, scaled by nothing but its turn.
    void translateOwn(Vec3 d);

    // Parents keep the world position (and turn and scale) the object has at that moment.
    void attach(GameObject* newParent);

    bool persistent() const { return persistent_; }
    bool screenSpace() const;  // drawn and hit-tested in UI space rather than by the camera
    uint64_t creationOrder() const { return creationOrder_; }

    template <class T> T* get() const {
        for (auto& c : components_)
            if (!c->destroyed() && c->typeName() == T::kTypeName) return static_cast<T*>(c.get());
        return nullptr;
    }
    Component* getByType(std::string_view type) const {
        for (auto& c : components_)
            if (!c->destroyed() && c->typeName() == type) return c.get();
        return nullptr;
    }
    template <class T, class... A> T* add(A&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> c);
    // Removed at the end of the frame; tweens it started go on.
    void destroy(Component* c);
    template <class T> void destroy() { destroy(get<T>()); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Tweens currently running (past their first delay) per kind; kept by the tween engine.
    int32_t runningTween[3] = {-1, -1, -1};

private:
    friend class World;
    World* world_ = nullptr;
    ObjectHandle handle_;
    ObjectHandle parent_;
    std::vector<ObjectHandle> children_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool persistent_ = false;
    bool screenSpace_ = false;
    bool destroyed_ = false;
    uint64_t creationOrder_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> ComponentHandle<T> handleOf(const T& c) { return {c.gameObject().handle(), c.id()}; }

}  // namespace dy
