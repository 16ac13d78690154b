#include "surface_pages.h"

#include <SDL2/SDL.h>

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#define DY_RELEASE_PAGES 1
#endif

namespace dy {

size_t releaseSentRows(SDL_Surface* s, size_t released, int rowsSent) {
#ifdef DY_RELEASE_PAGES
    if (!s || !s->pixels || rowsSent <= 0) return released;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<uintptr_t>(s->pixels);
    // Whole pages only, and none reaching before the pixels (where the allocator keeps its
    // own records) or past the rows sent.
    uintptr_t from = base + released;
    if (released == 0) from = (base + page - 1) & ~(page - 1);
    const uintptr_t to = (base + static_cast<uintptr_t>(rowsSent) * static_cast<uintptr_t>(s->pitch)) & ~(page - 1);
    if (to <= from) return released;
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) return released;
    return to - base;
#else
    (void)s, (void)rowsSent;
    return released;
#endif
}

}  // namespace dy
