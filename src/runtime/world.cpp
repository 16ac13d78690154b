/*
 * Owns the objects and components of the world and takes them through their life. A component gets
 * awake when it is registered, or later from runDeferredAwake, and start from startPending.
 * Destroying only queues a handle; flushDestroyed then runs the onDestroy calls and frees the
 * slots, whose generation goes up for the next object. Queues hold handles and ids rather than
 * pointers, so an entry whose component has gone is passed over. Placement is stored relative to
 * the parent, and world values are worked out by climbing the parent chain.
 */
#include "world.h"

#include <algorithm>
#include <cmath>

#include "runtime.h"

namespace dy {

Runtime& Component::rt() const { return object_->world().rt(); }

// --- GameObject -------------------------------------------------------------------

GameObject* GameObject::parent() const { return world_->get(parent_); }

// An object marked destroyed counts as inactive at once, and so does everything below it.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

bool GameObject::screenSpace() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (o->screenSpace_) return true;
    return false;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    // Asked before the flag changes: under an inactive parent the object was dark already, and its
    // components must not get onDisable a second time.
    bool wasActive = activeInHierarchy();
    active_ = on;
    if (wasActive && !on) {
        // Everything below goes dark with it; tell each component once.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // A child switched off on its own was dark before, along with all that hangs below it.
            if (o != this && !o->active_) continue;
            // By index: onDisable may add a component.
            for (size_t k = 0; k < o->components_.size(); ++k)
                if (Component& c = *o->components_[k]; !c.destroyed_ && c.enabled) c.onDisable();
            for (ObjectHandle h : o->children_)
                if (GameObject* ch = world_->get(h)) stack.push_back(ch);
        }
    }
}

Affine GameObject::worldTransform() const {
    Affine local = Affine::trs(localPosition, localEuler.z, localScale);
    if (const GameObject* p = parent()) return p->worldTransform() * local;
    return local;
}

Vec3 GameObject::position() const {
    if (!parent_.valid()) return localPosition;
    Affine w = worldTransform();
    return {w.tx, w.ty, w.tz};
}

void GameObject::setPosition(Vec3 p) {
    if (const GameObject* par = parent()) {
        Affine inv = par->worldTransform().inverse();
        Vec2 l = inv.apply({p.x, p.y});
        // x and y go through the parent's inverse, while depth takes only its offset and is
        // neither turned nor scaled.
        localPosition = {l.x, l.y, p.z + inv.tz};
    } else {
        localPosition = p;
    }
}

void GameObject::translateOwn(Vec3 d) {
    // The step is turned by the object's world rotation but not scaled: at 90 degrees, (1, 0)
    // moves the object by (0, 1) in the world.
    float r = worldRotationZ() * kDegToRad, c = std::cos(r), s = std::sin(r);
    Vec3 p = position();
    setPosition({p.x + c * d.x - s * d.y, p.y + s * d.x + c * d.y, p.z + d.z});
}

float GameObject::worldRotationZ() const {
    float r = localEuler.z;
    for (const GameObject* p = parent(); p; p = p->parent()) r += p->localEuler.z;
    return r;
}

Vec2 GameObject::worldScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (const GameObject* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
    }
    return s;
}

void GameObject::attach(GameObject* np) {
    if (np == parent()) return;
    for (GameObject* p = np; p; p = p->parent())
        if (p == this) return;  // would make a cycle
    // World placement is read while the old parent is still linked, since these calls climb the
    // chain; below it is turned into values relative to the new parent, so the object does not
    // jump.
    Vec3 wp = position();
    float wr = worldRotationZ();
    Vec2 ws = worldScale();
    if (GameObject* old = parent()) {
        auto& ch = old->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), handle_), ch.end());
    }
    parent_ = np ? np->handle_ : ObjectHandle{};
    if (np) {
        np->children_.push_back(handle_);
        Vec2 ps = np->worldScale();
        localEuler.z = wr - np->worldRotationZ();
        // World scale 2 under a parent at 4 becomes 0.5. Under a parent at 0 no local value could
        // keep the size, so the world scale is stored as it is.
        localScale.x = ps.x != 0 ? ws.x / ps.x : ws.x;
        localScale.y = ps.y != 0 ? ws.y / ps.y : ws.y;
    } else {
        localEuler.z = wr;
        localScale.x = ws.x;
        localScale.y = ws.y;
    }
    // Has to follow the change of parent, whose transform it inverts.
    setPosition(wp);
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Comes after the component is stored, because awake may run in here and look up or add
    // components. raw survives a growing vector, as it points to the component and not to the
    // vector's element.
    world_->registerComponent(*raw);
    return raw;
}

