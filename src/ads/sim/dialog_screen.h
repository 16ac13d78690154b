#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sim_drawing.h"
#include "sim_screen.h"

namespace dy {

// A simple dialog over the game: the consent form, the privacy options form, the ad
// inspector.
class DialogScreen : public SimScreen {
public:
    struct Content {
        std::string badge;  // "Test consent form"
        std::string title;
        std::vector<std::string> lines;
        std::vector<std::string> buttons;  // one or two
        size_t parentChoice = 0;           // the button a parent taps
    };
    DialogScreen(Content content, std::function<void(size_t button)> done);

    void update(double realDt, const InputFrame& in, const View& v) override;
    void draw(Renderer& r, const View& v) override;
    std::optional<Vec2> parentTap(const View& v) const override;
    Box button(const View& v, size_t i) const;

private:
    Box card(const View& v) const;
    Content content_;
    std::function<void(size_t)> done_;
    std::vector<TapArea> taps_;
};

}  // namespace dy
