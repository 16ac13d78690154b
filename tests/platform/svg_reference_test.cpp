// The game draws its pictures with nanosvg (through SDL_image), the page with the browser's
// own SVG renderer. nanosvg reads less of SVG than a browser does and says nothing of what it
// skips: a gradient written in a form it does not read comes out one flat colour, a clip
// path is dropped. librsvg draws as browsers do, so every sprite drawn by the game's own
// rasteriser is held to librsvg's drawing of it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/svg_rasteriser.h"

extern char** environ;

namespace dy {
namespace {

namespace fs = std::filesystem;

const fs::path kSprites = fs::path(DUCKYARD_DATA_DIR) / "sprites";

// Big enough that a gradient or a clipped edge covers many pixels, small enough that all the
// sprites are drawn twice in a couple of seconds.
constexpr int kLongSide = 256;

// How far apart the two drawings may be. Both renderers anti-alias, each its own way, so a
// pixel on an edge may differ by anything; over a few pixels the coverage evens out.
//  - Blocks of 4 x 4 pixels, each compared by its average colour: one off by more than
//    kBlockOff in some channel has a different colour there, not a differently shaded
//    edge. Every sprite drawn as designed had at most 0.34% of such blocks (sharp star
//    tips, where the two limit mitres differently); a lost gradient or clip path, 3.3% and
//    more (the shed's window skies, the smallest).
constexpr int kBlock = 4;
constexpr int kBlockOff = 16;
constexpr double kMostOffBlocks = 0.01;
//  - The mean difference over every pixel and channel, 0..255, for a picture whose colour
//    is off a little everywhere. Dense thin strokes (the chain's links) come to 1.9 from
//    edges alone; a sky drawn flat came to 16.
constexpr double kMostMean = 3.0;

// Premultiplied RGBA, so that the colour of a transparent pixel, which neither renderer
// means anything by, never counts.
struct Picture {
    int w = 0, h = 0;
    std::vector<int> px;  // 4 a pixel
    const int* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

Picture premultiplied(SDL_Surface* s) {
    Picture p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return p;
    p.w = c->w;
    p.h = c->h;
    p.px.resize(static_cast<size_t>(p.w) * p.h * 4);
    for (int y = 0; y < p.h; ++y) {
        const auto* row = static_cast<const Uint8*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
        for (int x = 0; x < p.w; ++x) {
            const Uint8* q = row + x * 4;
            int* o = &p.px[(static_cast<size_t>(y) * p.w + x) * 4];
            for (int k = 0; k < 3; ++k) o[k] = (q[k] * q[3] + 127) / 255;
            o[3] = q[3];
        }
    }
    SDL_FreeSurface(c);
    return p;
}

Picture cropped(const Picture& p, int w, int h) {
    Picture c;
    c.w = std::min(w, p.w);
    c.h = std::min(h, p.h);
    for (int y = 0; y < c.h; ++y) c.px.insert(c.px.end(), p.at(0, y), p.at(0, y) + c.w * 4);
    return c;
}

struct Difference {
    double mean = 0;        // per channel, over all pixels
    double offBlocks = 0;   // share of blocks off by more than kBlockOff
    int left = 0, top = 0, right = -1, bottom = -1;  // pixels spanned by those
    int worst = 0, worstX = 0, worstY = 0;           // the block furthest off, and where
    bool close() const { return mean <= kMostMean && offBlocks <= kMostOffBlocks; }
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i) sum += std::abs(a.px[i] - b.px[i]);
    d.mean = sum / static_cast<double>(a.px.size());
    d.left = a.w;
    d.top = a.h;
    long blocks = 0, off = 0;
    for (int by = 0; by + kBlock <= a.h; by += kBlock)
        for (int bx = 0; bx + kBlock <= a.w; bx += kBlock) {
            int worst = 0;
            for (int k = 0; k < 4; ++k) {
                int sa = 0, sb = 0;
                for (int y = by; y < by + kBlock; ++y)
                    for (int x = bx; x < bx + kBlock; ++x) {
                        sa += a.at(x, y)[k];
                        sb += b.at(x, y)[k];
                    }
                worst = std::max(worst, std::abs(sa - sb) / (kBlock * kBlock));
            }
            ++blocks;
            if (worst > d.worst) {
                d.worst = worst;
                d.worstX = bx;
                d.worstY = by;
            }
            if (worst > kBlockOff) {
                ++off;
                d.left = std::min(d.left, bx);
                d.top = std::min(d.top, by);
                d.right = std::max(d.right, bx + kBlock - 1);
                d.bottom = std::max(d.bottom, by + kBlock - 1);
            }
        }
    d.offBlocks = blocks ? static_cast<double>(off) / static_cast<double>(blocks) : 0;
    return d;
}

std::string describe(const Difference& d) {
    std::ostringstream s;
    s << "mean difference " << d.mean << " a channel (at most " << kMostMean << "); " << 100 * d.offBlocks << "% of "
      << kBlock << " px blocks off by more than " << kBlockOff << " (at most " << 100 * kMostOffBlocks << "%)";
    if (d.right >= 0) s << ", within x " << d.left << ".." << d.right << ", y " << d.top << ".." << d.bottom;
    s << "; furthest off by " << d.worst << " at (" << d.worstX << ", " << d.worstY << ")";
    return s.str();
}

// The two drawings over white side by side, then where they differ (darker: further), to
// look at when they do.
void saveSideBySide(const Picture& a, const Picture& b, const fs::path& png) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, a.w * 3, a.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    for (int y = 0; y < a.h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < a.w; ++x) {
            const int* p = a.at(x, y);
            const int* q = b.at(x, y);
            int worst = 0;
            for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(p[k] - q[k]));
            for (int k = 0; k < 3; ++k) {
                row[x * 4 + k] = static_cast<Uint8>(p[k] + 255 - p[3]);
                row[(a.w + x) * 4 + k] = static_cast<Uint8>(q[k] + 255 - q[3]);
                row[(2 * a.w + x) * 4 + k] = static_cast<Uint8>(255 - std::min(255, worst * 3));
            }
            row[x * 4 + 3] = row[(a.w + x) * 4 + 3] = row[(2 * a.w + x) * 4 + 3] = 255;
        }
    }
    IMG_SavePNG(s, png.c_str());
    SDL_FreeSurface(s);
}

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// Run without a shell, so that no file name is ever read as a command.
int runRsvg(const std::string& program, const fs::path& svg, float zoom, const fs::path& png) {
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.9g", static_cast<double>(zoom));
    std::vector<std::string> args = {program, "--zoom", scale, "-o", png.string(), svg.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The size the picture says it is, from its root element's width and height.
bool declaredSize(const fs::path& file, double& w, double& h) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t root = text.find("<svg");
    if (root == std::string::npos) return false;
    std::string tag = text.substr(root, text.find('>', root) - root);
    auto attribute = [&](const char* name, double& out) {
        std::string key = std::string(" ") + name + "=\"";
        size_t at = tag.find(key);
        if (at == std::string::npos) return false;
        out = std::strtod(tag.c_str() + at + key.size(), nullptr);
        return out > 0;
    };
    return attribute("width", w) && attribute("height", h);
}

// A fresh temp folder for the drawings, kept when they differ so they can be looked at.
class ReferenceDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        rsvg_ = findOnPath("rsvg-convert");
        ASSERT_FALSE(rsvg_.empty()) << "rsvg-convert, which draws the reference pictures, is not installed: "
                                       "apt-get install librsvg2-bin (or tools/install-deps test)";
        std::string pattern = (fs::temp_directory_path() / "duckyard-svg-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "no temp folder";
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !keep_) fs::remove_all(dir_, ec);
    }

    // Both drawings of `svg` at kLongSide on its long side, and how far apart they are; on
    // failure, why in a gtest failure already.
    bool drawBoth(const fs::path& svg, Difference& d, std::string& size) {
        double w = 0, h = 0;
        if (!declaredSize(svg, w, h)) {
            ADD_FAILURE() << svg << ": its root element gives no width and height";
            return false;
        }
        const double scale = kLongSide / std::max(w, h);
        const int pw = std::max(1, static_cast<int>(std::lround(w * scale)));
        const int ph = std::max(1, static_cast<int>(std::lround(h * scale)));
        std::string why;
        SDL_Surface* native = SvgRasteriser::rasterise(svg.string(), pw, ph, why);
        if (!native) {
            ADD_FAILURE() << svg << ": the game's rasteriser cannot read it: " << why;
            return false;
        }
        Picture mine = premultiplied(native);
        SDL_FreeSurface(native);

        // SDL_image draws at one scale for both sides, the smaller of the two asked for, into
        // a surface rounded up to it: librsvg draws at that same scale, so the two drawings
        // line up to the pixel whatever the rounding.
        const float zoom = std::min(static_cast<float>(pw) / static_cast<float>(w),
                                    static_cast<float>(ph) / static_cast<float>(h));
        const fs::path referencePng = dir_ / "reference.png";
        if (runRsvg(rsvg_, svg, zoom, referencePng) != 0) {
            ADD_FAILURE() << svg << ": rsvg-convert could not draw it";
            return false;
        }
        SDL_Surface* ref = IMG_Load(referencePng.c_str());
        if (!ref) {
            ADD_FAILURE() << svg << ": " << IMG_GetError();
            return false;
        }
        Picture theirs = premultiplied(ref);
        SDL_FreeSurface(ref);
        if (std::abs(mine.w - theirs.w) > 1 || std::abs(mine.h - theirs.h) > 1 || mine.w == 0) {
            ADD_FAILURE() << svg << ": drawn at " << mine.w << " x " << mine.h << ", by librsvg at " << theirs.w << " x "
                          << theirs.h;
            return false;
        }
        theirs = cropped(theirs, mine.w, mine.h);
        mine = cropped(mine, theirs.w, theirs.h);
        d = compare(mine, theirs);
        size = std::to_string(mine.w) + " x " + std::to_string(mine.h);
        if (!d.close()) {
            keep_ = true;
            saveSideBySide(mine, theirs, sideBySide());
        }
        return true;
    }
    fs::path sideBySide() const { return dir_ / "native-reference-difference.png"; }

    std::string rsvg_;
    fs::path dir_;
    bool keep_ = false;
};

