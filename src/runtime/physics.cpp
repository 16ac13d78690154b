#include "physics.h"

#include <algorithm>
#include <cmath>

#include "runtime.h"
#include "sprite.h"

namespace dy {

void Physics::advance(double dt) {
    acc_ += dt;
    while (acc_ + 1e-9 >= kStep) {
        acc_ -= kStep;
        step();
    }
}

void Physics::step() {
    boxes_.clear();
    rt_.world.forEachObject([&](GameObject& o) {
        for (auto& comp : o.components()) {
            if (comp->destroyed() || comp->typeName() != BoxCollider::kTypeName || !comp->enabled) continue;
            if (!o.activeInHierarchy()) break;
            auto& c = static_cast<BoxCollider&>(*comp);
            Affine w = o.worldTransform();
            Vec2 ctr = w.apply({c.offset.x, c.offset.y});
            float hx = c.size.x / 2, hy = c.size.y / 2;
            float ex = std::abs(w.a) * hx + std::abs(w.c) * hy;
            float ey = std::abs(w.b) * hx + std::abs(w.d) * hy;
            float z = w.tz + c.offset.z, ez = c.size.z / 2;
            boxes_.push_back({&c, ctr.x - ex, ctr.x + ex, ctr.y - ey, ctr.y + ey, z - ez, z + ez});
        }
    });
    // Sort and sweep along x finds the pairs whose x ranges overlap; they are then taken in
    // the order of the all-pairs loop (object order), so events arrive as they always did.
    order_.clear();
    for (uint32_t i = 0; i < boxes_.size(); ++i)
        if (!std::isnan(boxes_[i].minX) && !std::isnan(boxes_[i].maxX)) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        return boxes_[a].minX != boxes_[b].minX ? boxes_[a].minX < boxes_[b].minX : a < b;
    });
    candidates_.clear();
    for (size_t k = 0; k < order_.size(); ++k) {
        const Box& A = boxes_[order_[k]];
        for (size_t m = k + 1; m < order_.size() && boxes_[order_[m]].minX < A.maxX; ++m)
            candidates_.push_back(std::minmax(order_[k], order_[m]));
    }
    std::sort(candidates_.begin(), candidates_.end());
    now_.clear();
    events_.clear();
    for (auto [i, j] : candidates_) {
        const Box &A = boxes_[i], &B = boxes_[j];
        if (A.c->is2D != B.c->is2D) continue;
        if (!A.c->isTrigger && !B.c->isTrigger) continue;
        if (&A.c->gameObject() == &B.c->gameObject()) continue;
        bool hit = A.minX < B.maxX && B.minX < A.maxX && A.minY < B.maxY && B.minY < A.maxY;
        if (!A.c->is2D) hit = hit && A.minZ <= B.maxZ && B.minZ <= A.maxZ;
        if (!hit) continue;
        Pair key = std::minmax(A.c->id(), B.c->id());
        now_.push_back(key);
        bool was = std::binary_search(contacts_.begin(), contacts_.end(), key);
        if (A.c->is2D && was) continue;
        Contact kind = A.c->is2D ? Contact::enter2D : (was ? Contact::stay : Contact::enter);
        events_.push_back({kind, A.c->gameObject().handle(), B.c->gameObject().handle(), A.c->id(), B.c->id()});
    }
    std::sort(now_.begin(), now_.end());
    byId_.clear();
    for (const Box& box : boxes_) byId_.push_back({box.c->id(), box.c});
    std::sort(byId_.begin(), byId_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Exits need both colliders still there; a volume that vanished simply ends its contacts.
    for (const Pair& k : contacts_) {
        if (std::binary_search(now_.begin(), now_.end(), k)) continue;
        BoxCollider* a = byId(k.first);
        BoxCollider* b = byId(k.second);
        // 2D volumes report entry alone.
        if (a && b && !a->is2D) events_.push_back({Contact::exit, a->gameObject().handle(), b->gameObject().handle(), a->id(), b->id()});
    }
    contacts_.swap(now_);
    for (size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
}

BoxCollider* Physics::byId(uint64_t id) const {
    auto it = std::lower_bound(byId_.begin(), byId_.end(), id, [](const auto& e, uint64_t v) { return e.first < v; });
    return it != byId_.end() && it->first == id ? it->second : nullptr;
}

void Physics::deliver(const Event& e) {
    auto one = [&](ObjectHandle selfObj, uint64_t selfId, ObjectHandle otherObj, uint64_t otherId) {
        auto* self = static_cast<BoxCollider*>(rt_.world.component(selfObj, selfId));
        auto* other = static_cast<BoxCollider*>(rt_.world.component(otherObj, otherId));
        if (!self || !other) return;
        GameObject& o = self->gameObject();
        for (size_t k = 0; k < o.components().size(); ++k) {
            Component* c = o.components()[k].get();
            if (c->destroyed() || !c->enabled) continue;
            rt_.guard(*c, "trigger", [&] {
                switch (e.kind) {
                    case Contact::enter: c->onTriggerEnter(*other); break;
                    case Contact::stay: c->onTriggerStay(*other); break;
                    case Contact::enter2D: c->onTriggerEnter2D(*other); break;
                    case Contact::exit: c->onTriggerExit(*other); break;
                }
            });
        }
    };
    one(e.a, e.ida, e.b, e.idb);
    one(e.b, e.idb, e.a, e.ida);
}

}  // namespace dy
