#include "dialog_screen.h"

#include <algorithm>

namespace dy {

namespace {
constexpr Color kDim = rgb(0x1B2A4A, 0.55f);
constexpr Color kCard = rgb(0xFFFFFF);
constexpr Color kCardRim = rgb(0x4FC3F7);
constexpr Color kInk = rgb(0x23324F);
constexpr Color kSoftInk = rgb(0x5A6B85);
constexpr Color kPrimary = rgb(0x5AA83B);
constexpr Color kPrimaryRim = rgb(0x3B7A24);
constexpr Color kSecondary = rgb(0xE8EEF5);
constexpr Color kSecondaryRim = rgb(0xA9B6C6);
constexpr Color kBadge = rgb(0xFFD84A);
constexpr Color kBadgeRim = rgb(0xB8901A);
}  // namespace

DialogScreen::DialogScreen(Content content, std::function<void(size_t)> done)
    : content_(std::move(content)), done_(std::move(done)), taps_(content_.buttons.size()) {}

Box DialogScreen::card(const View& v) const {
    float d = screenUnit(v);
    float w = 520 * d, h = (150 + 26 * static_cast<float>(content_.lines.size())) * d + 70 * d;
    return {v.vpX + (v.vpW - w) / 2, v.vpY + (v.vpH - h) / 2, w, h};
}

Box DialogScreen::button(const View& v, size_t i) const {
    float d = screenUnit(v);
    Box c = card(v);
    size_t n = content_.buttons.size();
    float gap = 16 * d, h = 48 * d;
    float w = (c.w - 48 * d - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
    return {c.x + 24 * d + static_cast<float>(i) * (w + gap), c.y + c.h - h - 22 * d, w, h};
}

void DialogScreen::update(double, const InputFrame& in, const View& v) {
    if (finished_) return;
    for (size_t i = 0; i < taps_.size(); ++i) {
        if (!taps_[i].feed(in, v, button(v, i))) continue;
        finished_ = true;
        if (done_) done_(i);
        return;
    }
}

std::optional<Vec2> DialogScreen::parentTap(const View& v) const {
    if (finished_ || content_.buttons.empty()) return std::nullopt;
    return button(v, std::min(content_.parentChoice, content_.buttons.size() - 1)).centre();
}

void DialogScreen::draw(Renderer& r, const View& v) {
    if (finished_) return;
    float d = screenUnit(v);
    Box vp = viewport(v);
    r.fillRect(vp.x, vp.y, vp.w, vp.h, kDim);
    Box c = card(v);
    fillRounded(r, {c.x + 4 * d, c.y + 6 * d, c.w, c.h}, 24 * d, rgb(0x000000, 0.18f));  // a soft shadow
    fillPanel(r, c, 24 * d, kCard, kCardRim, 4 * d);

    Box badge{c.x + 20 * d, c.y + 18 * d, 190 * d, 30 * d};
    fillPanel(r, badge, 15 * d, kBadge, kBadgeRim, 2 * d);
    drawLabel(r, content_.badge, badge.centre(), 15 * d, kInk);
    drawLabel(r, content_.title, {c.x + c.w / 2, c.y + 84 * d}, 28 * d, kInk);
    float y = c.y + 124 * d;
    for (const std::string& line : content_.lines) {
        drawLabel(r, line, {c.x + c.w / 2, y}, 15 * d, kSoftInk);
        y += 26 * d;
    }
    for (size_t i = 0; i < content_.buttons.size(); ++i) {
        Box b = button(v, i);
        bool primary = i == 0;
        fillPanel(r, b, 24 * d, primary ? kPrimary : kSecondary, primary ? kPrimaryRim : kSecondaryRim, 3 * d);
        drawLabel(r, content_.buttons[i], b.centre(), 20 * d, primary ? rgb(0xFFFFFF) : kInk);
    }
}

}  // namespace dy
