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
    // How gathering consent ended: with an error, or with the consent information updated
    // and, where consent was required, the form answered or held back.
    struct Gathered {
        std::optional<std::string> error;
        bool formAnswered = false;
        bool formHeldBack = false;  // it loaded when it could no longer be shown
    };
    using GatherDone = std::function<void(Gathered)>;

    ObjectHandle errorPopup;
    ObjectHandle errorText;  // an object with a TextMesh

    void start() override;
    void onDestroy() override;
    ~ConsentController() override;

    // Updates the consent information; if ads may then be requested, calls back at once.
    // Otherwise, when consent is required, loads the form and shows it if `formMayShow`
    // still says so once it has loaded (a form must never come up over play), and calls
    // back when it is answered or held back.
    void GatherConsent(const RequestConfiguration& rc, std::function<bool()> formMayShow, GatherDone done);
    bool CanRequestAds() const;
    ConsentStatus consentStatus() const;
    bool personalizedAdsAllowed() const;
    void ShowPrivacyOptionsForm(Done done);

private:
    ConsentSdk* sdk() const;
    std::shared_ptr<GameThreadHandoff> door();
    void showError(const std::string& message);
    std::shared_ptr<GameThreadHandoff> door_;
};

}  // namespace dy
