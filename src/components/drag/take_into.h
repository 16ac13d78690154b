#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "components/drag/drag_counters.h"
#include "runtime/script_component.h"

namespace dy {

// A piece the finger is dragging, taken by a container's trigger: its trigger and tag go,
// so nothing takes it twice; its drag member goes with no release, so it does not fly back
// home; it leaves whatever carried it, and its own tweens stop. Returns the dragged piece's
// name as the drag family numbers it (the prefix and DragNum), for the move that drops it in.
template <class Drag>
std::string takeFromFinger(const ScriptComponent& by, BoxCollider& trigger, std::string_view prefix) {
    GameObject& piece = trigger.gameObject();
    trigger.enabled = false;
    piece.setTag("Untagged");
    piece.template destroy<Drag>();
    piece.attach(nullptr);
    std::string dragged = std::string(prefix) + std::to_string(DragCounters::of(by.rt()).DragNum);
    by.pauseTweens(dragged);
    return dragged;
}

// The sound and burst that cheer the nth piece in, from a container's table.
struct Cheer {
    const char* sound;
    const char* burst;
};

// Cheers the `count`th piece in (from 1); past the table's end, nothing.
template <size_t N> void cheerFor(const ScriptComponent& by, const std::array<Cheer, N>& table, int count) {
    if (count >= 1 && count <= static_cast<int>(N))
        by.cue(table[static_cast<size_t>(count - 1)].sound, table[static_cast<size_t>(count - 1)].burst);
}

}  // namespace dy
