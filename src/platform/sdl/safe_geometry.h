#pragma once
#include <vector>

#include <SDL2/SDL_render.h>

namespace dy {

// SDL 2.26's software renderer keeps some of a textured triangle's sums in 32 bits: the
// texture coordinate of its third corner times twice its area (in half pixels), and the
// edge functions of every pixel. Past 2^31 it reads far outside the texture: a rotated
// picture of about the screen's size, or a burst's big particle, ended the game. And a
// scaled upright picture reaching past the target is first scaled into a scratch surface
// of its whole size, gigabytes for one scaled far up. Here a quad is handed over as it is
// when SDL draws it safely, and otherwise as geometry that it does: the same triangles with
// their corners taken in another turn (the same pixels), or the part inside the target,
// cut into triangles small enough.
struct SafeGeometry {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// The quad's triangles are (0, 1, 2) and (0, 2, 3), as the renderer gets them; the texture
// is texW x texH, the target outW x outH.
SafeGeometry safeQuad(const SDL_Vertex q[4], int texW, int texH, int outW, int outH);

// Whether SDL's software path draws triangle (a, b, c) (in that order) without a sum
// running over: a mirror of its integer arithmetic.
bool drawnSafely(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW, int texH, int outW, int outH);

// Draws the quad through safeQuad.
void drawSafeQuad(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex q[4]);

}  // namespace dy
