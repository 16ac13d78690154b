#pragma once
#include <functional>
#include <string>

#include "runtime/platform.h"

namespace dy {

// What a phone's browser offers: the orientation lock (in full screen; the page shows a
// "turn your phone" screen in portrait meanwhile), opening the store page in a new tab,
// whether the phone is online, and the clock. Quitting ends the page's game loop.
class WebServices : public Services {
public:
    // `steppedClock`: real time follows it (runs that step many frames at a time), else the page's clock.
    WebServices(bool online, std::string package, const double* steppedClock, std::function<void(const std::string&)> note);
    void lockLandscapeLeft() override;
    void setFullscreen(bool on) override;
    void setCursorVisible(bool on) override;
    void quit() override { quit_ = true; }
    void openUrl(const std::string& url) override;
    std::string packageId() const override { return package_; }
    bool internetReachable() const override;
    double realTime() const override;
    bool dataArrived(const std::string& path) const override;
    bool quitRequested() const { return quit_; }

private:
    bool online_, quit_ = false, locked_ = false, cursorShown_ = true;
    std::string package_;
    const double* stepped_;
    std::function<void(const std::string&)> note_;
};

}  // namespace dy