// Every picture the game draws. A ".src.svg" is the source of a PNG made ahead (text the
// game's rasteriser has no fonts for), never drawn by the game itself.
std::vector<std::string> spriteNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(kSprites, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const bool source = file.size() > 8 && file.compare(file.size() - 8, 8, ".src.svg") == 0;
        if (it->is_regular_file() && it->path().extension() == ".svg" && !source)
            names.push_back(fs::relative(it->path(), kSprites).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SpriteMatchesReference : public ReferenceDrawing, public ::testing::WithParamInterface<std::string> {};

TEST_P(SpriteMatchesReference, WithinAntiAliasing) {
    const std::string name = GetParam();
    Difference d;
    std::string size;
    if (!drawBoth(kSprites / name, d, size)) return;
    EXPECT_TRUE(d.close()) << name << " drawn at " << size << ": " << describe(d)
                           << ". The game's drawing, librsvg's and where they differ: " << sideBySide().string();
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string s = info.param.substr(0, info.param.size() - 4);
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteMatchesReference, ::testing::ValuesIn(spriteNames()), testName);

// A wrong folder would leave the check above with nothing to check.
TEST(SpriteReference, FindsTheSprites) {
    const std::vector<std::string> names = spriteNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "scene9/bg.svg"), names.end());
    EXPECT_GT(names.size(), 100u);
}

