#include "flow/loading.h"

#include "analytics/statistic.h"
#include "analytics/statistic_jewelry.h"
#include "notifications/session_notifications.h"
#include "platform/browser.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/settings.h"
#include "player/storage.h"
#include "player/user_data.h"
#include "ui/localization_manager.h"

namespace {

// Declared before main() reads the settings file, like the other features' keys.
const bool declared = (Loading::DeclareSettings(), true);

using Step = StatisticJewelry::tutorSteps;
using BaseModule::LocalizationManager;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void Loading::DeclareSettings() {
    (void)declared;
    engine::Settings::Declare({PrivacyPolicyUrlSetting, "", false,
                               "Privacy-policy page the loading screen's link opens; empty opens nothing"});
}

float Loading::progress() const { return progressBar ? progressBar->value() : 0.0f; }

void Loading::Start() {
    // The frame settings hold for the whole run.
    engine().vSyncCount = 0;
    engine().targetFrameRate = TargetFrameRate;
    UserData::Instance().SetOrdersWithoutRewarded(0);
    StartSession();

    _startTime = engine().time();
    _fullProgress = 1;
    _ready = false;
    if (progressBar) progressBar->SetValueWithoutNotify(0);
    if (playButton) playButton->gameObject().SetActive(false);
    SetActive(policy, false);

    engine::Ref<Loading> self(this);
    if (playButton)
        playButton->onClick.Subscribe([self] {
            if (self) self->OnPlay();
        });
    if (toggle) {
        toggle->onValueChanged.Subscribe([self](bool on) {
            if (self) self->OnPolicyToggle(on);
        });
        OnPolicyToggle(toggle->isOn());
    }
    if (linkText)
        linkText->onClick.Subscribe([self] {
            if (self) self->OnLink();
        });

    if (loadingText) LocalizationManager::SetLocalizedText(loadingText->GetComponent<ui::Text>(), "loading");
    LocalizationManager::SetLocalizedText(playButtonText, "play_upper_case");
    LocalizationManager::SetLocalizedText(policyText, "policy");
}

void Loading::StartSession() {
    UserData::Instance().OnSessionStart();
    StatisticJewelry::SessionEvent(StatisticJewelry::SessionStart);
    // Initialises the notifications and reports the reminder that opened the game.
    notifications::StartSessionNotifications();
}

void Loading::Update() {
    if (_ready) {
        if (Storage::GetInt(PolicyAccepted) == 1) {
            if (!_leaving) engine().LoadScreen(GameScreen);
            _leaving = true;
            return;
        }
        StatisticJewelry::incrNewbieStat(Step::appPolicyScreen);
        ShowPolicy();
        return;
    }
    float bar = progress();
    // The first frame runs at the start time, where the bar does not move
    // yet: the start is reported once, not for every frame it stays at 0.
    if (bar == 0 && !_startReported) {
        _startReported = true;
        Statistics::Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::LoadingStart);
        StatisticJewelry::incrNewbieStat(Step::appOpen);
    }
    const float factor = engine::Clamp01((engine().time() - _startTime) * loadingSpeed / _fullProgress);
    bar = engine::Lerp(bar, 1, factor);
    if (progressBar) progressBar->SetValueWithoutNotify(bar);
    // Without a bar there is nothing to wait for.
    _ready = !progressBar || bar > ReadyProgress;
    if (_ready) {
        Statistics::Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::LoadingSuccess);
        StatisticJewelry::incrNewbieStat(Step::appLoaded);
    }
}

void Loading::ShowPolicy() {
    SetActive(loadingText, false);
    if (progressBar) progressBar->gameObject().SetActive(false);
    SetActive(policy, true);
    if (playButton) playButton->gameObject().SetActive(true);
}

void Loading::OnPolicyToggle(bool on) {
    if (playButton) playButton->SetInteractable(on);
}

void Loading::OnLink() { engine::OpenInBrowser(engine::Settings::GetString(PrivacyPolicyUrlSetting)); }

void Loading::OnPlay() {
    // A press that slipped past a disabled button still needs the switch on.
    if (toggle && !toggle->isOn()) return;
    Storage::SetInt(PolicyAccepted, 1);
    StatisticJewelry::incrNewbieStat(Step::appPolicyAccept);
    if (!_leaving) engine().LoadScreen(GameScreen);
    _leaving = true;
}
