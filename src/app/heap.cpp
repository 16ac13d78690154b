#include "heap.h"

#include <cstdlib>  // brings in the C library's own macros, __GLIBC__ among them

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dy {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting it at all also stops glibc raising it as big blocks are freed.
    constexpr int kOwnMappingFrom = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

}  // namespace dy