void GameObject::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    world_->queueComponentDestroy(*c);
}

// --- World ------------------------------------------------------------------------

World::~World() = default;

GameObject* World::create(std::string name, GameObject* parent) {
    if (walking_ > 0) {
        // A new slot could move every object under the walk's feet.
        rt_.log.error("object \"" + name + "\" not created: the objects are being walked");
        return nullptr;
    }
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = std::make_unique<GameObject>();
    GameObject& o = *s.object;
    o.world_ = this;
    o.handle_ = {index, s.generation};
    o.name_ = std::move(name);
    o.creationOrder_ = nextCreation_++;
    byName_[o.name_].push_back(o.handle_);
    if (parent) {
        o.parent_ = parent->handle_;
        parent->children_.push_back(o.handle_);
    }
    return &o;
}

// Finds by id, so a queued entry whose component is destroyed gives null instead of a dangling
// pointer.
Component* World::component(ObjectHandle owner, uint64_t id) const {
    GameObject* o = get(owner);
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (c->id() == id && !c->destroyed()) return c.get();
    return nullptr;
}

// Among objects of the same name the first active one in index order wins; findAny leaves out the
// activity test.
GameObject* World::find(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (ObjectHandle h : it->second)
        if (GameObject* o = get(h); o && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::findAny(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (ObjectHandle h : it->second)
        if (GameObject* o = get(h)) return o;
    return nullptr;
}

void World::unindex(GameObject& o) {
    auto it = byName_.find(o.name_);
    if (it == byName_.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), o.handle_), v.end());
    if (v.empty()) byName_.erase(it);
}

void World::rename(GameObject& o, std::string name) {
    // Must run before the name changes, since it looks the object up under the old one. The object
    // then stands behind others that already have the new name.
    unindex(o);
    o.name_ = std::move(name);
    byName_[o.name_].push_back(o.handle_);
}

void World::registerComponent(Component& c) {
    c.id_ = nextComponentId_++;
    // Queued before awake runs, so components added by that awake stand behind this one in the
    // start queue.
    pendingStart_.push_back({c.object_->handle_, c.id_});
    if (deferringAwake_) pendingAwake_.push_back({c.object_->handle_, c.id_});
    else c.awake();
}

void World::runDeferredAwake() {
    // Cleared before the loop, or a component added by an awake would join a list that nobody
    // walks any more.
    deferringAwake_ = false;
    // awake() may add components (they wake at once) or destroy objects (theirs are skipped).
    auto list = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& [h, id] : list)
        if (Component* c = component(h, id)) rt_.guard(*c, "awake", [c] { c->awake(); });
}

// A component may be queued twice: ids are not reused, so the second entry finds nothing and is
// skipped.
void World::queueComponentDestroy(Component& c) {
    pendingComponentDestroy_.push_back({c.object_->handle_, c.id_});
}

void World::markPersistent(GameObject& o) {
    // discardScene judges a tree by its root, so a persistent object has to be a root itself.
    if (o.parent()) o.attach(nullptr);
    o.persistent_ = true;
}

// The object stays usable until flushDestroyed, which takes its children with it.
void World::destroy(GameObject& o) {
    if (o.destroyed_) return;
    pendingDestroy_.push_back(o.handle_);
}

void World::startPending() {
    // start() may add components; those start in the same pass, after the others. Those
    // that start last wait until everything else queued before them has started.
    std::vector<Component*> last;
    auto startOne = [&](Component* c) {
        c->started_ = true;
        rt_.guard(*c, "start", [c] { c->start(); });
    };
    size_t i = 0;
    // Goes round again when one of the last starters has added components: they lie beyond i in
    // the queue and start in the next turn.
    while (i < pendingStart_.size()) {
        for (; i < pendingStart_.size(); ++i) {
            // Copied, since a start() that adds components can move the queue's storage.
            auto [h, id] = pendingStart_[i];
            Component* c = component(h, id);
            if (!c || c->started_) continue;
            if (c->startsLast()) last.push_back(c);
            else startOne(c);
        }
        // Held by pointer only until here: nothing is freed before the end of the frame.
        for (Component* c : last)
            if (!c->destroyed_ && !c->started_) startOne(c);
        last.clear();
    }
    pendingStart_.clear();
}

