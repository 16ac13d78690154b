#include "banner_layer.h"

#include <algorithm>

#include "sim_drawing.h"

namespace dy {

std::shared_ptr<SimBanner> BannerLayer::add(std::string unitId, BannerSize size, AdPosition pos) {
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](auto& b) { return b->destroyed; }),
                   banners_.end());
    auto b = std::make_shared<SimBanner>();
    b->unitId = std::move(unitId);
    b->size = size;
    b->position = pos;
    banners_.push_back(b);
    return b;
}

std::vector<std::shared_ptr<SimBanner>> BannerLayer::visible() const {
    std::vector<std::shared_ptr<SimBanner>> out;
    for (auto& b : banners_)
        if (b->visible()) out.push_back(b);
    return out;
}

void BannerLayer::place(const View& v, BannerSize size, AdPosition pos, float& x, float& y, float& w, float& h) {
    float d = dpPx(v);
    switch (size) {
        case BannerSize::banner:
            w = 320 * d, h = 50 * d;
            break;
        case BannerSize::smartBanner:
            w = v.vpW, h = 32 * d;
            break;  // full width, landscape height
        case BannerSize::mediumRectangle:
            w = 300 * d, h = 250 * d;
            break;
    }
    float left = v.vpX, right = v.vpX + v.vpW - w, midX = v.vpX + (v.vpW - w) / 2;
    float top = v.vpY, bottom = v.vpY + v.vpH - h, midY = v.vpY + (v.vpH - h) / 2;
    switch (pos) {
        case AdPosition::top:
            x = midX, y = top;
            break;
        case AdPosition::bottom:
            x = midX, y = bottom;
            break;
        case AdPosition::topLeft:
            x = left, y = top;
            break;
        case AdPosition::topRight:
            x = right, y = top;
            break;
        case AdPosition::bottomLeft:
            x = left, y = bottom;
            break;
        case AdPosition::bottomRight:
            x = right, y = bottom;
            break;
        case AdPosition::center:
            x = midX, y = midY;
            break;
    }
}

void BannerLayer::draw(Renderer& r, const View& v) {
    float d = dpPx(v);
    for (auto& b : banners_) {
        if (!b->visible()) continue;
        Box box;
        place(v, b->size, b->position, box.x, box.y, box.w, box.h);
        bool big = b->size == BannerSize::mediumRectangle;
        fillPanel(r, box, (big ? 14 : 8) * d, rgb(0xFFFFFF), rgb(0x8B5A2B), 3 * d);
        Box badge{box.x + 8 * d, box.y + 7 * d, 66 * d, (big ? 24 : 20) * d};
        if (!big) badge.y = box.y + (box.h - badge.h) / 2;
        fillPanel(r, badge, badge.h / 2, rgb(0xFFD84A), rgb(0xB8901A), 2 * d);
        drawLabel(r, "Test ad", badge.centre(), (big ? 13 : 11) * d, rgb(0x3A2A1A));
        if (big) {
            Box pic{box.x + 16 * d, box.y + 40 * d, box.w - 32 * d, box.h - 110 * d};
            fillRounded(r, pic, 10 * d, rgb(0x8FD3FF));
            fillRounded(r, {pic.x, pic.y + pic.h * 0.6f, pic.w, pic.h * 0.4f}, 10 * d, rgb(0x7CC957));
            r.fillRect(pic.x, pic.y + pic.h * 0.6f, pic.w, 10 * d, rgb(0x7CC957));
            fillPanel(r, {pic.x + pic.w * 0.4f, pic.y + pic.h * 0.42f, 56 * d, 38 * d}, 19 * d, rgb(0xFFD84A),
                      rgb(0xB8901A), 2 * d);
            drawLabel(r, "Medium rectangle", {box.x + box.w / 2, box.y + box.h - 52 * d}, 20 * d, rgb(0x3A2A1A));
            drawLabel(r, "300 x 250 test banner", {box.x + box.w / 2, box.y + box.h - 26 * d}, 14 * d, rgb(0x7A6A5A));
        } else {
            drawLabel(r, b->size == BannerSize::smartBanner ? "Smart banner" : "Banner 320 x 50",
                      {box.x + box.w / 2 + 30 * d, box.y + box.h / 2}, 16 * d, rgb(0x3A2A1A));
        }
    }
}

}  // namespace dy