// The bounds above are loose enough for anti-aliasing and still tell apart the forms
// nanosvg reads from those it quietly draws otherwise.
TEST_F(ReferenceDrawing, TellsTheFormsNanosvgMisreadsFromTheOnesItReads) {
    const char* head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)";
    struct Case {
        const char* what;
        std::string body;
        bool close;
    } cases[] = {
        {"a gradient in fractions of the shape", R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#D8F2FF"/></linearGradient></defs><rect width="200" height="100" fill="url(#g)"/>)svg", false},
        {"the same gradient in percentages", R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#D8F2FF"/></linearGradient></defs><rect width="200" height="100" fill="url(#g)"/>)svg", true},
        {"a clip path", R"svg(<defs><clipPath id="c"><circle cx="100" cy="50" r="45"/></clipPath></defs><rect x="20" y="0" width="160" height="100" fill="#D9A06A" clip-path="url(#c)"/>)svg", false},
        {"the clipped shape drawn as its outline", R"svg(<circle cx="100" cy="50" r="45" fill="#D9A06A"/>)svg", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path svg = dir_ / ("case" + std::to_string(n++) + ".svg");
        std::ofstream(svg) << head << c.body << "</svg>\n";
        Difference d;
        std::string size;
        if (!drawBoth(svg, d, size)) continue;
        EXPECT_EQ(d.close(), c.close) << c.what << ": " << describe(d);
    }
    keep_ = HasFailure();
}

}  // namespace
}  // namespace dy
