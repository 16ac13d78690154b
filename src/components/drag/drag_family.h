#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/math.h"
#include "runtime/script_component.h"

namespace dy {

// A parameterless event a caller may subscribe to; raised only when someone listens.
class DragEvent {
public:
    using Callback = std::function<void()>;
    int subscribe(Callback fn) {
        listeners_.emplace_back(++lastToken_, std::move(fn));
        return lastToken_;
    }
    void unsubscribe(int token) {
        std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
    }
    bool empty() const { return listeners_.empty(); }
    void raise() const {
        auto copy = listeners_;  // a listener may unsubscribe itself
        for (auto& [token, fn] : copy) fn();
    }

private:
    std::vector<std::pair<int, Callback>> listeners_;
    int lastToken_ = 0;
};

class DragComponent;

// What one member of the drag family does beyond the shared grab / follow / return
// mechanics. Every member is one constant of this type; the mechanics read nothing else.
struct DragRole {
    bool returning = true;                // false: the object just follows and stays put
    std::span<const std::string_view> gate = {};  // expected object names; empty: no gate
    bool gateAtRelease = true;            // false: the gate holds at pointer down only
    bool placementTest = false;           // snaps onto its outline sprite (own name + "a")
    bool homeLocal = false;               // home kept relative to the parent
    bool logsHome = false;                // " Down Pos " / " Up Pos " lines
    int heldOrder = 100;
    // The hint arrow hidden at the grab and the one shown at release; empty: none.
    std::string (*hintAtGrab)(const DragComponent&) = nullptr;
    std::string (*hintAtRelease)(const DragComponent&) = nullptr;
    Vec2 (*guidePoint)(const DragComponent&) = nullptr;
    void (*onStart)(DragComponent&) = nullptr;     // class-wide counters
    void (*grabExtras)(DragComponent&) = nullptr;   // sounds, bursts, shared counters
    void (*releaseExtras)(DragComponent&) = nullptr;
    void (*dropTest)(DragComponent&) = nullptr;     // a zone the object must reach while held
    void (*placed)(DragComponent&) = nullptr;       // success of the placement test
    void (*reward)(DragComponent&, std::string_view placedName) = nullptr;
    std::string_view hintHiddenOnPlace = {};             // placement also hides this hint arrow
};

// The fields and handlers every member shares. Each member is its own component class
// deriving from this, so a scene adds and removes exactly the class it names.
class DragComponent : public ScriptComponent {
public:
    DragEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    Vec3 pos;           // home, stored at start
    int sortOrder = 0;  // home sorting order, stored at start

    void start() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    // Places the guide arrow "Arrow" at (pX, pY) with one fresh bobbing effect.
    void downArrow(float pX, float pY);
    // Snaps first_object onto second_object when it lies strictly within 0.4 on both axes.
    void place_sprites(std::string_view first_object, std::string_view second_object);

    // Between the press that grabbed the object and its release.
    bool held() const { return held_; }

    virtual const DragRole& role() const = 0;
    bool passesGate() const;
    int numberInName(std::string_view prefix) const;  // "egg12" with prefix "egg" -> 12; 0 if none
    Vec2 localOf(std::string_view name) const;
    Vec2 worldOf(std::string_view name) const;

private:
    Vec3 pointerPoint() const;
    void setOrder(int order);
    void raise(const DragEvent& e) const {
        if (!e.empty()) e.raise();
    }
    Vec3 screenPoint{};  // only its depth is read; never assigned, so always 0
    Vec3 offset{};       // object position minus the pointer point, taken at the grab
    bool held_ = false;
};

std::string formatVec3(Vec3 v);

}  // namespace dy
