#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/sdk/mobile_ads.h"
#include "runtime/overlay.h"

namespace dy {

// What one simulated banner looks like now. Game thread only.
struct SimBanner {
    std::string unitId;
    BannerSize size = BannerSize::banner;
    AdPosition position = AdPosition::bottom;
    bool loaded = false;
    bool hidden = false;  // hide() called (before or after the load)
    bool destroyed = false;
    bool visible() const { return loaded && !hidden && !destroyed; }
};

// Draws every visible banner as a labelled box at its place. It never holds the game.
class BannerLayer : public Overlay {
public:
    std::shared_ptr<SimBanner> add(std::string unitId, BannerSize size, AdPosition pos);
    std::vector<std::shared_ptr<SimBanner>> visible() const;

    bool blocking() const override { return false; }
    void update(double, const InputFrame&, const View&) override {}
    void draw(Renderer& r, const View& v) override;

    // Where a banner of this size stands, in screen pixels.
    static void place(const View& v, BannerSize size, AdPosition pos, float& x, float& y, float& w, float& h);

private:
    std::vector<std::shared_ptr<SimBanner>> banners_;
};

}  // namespace dy
