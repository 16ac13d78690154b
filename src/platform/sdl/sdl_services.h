#pragma once
#include <functional>
#include <string>

#include "runtime/platform.h"

namespace dy {

class SdlServices : public Services {
public:
    SdlServices(bool headless, bool online, std::string package, std::function<void(const std::string&)> note);
    void lockLandscapeLeft() override;
    void setFullscreen(bool on) override;
    void setCursorVisible(bool on) override;
    void quit() override { quit_ = true; }
    void openUrl(const std::string& url) override;
    std::string packageId() const override { return package_; }
    bool internetReachable() const override { return online_; }
    double realTime() const override;
    bool dataArrived(const std::string&) const override { return true; }  // all on disk
    bool quitRequested() const { return quit_; }

private:
    bool headless_, online_, quit_ = false, locked_ = false;
    std::string package_;
    std::function<void(const std::string&)> note_;
};

}  // namespace dy
