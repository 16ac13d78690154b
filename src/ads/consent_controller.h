#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/game_thread_handoff.h"
#include "ads/sdk/consent_sdk.h"
#include "ads/sdk/mobile_ads.h"
#include "runtime/script_component.h"

namespace dy {

// The game's side of the consent SDK: gathers consent before the ad networks may start,
// answers whether ads may be requested, opens the privacy options form. On an error it
// shows its error popup (set in the scene data, hidden when it starts) with the message.
// Every answer reaches its caller on the game thread.
class ConsentController : public ScriptComponent {
    DY_COMPONENT(ConsentController)
public:
    using Done = std::function<void(std::optional<std::string> error)>;

    ObjectHandle errorPopup;
    ObjectHandle errorText;  // an object with a TextMesh

    void start() override;
    void onDestroy() override;
    ~ConsentController() override;

    // Updates the consent information; if ads may then be requested, calls back at once,
    // otherwise loads and shows the consent form when one is required and calls back when
    // it is done.
    void GatherConsent(const RequestConfiguration& rc, Done done);
    bool CanRequestAds() const;
    ConsentStatus consentStatus() const;
    void ShowPrivacyOptionsForm(Done done);

private:
    ConsentSdk* sdk() const;
    std::shared_ptr<GameThreadHandoff> door();
    void showError(const std::string& message);
    std::shared_ptr<GameThreadHandoff> door_;
};

}  // namespace dy
