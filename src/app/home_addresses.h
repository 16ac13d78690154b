#pragma once
#include <string>

#include "runtime/platform.h"

namespace dy {

// An address of the game's data relative to the game's own home (the privacy policy's
// "privacy.html") taken from `home`, the address of the game's page or of a file in its
// folder; an address with a scheme ("https:", "file:") stands as it is.
std::string resolveAddress(const std::string& home, const std::string& address);

// The platform's services with relative addresses opened from the game's home.
class HomeAddresses : public Services {
public:
    HomeAddresses(Services& inner, std::string home) : inner_(inner), home_(std::move(home)) {}
    void lockLandscapeLeft() override { inner_.lockLandscapeLeft(); }
    void setFullscreen(bool on) override { inner_.setFullscreen(on); }
    void setCursorVisible(bool on) override { inner_.setCursorVisible(on); }
    void quit() override { inner_.quit(); }
    void openUrl(const std::string& url) override { inner_.openUrl(resolveAddress(home_, url)); }
    std::string packageId() const override { return inner_.packageId(); }
    bool internetReachable() const override { return inner_.internetReachable(); }
    double realTime() const override { return inner_.realTime(); }
    bool dataArrived(const std::string& path) const override { return inner_.dataArrived(path); }

private:
    Services& inner_;
    std::string home_;
};

}  // namespace dy