// Runs the onDestroy calls, children before their parent, and frees nothing; releaseObjects
// empties the slots afterwards.
void World::release(GameObject& o) {
    if (o.destroyed_) return;
    // Set before any callback, so a destroy asked for meanwhile returns at once.
    o.destroyed_ = true;
    // Walks a copy, because callbacks may change the list of children.
    for (ObjectHandle h : std::vector<ObjectHandle>(o.children_))
        if (GameObject* ch = get(h)) release(*ch);
    // By index: an onDestroy may add a component here; it goes with the rest.
    for (size_t k = 0; k < o.components_.size(); ++k) {
        Component& c = *o.components_[k];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        rt_.guard(c, "destroy", [&c] { c.onDestroy(); });
    }
}

void World::destroyComponents() {
    for (auto [h, id] : componentBatch_) {
        GameObject* o = get(h);
        if (!o) continue;
        if (Component* c = component(h, id)) {
            // From here component() no longer returns it, even to its own onDestroy.
            c->destroyed_ = true;
            rt_.guard(*c, "destroy", [c] { c->onDestroy(); });
        }
        // Looked for again: onDestroy may have added to the list.
        auto& cs = o->components_;
        for (size_t k = 0; k < cs.size(); ++k)
            if (cs[k]->id_ == id) {
                cs.erase(cs.begin() + static_cast<long>(k));
                break;
            }
    }
    componentBatch_.clear();
}

void World::releaseObjects() {
    for (ObjectHandle h : objectBatch_)
        if (GameObject* o = get(h)) release(*o);
    objectBatch_.clear();
    // Free the slots of everything released (children included).
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.object || !s.object->destroyed_) continue;
        GameObject& o = *s.object;
        // A parent that lives on must drop the handle of the child it loses.
        if (GameObject* p = get(o.parent_)) {
            auto& ch = p->children_;
            ch.erase(std::remove(ch.begin(), ch.end(), o.handle_), ch.end());
        }
        unindex(o);
        // Needs the object, so it comes before the reset.
        rt_.forgetObject(o);
        s.object.reset();
        // Raised so that handles to the old object differ from those given out when the slot is
        // used again.
        ++s.generation;
        freeSlots_.push_back(i);
    }
}

void World::flushDestroyed() {
    if (flushing_) return;  // the drain below picks up what is asked for meanwhile
    flushing_ = true;
    // An onDestroy may ask for more to go: each batch takes what was asked for before it,
    // until nothing is left. A runaway (a component that keeps replacing itself) stops at
    // the bound, and its rest waits for the next frame.
    int rounds = 0;
    while ((!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) && rounds++ < kDestroyRounds) {
        // Swapped out, so an onDestroy can queue more without changing the list being walked; the
        // same holds for the objects below.
        componentBatch_.swap(pendingComponentDestroy_);
        destroyComponents();
        objectBatch_.swap(pendingDestroy_);
        releaseObjects();
    }
    flushing_ = false;
    if (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty())
        rt_.log.error("destroys still asked for after " + std::to_string(kDestroyRounds) +
                      " rounds at the end of the frame; the rest waits for the next frame");
}

void World::discardScene() {
    for (Slot& s : slots_) {
        if (!s.object || s.object->destroyed_) continue;
        // The root decides for its whole tree: children of a persistent object stay.
        GameObject* root = s.object.get();
        while (root->parent()) root = root->parent();
        // Children are queued beside their roots; release marks a whole tree at the first visit
        // and returns at once for the later entries.
        if (!root->persistent_) pendingDestroy_.push_back(s.object->handle_);
    }
    // Done before the flush, while the trees can still be climbed. Starts waiting under a
    // persistent root are kept.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [&](auto& p) {
                                           GameObject* o = get(p.first);
                                           if (!o) return true;
                                           GameObject* r = o;
                                           while (r->parent()) r = r->parent();
                                           return !r->persistent_;
                                       }),
                        pendingStart_.end());
    flushDestroyed();
}

}  // namespace dy
