#include "fullscreen_ad_screen.h"

#include <algorithm>
#include <cmath>

namespace dy {

namespace {
constexpr Color kBackdrop = rgb(0x1B2A4A);
constexpr Color kCard = rgb(0xFFF4E0);
constexpr Color kCardRim = rgb(0xC68B59);
constexpr Color kBadge = rgb(0xFFD84A);
constexpr Color kBadgeRim = rgb(0xB8901A);
constexpr Color kInk = rgb(0x3A2A1A);
constexpr Color kSoftInk = rgb(0x7A6A5A);
constexpr Color kWhite = rgb(0xFFFFFF);
constexpr Color kButton = rgb(0xE35B4F);
constexpr Color kButtonRim = rgb(0x9E342B);
constexpr Color kSky = rgb(0x8FD3FF);
constexpr Color kGrass = rgb(0x7CC957);
}  // namespace

FullScreenAdScreen::FullScreenAdScreen(Content content, Events events)
    : content_(std::move(content)), events_(std::move(events)) {}

Box FullScreenAdScreen::closeButton(const View& v) {
    float d = screenUnit(v);
    return {v.vpX + v.vpW - 118 * d, v.vpY + 14 * d, 104 * d, 40 * d};
}

Box FullScreenAdScreen::adBody(const View& v) {
    float d = screenUnit(v);
    float w = v.vpW * 0.64f, h = v.vpH * 0.62f;
    return {v.vpX + (v.vpW - w) / 2, v.vpY + 74 * d, w, h};
}

void FullScreenAdScreen::update(double realDt, const InputFrame& in, const View& v) {
    if (finished_) return;
    shownFor_ += realDt;
    if (content_.rewardAfter > 0 && !earned_ && shownFor_ >= content_.rewardAfter) {
        earned_ = true;
        if (events_.earned) events_.earned();
    }
    bool closeTapped = close_.feed(in, v, closeButton(v)) && canClose();
    if (!closeTapped && body_.feed(in, v, adBody(v)) && events_.clicked) events_.clicked();
    if (closeTapped) {
        finished_ = true;
        if (events_.closed) events_.closed(content_.rewardAfter <= 0 || earned_);
    }
}

std::optional<Vec2> FullScreenAdScreen::parentTap(const View& v) const {
    if (finished_ || !canClose()) return std::nullopt;
    return closeButton(v).centre();
}

void FullScreenAdScreen::draw(Renderer& r, const View& v) {
    if (finished_) return;
    float d = screenUnit(v);
    Box vp = viewport(v);
    r.fillRect(vp.x, vp.y, vp.w, vp.h, kBackdrop);

    // The badge that tells everyone this is not a real advert.
    Box badge{vp.x + 14 * d, vp.y + 14 * d, 112 * d, 40 * d};
    fillPanel(r, badge, 20 * d, kBadge, kBadgeRim, 3 * d);
    drawLabel(r, "Test ad", badge.centre(), 20 * d, kInk);
    drawLabel(r, content_.network + "  \xC2\xB7  " + content_.kind, {vp.x + vp.w / 2, vp.y + 34 * d}, 18 * d, kWhite);

    // The advert itself: a little farm picture on a card.
    Box card = adBody(v);
    fillPanel(r, card, 22 * d, kCard, kCardRim, 4 * d);
    Box pic{card.x + 18 * d, card.y + 18 * d, card.w - 36 * d, card.h * 0.58f};
    fillRounded(r, pic, 14 * d, kSky);
    Box ground{pic.x, pic.y + pic.h * 0.62f, pic.w, pic.h * 0.38f};
    fillRounded(r, ground, 14 * d, kGrass);
    r.fillRect(ground.x, ground.y, ground.w, 16 * d, kGrass);
    // A sun and a friendly yellow blob of a duck.
    fillRounded(r, {pic.x + pic.w * 0.78f, pic.y + 12 * d, 44 * d, 44 * d}, 22 * d, rgb(0xFFE766));
    Box duck{pic.x + pic.w * 0.38f, ground.y - 30 * d, 70 * d, 48 * d};
    fillPanel(r, duck, 24 * d, rgb(0xFFD84A), rgb(0xB8901A), 3 * d);
    fillPanel(r, {duck.x + duck.w - 14 * d, duck.y - 26 * d, 36 * d, 36 * d}, 18 * d, rgb(0xFFD84A), rgb(0xB8901A),
              3 * d);
    r.fillRect(duck.x + duck.w + 18 * d, duck.y - 12 * d, 14 * d, 8 * d, rgb(0xFF8C1A));
    r.fillRect(duck.x + duck.w + 6 * d, duck.y - 16 * d, 5 * d, 5 * d, kInk);

    float textTop = pic.y + pic.h + 24 * d;
    drawLabel(r, "This is a test advert", {card.x + card.w / 2, textTop}, 24 * d, kInk);
    drawLabel(r, content_.unit, {card.x + card.w / 2, textTop + 30 * d}, 14 * d, kSoftInk);

    // The countdown, then the close button.
    double left = content_.closeAfter - shownFor_;
    std::string status;
    if (content_.rewardAfter > 0) {
        double toReward = content_.rewardAfter - shownFor_;
        status = earned_ ? "Reward earned!" : "Reward in " + std::to_string(static_cast<int>(std::ceil(toReward)));
    }
    if (left > 0) {
        std::string wait = "Close in " + std::to_string(static_cast<int>(std::ceil(left)));
        status = status.empty() ? wait : status + "    " + wait;
    }
    if (!status.empty()) drawLabel(r, status, {vp.x + vp.w / 2, vp.y + vp.h - 26 * d}, 18 * d, kWhite);
    if (canClose()) {
        Box b = closeButton(v);
        fillPanel(r, b, 20 * d, kButton, kButtonRim, 3 * d);
        drawLabel(r, "Close \xC3\x97", b.centre(), 19 * d, kWhite);
    }
}

}  // namespace dy
