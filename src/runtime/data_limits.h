#pragma once
#include <cstddef>

namespace dy {

// What a damaged or hostile data folder may not do to the game; see docs/scene-data.md.
namespace limits {
constexpr int kJsonDepth = 64;             // arrays and objects inside each other
constexpr int kObjectDepth = 32;           // children inside children
constexpr int kSceneObjects = 4096;        // objects one scene may build, templates included
constexpr size_t kTextLength = 64 * 1024;  // one string or field name, as read and once variables are filled in
constexpr size_t kPathPart = 255;          // one folder or file name of an asset path
constexpr float kSpriteSide = 32;          // world units (the view is 9.6 x 5.4)
constexpr float kSpriteArea = 200;         // square world units
constexpr int kImageSide = 4096;           // pixels of a PNG picture, each way
constexpr int kTextureSide = 4096;         // pixels of any picture the renderer is asked for
constexpr float kLeastDetail = 1.f / 64;   // a sprite's `detail`: the least share of its pixels
}  // namespace limits

// What reading the data may cost at most, checked before the work is done: a file's size
// before it is read, strings and objects while it is parsed, templates as they expand.
namespace limits {
constexpr size_t kDataFile = 1024 * 1024;          // bytes of one data file
constexpr size_t kTemplateText = 4 * 1024 * 1024;  // characters the templates of one scene bring in
}  // namespace limits

// What the bursts of one scene may have alive at once, however many there are and however
// their presets are set: past either figure a burst emits nothing more until some of the
// living fade. Together they bound what particles cost a frame to move and to draw.
namespace limits {
constexpr int kParticlesAlive = 2000;
constexpr float kParticleArea = 200;  // square world units of their pictures at their biggest (the view: 52)
}  // namespace limits

}  // namespace dy
