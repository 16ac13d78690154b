#include "tool_triggers.h"

#include "components/drag/drag_family.h"
#include "runtime/sound.h"

namespace dy {

namespace {

constexpr float kStep = 0.05f;  // in single precision: twenty steps cross from 0 to 1

// The sprite of the other volume's object with its tag, or nothing when this volume is not
// the tool's own (a rule acts only on the object that carries exactly the tool's name).
struct Touch {
    Sprite* sprite = nullptr;
    std::string_view tag;
};
// A tool works only in the child's hand: resting where it waits for the finger, or sliding
// in and out, it may lie over a duck and must not wash or dry it by itself.
bool inHand(const Component& self) {
    GameObject* tool = self.gameObject().parent();
    if (!tool) return false;
    for (auto& c : tool->components())
        if (auto* d = dynamic_cast<const DragComponent*>(c.get()); d && !d->destroyed() && d->held()) return true;
    return false;
}

Touch touched(const Component& self, std::string_view ownName, BoxCollider& other) {
    if (self.gameObject().name() != ownName || !inHand(self)) return {};
    GameObject& o = other.gameObject();
    return {o.get<Sprite>(), o.tag()};
}

float alpha(const Sprite& s) { return s.color.a; }
void raise(Sprite& s) { s.color = {1, 1, 1, s.color.a + kStep}; }
void lower(Sprite& s) { s.color = {1, 1, 1, s.color.a - kStep}; }

}  // namespace

void ShowerCollider::onTriggerEnter(BoxCollider& other) {
    auto [s, tag] = touched(*this, "ShowerCollider", other);
    if (!s) return;
    // Entering only washes dirt; foam is rinsed by the stay rule alone.
    if (tag == "dirt1") {
        if (alpha(*s) > 0) lower(*s);
        else stopSound("soapsound");
    } else if (tag == "drop") {
        if (alpha(*s) < 1) raise(*s);
        else stopSound("soapsound");
    }
}

void ShowerCollider::onTriggerStay(BoxCollider& other) {
    auto [s, tag] = touched(*this, "ShowerCollider", other);
    if (!s) return;
    if (tag == "dirt1" || tag == "dirt2") {
        if (alpha(*s) > 0) lower(*s);
        else stopSound("soapsound");
    } else if (tag == "drop") {
        if (alpha(*s) < 1) raise(*s);
        else stopSound("soapsound");
    }
}

void SoapCollider::onTriggerEnter(BoxCollider& other) {
    auto [s, tag] = touched(*this, "SoapCollider", other);
    if (!s) return;
    if (tag == "dirt2") {
        if (alpha(*s) < 1) raise(*s);
        else stopSound("soapsound");
    } else if (tag == "drop") {
        if (alpha(*s) > 0) lower(*s);
    }
}

void SoapCollider::onTriggerStay(BoxCollider& other) {
    auto [s, tag] = touched(*this, "SoapCollider", other);
    if (!s) return;
    if (tag == "dirt2") {
        if (alpha(*s) < 1) {
            // The lather sounds only while it is still building up.
            Sound& sound = need<Sound>("soapsound");
            if (!sound.isPlaying()) sound.play();
            raise(*s);
        } else {
            stopSound("soapsound");
        }
    } else if (tag == "drop") {
        if (alpha(*s) > 0) lower(*s);
    }
}

void SoapCollider::onTriggerExit(BoxCollider& other) {
    auto [s, tag] = touched(*this, "SoapCollider", other);
    if (s && tag == "dirt2") stopSound("soapsound");
}

void DryerCollider::onTriggerEnter(BoxCollider& other) {
    auto [s, tag] = touched(*this, "DryerCollider", other);
    if (!s || tag != "drop") return;
    // Only a drop the shower has just filled (a hair above 1) dries at first contact;
    // a half-dried one dries by staying under the nozzle.
    if (alpha(*s) > 1) lower(*s);
    else stopSound("soapsound");
}

void DryerCollider::onTriggerStay(BoxCollider& other) {
    auto [s, tag] = touched(*this, "DryerCollider", other);
    if (!s || tag != "drop") return;
    if (alpha(*s) > 0) lower(*s);
    else stopSound("soapsound");
}

}  // namespace dy
