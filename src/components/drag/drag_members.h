#pragma once
#include "drag_counters.h"
#include "drag_family.h"

namespace dy {

// One class per scene role; what each does beyond the shared mechanics is its role.
#define DY_DRAG_MEMBER(NAME, ...)                               \
    class NAME : public DragComponent {                         \
        DY_COMPONENT(NAME)                                      \
    public:                                                     \
        static const DragRole kRole;                            \
        const DragRole& role() const override { return kRole; } \
        __VA_ARGS__                                             \
    };

// Plain members: follow the finger and stay where they are let go.
DY_DRAG_MEMBER(Drag)
DY_DRAG_MEMBER(DragMixIngredients)
// Nest boxes of the mini game: snap onto the outline.
DY_DRAG_MEMBER(mini1_Drag1)
DY_DRAG_MEMBER(mini1_Drag2)
DY_DRAG_MEMBER(mini1_Drag3)
// CleanUp: shower, soap, dryer.
DY_DRAG_MEMBER(s2_Drag1)
DY_DRAG_MEMBER(s2_Drag2)
DY_DRAG_MEMBER(s2_Drag3)
// Feeding: the seed packet.
DY_DRAG_MEMBER(s4_Drag1)
// Eggs lay: eggs into the basket.
DY_DRAG_MEMBER(s6_Drag1)
// Damage separation: eggs off the belt into the bucket.
DY_DRAG_MEMBER(s7_Drag1)
// Incubator: eggs onto their outlines, chicks into the basket; each class counts its drops.
DY_DRAG_MEMBER(s8_Drag1, static int& count(Runtime& rt) { return DragCounters::of(rt).incubatorEggs; })
DY_DRAG_MEMBER(s8_Drag2, static int& count(Runtime& rt) { return DragCounters::of(rt).incubatorChicks; })
// Last: chicks into the box, the box onto the truck.
DY_DRAG_MEMBER(s9_Drag1)
DY_DRAG_MEMBER(s9_Drag2)
#undef DY_DRAG_MEMBER

}  // namespace dy
