#pragma once
#include <cstddef>
#include <vector>

#include "runtime/platform.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace dy {

// A picture held as textures of at most kSide pixels a side (or another side given). Making a texture costs in
// proportion to its pixels (a whole-screen backdrop at 1080p took 16 ms in one piece), so
// in tiles the work of a big picture can be spread over frames, a tile and a band of rows
// at a time. Tiles overlap their neighbours by a pixel, so a filtered edge reads the next
// tile's pixels rather than its own border and no seam shows.
class TiledTexture {
public:
    static constexpr int kSide = 1024;

    TiledTexture() = default;
    TiledTexture(int w, int h, int side = kSide);  // the tiles laid out, none made yet
    // Held by one owner, who calls destroy(): a copy would let the textures go twice.
    TiledTexture(const TiledTexture&) = delete;
    TiledTexture& operator=(const TiledTexture&) = delete;
    TiledTexture(TiledTexture&&) noexcept = default;
    TiledTexture& operator=(TiledTexture&&) noexcept = default;
    int width() const { return w_; }
    int height() const { return h_; }
    size_t bytes() const;
    bool complete() const { return !tiles_.empty() && filling_ == tiles_.size(); }

    // Makes the next tile or sends the next band of rows of the surface (in a layout that
    // SvgRasteriser::uploadable gives); false when it could not. Call until complete().
    bool step(SDL_Renderer* r, const SDL_Surface* s);
    // The surface's rows from the top that no tile still to be filled reads: those may be
    // let go before the upload ends.
    int rowsSent() const;
    void destroy();

    // The quad's corners as the renderer gets them: texture coordinates spanning an
    // upright rectangle of the picture, u along the first edge and v along the last.
    void draw(SDL_Renderer* r, const Vertex v[4], Color tint) const;

private:
    struct Tile {
        int x0, y0, x1, y1;  // the pixels of the picture it stands for
        int px, py, w, h;    // the pixels it holds, overlap included
        SDL_Texture* texture = nullptr;
    };
    int w_ = 0, h_ = 0;
    std::vector<Tile> tiles_;
    size_t filling_ = 0;  // the tile being made or filled; all are full once it is past the last
    int row_ = 0;         // rows of that tile sent so far
};

}  // namespace dy
