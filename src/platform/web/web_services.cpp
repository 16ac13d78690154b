#include "web_services.h"

#include "web_js.h"

namespace dy {

WebServices::WebServices(bool online, std::string package, const double* steppedClock,
                         std::function<void(const std::string&)> note)
    : online_(online), package_(std::move(package)), stepped_(steppedClock), note_(std::move(note)) {}

void WebServices::lockLandscapeLeft() {
    // Every scene asks each frame; the page keeps the wish and locks whenever it can.
    if (locked_) return;
    locked_ = true;
    dy_lock_landscape();
}

void WebServices::setFullscreen(bool on) {
    // On a phone this shows or hides the system bars; a page goes full screen only on a tap
    // (the page does that on the first one) and leaving it is the parent's choice.
    (void)on;
}

void WebServices::setCursorVisible(bool on) {
    if (on == cursorShown_) return;
    cursorShown_ = on;
    dy_cursor_visible(on ? 1 : 0);
}

void WebServices::openUrl(const std::string& url) {
    if (note_) note_("open " + url);
    dy_open_url(url.c_str());
}

bool WebServices::internetReachable() const { return online_ && dy_online() != 0; }

double WebServices::realTime() const { return stepped_ ? *stepped_ : dy_now(); }

bool WebServices::dataArrived(const std::string& path) const { return dy_data_arrived(path.c_str()) != 0; }

}  // namespace dy
