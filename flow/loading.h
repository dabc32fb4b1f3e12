// Loading: the screen the application opens on. When it starts it fixes the
// frame settings and starts the session: the session counter goes up by one,
// the orders-without-rewarded count is cleared, "Session_start" is reported
// and the notifications are initialised (a game opened from a reminder
// reports that reminder's custom data). Then it fills the loading bar and,
// in the frame after the bar passes 0.99, loads the game screen, or, until
// the player has accepted it once, shows the privacy-policy panel: a switch
// that must be on before play can be pressed, a link to the policy page in
// the browser, and play, which stores the acceptance and opens the game.
//
// The analytics reports of the first run (ap_open_app, ap_loaded_app,
// ap_policy_screen, ap_policy_accept) go out once per installation.
//
// Setting: "privacy_policy_url" (empty: the link opens nothing, logged).
//
// Lifetimes: saved   "PolicyAccepted"
//            screen  the fields below and the bar's progress
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class Loading : public engine::ComponentOf<Loading> {
public:
    static constexpr const char* PolicyAccepted = "PolicyAccepted";  // int, 1 once accepted
    static constexpr const char* PrivacyPolicyUrlSetting = "privacy_policy_url";
    static constexpr const char* GameScreen = "Release_Game";
    static constexpr int TargetFrameRate = 50;  // frames per second
    static constexpr float ReadyProgress = 0.99f;  // the bar is full past this

    // ---- scene settings and references ----
    float loadingSpeed = 0.05f;  // bar speed: the lerp factor grows by this per second
    engine::Ref<ui::Slider> progressBar;
    engine::Ref<engine::GameObject> loadingText;  // the caption's object (its Text is localized)
    engine::Ref<ui::Button> playButton;
    engine::Ref<ui::Text> playButtonText;
    engine::Ref<engine::GameObject> policy;  // the privacy-policy panel
    engine::Ref<ui::Toggle> toggle;
    engine::Ref<ui::Button> linkText;
    engine::Ref<ui::Text> policyText;

    template <class V>
    void Fields(V& v) {
        v("loadingSpeed", loadingSpeed);
        v("progressBar", progressBar);
        v("loadingText", loadingText);
        v("playButton", playButton);
        v("playButtonText", playButtonText);
        v("policy", policy);
        v("toggle", toggle);
        v("linkText", linkText);
        v("policyText", policyText);
    }

    // Declares the setting above (before the settings file is read).
    static void DeclareSettings();

    // The panel's actions, bound to its controls when the screen starts.
    void OnPolicyToggle(bool on);
    void OnLink();
    void OnPlay();

    bool ready() const { return _ready; }
    float progress() const;

    void Start() override;
    void Update() override;

private:
    void StartSession();
    void ShowPolicy();

    float _startTime = 0;     // engine seconds when the screen started
    float _fullProgress = 1;  // divisor of the bar's time factor
    bool _ready = false;      // the bar has passed ReadyProgress
    bool _leaving = false;    // the game screen was asked for
    bool _startReported = false;  // LoadingStart was reported
};
