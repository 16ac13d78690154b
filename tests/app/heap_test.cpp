// Pictures keep mappings of their own however big the blocks freed before them were, so a
// picture let go goes back to the system at once instead of staying in the heap.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DY_OWN_MALLOC 0  // the sanitizers bring their own allocator
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define DY_OWN_MALLOC 0
#endif
#endif
#ifndef DY_OWN_MALLOC
#define DY_OWN_MALLOC 1
#endif

namespace dy {
namespace {

TEST(Heap, APictureAllocatedAfterABiggerOneWasFreedStillGetsAMappingOfItsOwn) {
#if defined(__GLIBC__) && DY_OWN_MALLOC
    keepLargeBlocksApart();
    // Left to itself, glibc would now raise its threshold to this block's size.
    auto* backdrop = static_cast<volatile char*>(std::malloc(24u << 20));
    ASSERT_NE(backdrop, nullptr);
    backdrop[0] = 1;
    std::free(const_cast<char*>(backdrop));
    // Bigger than all the heap holds free, so the heap cannot serve it from a hole.
    const size_t side = mallinfo2().fordblks + (1u << 20);
    ASSERT_LT(side, 24u << 20);
    const size_t before = mallinfo2().hblkhd;
    auto* sprite = static_cast<volatile char*>(std::malloc(side));
    ASSERT_NE(sprite, nullptr);
    sprite[0] = 1;
    const size_t during = mallinfo2().hblkhd;
    std::free(const_cast<char*>(sprite));
    EXPECT_GE(during - before, side) << "the picture came out of the heap";
    EXPECT_EQ(mallinfo2().hblkhd, before) << "and went back when freed";
#else
    GTEST_SKIP() << "not glibc's own allocator";
#endif
}

}  // namespace
}  // namespace dy
