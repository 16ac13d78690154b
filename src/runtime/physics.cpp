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
    now_.clear();
    events_.clear();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        for (size_t j = i + 1; j < boxes_.size(); ++j) {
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
    }
    std::sort(now_.begin(), now_.end());
    // Exits need both colliders still there; a volume that vanished simply ends its contacts.
    for (const Pair& k : contacts_) {
        if (std::binary_search(now_.begin(), now_.end(), k)) continue;
        BoxCollider *a = nullptr, *b = nullptr;
        for (const Box& box : boxes_) {
            if (box.c->id() == k.first) a = box.c;
            if (box.c->id() == k.second) b = box.c;
        }
        // 2D volumes report entry alone.
        if (a && b && !a->is2D) events_.push_back({Contact::exit, a->gameObject().handle(), b->gameObject().handle(), a->id(), b->id()});
    }
    contacts_.swap(now_);
    for (size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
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
