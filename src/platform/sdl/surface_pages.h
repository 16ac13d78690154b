#pragma once
#include <cstddef>

struct SDL_Surface;

namespace dy {

// Gives the system back the memory of a surface's rows that are no longer read (those a
// TiledTexture has sent), while the surface itself lives on until the upload ends: a big
// picture going up is then held about once, not as a whole surface beside a whole texture.
// `released` is how far into the pixels this was done before (0 the first time); returns
// the new mark. The rows keep their place but read as zeros afterwards. Does nothing where
// the system cannot take pages back one by one.
size_t releaseSentRows(SDL_Surface* s, size_t released, int rowsSent);

}  // namespace dy
