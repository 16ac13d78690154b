#include "physics.h"

#include <cmath>
#include <vector>

#include "runtime.h"
#include "sprite.h"

namespace dy {

namespace {
struct Box {
    BoxCollider* c;
    float minX, maxX, minY, maxY, minZ, maxZ;
};

Box boxOf(BoxCollider& c) {
    Affine w = c.gameObject().worldTransform();
    Vec2 ctr = w.apply({c.offset.x, c.offset.y});
    float hx = c.size.x / 2, hy = c.size.y / 2;
    float ex = std::abs(w.a) * hx + std::abs(w.c) * hy;
    float ey = std::abs(w.b) * hx + std::abs(w.d) * hy;
    float z = w.tz + c.offset.z, ez = c.size.z / 2;
    return {&c, ctr.x - ex, ctr.x + ex, ctr.y - ey, ctr.y + ey, z - ez, z + ez};
}
}  // namespace

void Physics::advance(double dt) {
    acc_ += dt;
    while (acc_ + 1e-9 >= kStep) {
        acc_ -= kStep;
        step();
    }
}

void Physics::step() {
    std::vector<Box> boxes;
    rt_.world.forEachObject([&](GameObject& o) {
        for (auto& comp : o.components()) {
            if (comp->destroyed() || comp->typeName() != BoxCollider::kTypeName || !comp->enabled) continue;
            if (!o.activeInHierarchy()) break;
            boxes.push_back(boxOf(static_cast<BoxCollider&>(*comp)));
        }
    });
    std::set<std::pair<uint64_t, uint64_t>> now;
    struct Event {
        int kind;  // 0 enter, 1 stay, 2 enter2D
        ObjectHandle a, b;
        uint64_t ida, idb;
    };
    std::vector<Event> events;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &A = boxes[i], &B = boxes[j];
            if (A.c->is2D != B.c->is2D) continue;
            if (!A.c->isTrigger && !B.c->isTrigger) continue;
            if (&A.c->gameObject() == &B.c->gameObject()) continue;
            bool hit = A.minX < B.maxX && B.minX < A.maxX && A.minY < B.maxY && B.minY < A.maxY;
            if (!A.c->is2D) hit = hit && A.minZ <= B.maxZ && B.minZ <= A.maxZ;
            if (!hit) continue;
            auto key = std::minmax(A.c->id(), B.c->id());
            now.insert(key);
            bool was = contacts_.count(key) != 0;
            if (A.c->is2D) {
                if (!was) events.push_back({2, A.c->gameObject().handle(), B.c->gameObject().handle(), A.c->id(), B.c->id()});
            } else {
                events.push_back({was ? 1 : 0, A.c->gameObject().handle(), B.c->gameObject().handle(), A.c->id(), B.c->id()});
            }
        }
    }
    std::vector<std::pair<uint64_t, uint64_t>> exits;
    for (auto& k : contacts_)
        if (!now.count(k)) exits.push_back(k);
    contacts_ = std::move(now);

    auto collider = [&](ObjectHandle h, uint64_t id) -> BoxCollider* {
        return static_cast<BoxCollider*>(rt_.component(h, id));
    };
    auto deliver = [&](BoxCollider* self, BoxCollider* other, int kind) {
        if (!self || !other) return;
        GameObject& o = self->gameObject();
        for (size_t k = 0; k < o.components().size(); ++k) {
            Component* c = o.components()[k].get();
            if (c->destroyed() || !c->enabled) continue;
            BoxCollider* oth = other;
            rt_.guard(*c, "trigger", [&] {
                switch (kind) {
                    case 0: c->onTriggerEnter(*oth); break;
                    case 1: c->onTriggerStay(*oth); break;
                    case 2: c->onTriggerEnter2D(*oth); break;
                    case 3: c->onTriggerExit(*oth); break;
                }
            });
        }
    };
    for (auto& e : events) {
        deliver(collider(e.a, e.ida), collider(e.b, e.idb), e.kind);
        deliver(collider(e.b, e.idb), collider(e.a, e.ida), e.kind);
    }
    // Exits need both colliders still there; a volume that vanished simply ends its contacts.
    if (exits.empty()) return;
    std::unordered_map<uint64_t, BoxCollider*> byId;
    rt_.world.forEachObject([&](GameObject& o) {
        for (auto& comp : o.components())
            if (!comp->destroyed() && comp->typeName() == BoxCollider::kTypeName)
                byId[comp->id()] = static_cast<BoxCollider*>(comp.get());
    });
    for (auto [a, b] : exits) {
        auto ia = byId.find(a), ib = byId.find(b);
        if (ia == byId.end() || ib == byId.end()) continue;
        deliver(ia->second, ib->second, 3);
        deliver(ib->second, ia->second, 3);
    }
}

}  // namespace dy
