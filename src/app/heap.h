#pragma once

namespace dy {

// How the process hands memory back to the system (glibc; a no-op elsewhere).
//
// A picture is a block of megabytes that lives for a scene or two. By default glibc raises
// its threshold for giving a block a mapping of its own each time such a block is freed, so
// later pictures come out of the heap, and a heap only shrinks from its top: one small block
// left high up holds every freed picture below it for good. Pictures in their own mappings
// go back to the system the moment they are let go.
void keepLargeBlocksApart();

}  // namespace dy
