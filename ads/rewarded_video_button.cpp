/*
 * Turns a click into a numbered ad request and passes its answer on to the listeners. Awake finds
 * the two components and subscribes the click; OnClick locks the button and hands the manager a
 * callback carrying the request's number. OnAdResult and OnDisable both close the request by
 * clearing _waiting, so once one has done so the other finds nothing open.
 */
#include "ads/rewarded_video_button.h"

namespace AdsModule {

void RewardedVideoButton::Awake() {
    _placementHolder = GetComponent<AdPlacementHolder>();
    if (!_placementHolder) engine::LogWarning("RewardedVideoButton: no AdPlacementHolder on " + name());
    _button = GetComponent<ui::Button>();
    if (!_button) {
        engine::LogWarning("RewardedVideoButton: no Button on " + name());
        return;
    }
    engine::Ref<RewardedVideoButton> self(this);
    _clickSubscription = _button->onClick.Subscribe([self] {
        if (self) self->OnClick();
    });
}

void RewardedVideoButton::OnDestroy() {
    if (_button) _button->onClick.Unsubscribe(_clickSubscription);
}

std::string RewardedVideoButton::PlacementName() const {
    return _placementHolder ? _placementHolder->placementName : std::string();
}

void RewardedVideoButton::SetInteractable(bool interactable) {
    if (_button) _button->SetInteractable(interactable);
}

void RewardedVideoButton::OnClick() {
    IAdsManager* manager = AdsManagerLink::Instance();
    if (!manager) {
        engine::LogError(NoAdsManagerMessage);
        return;
    }
    SetInteractable(false);
    // The callback keeps its own copy of the number. If request 1 is abandoned and a new click
    // opens request 2, _waiting is true again, and only the comparison of 1 with 2 in OnAdResult
    // drops the late answer.
    const int request = ++_request;
    // Set before ShowReward, so that an answer arriving inside that call is still accepted.
    _waiting = true;
    engine::Ref<RewardedVideoButton> self(this);
    manager->ShowReward(PlacementName(), [self, request](AdStatus status) {
        if (self) self->OnAdResult(request, status);
    });
}

void RewardedVideoButton::OnAdResult(int request, AdStatus status) {
    // Only the open request is answered: one abandoned by OnDisable (or
    // already answered) is dropped.
    if (request != _request || !_waiting) return;
    _waiting = false;
    // A listener may destroy this component, so the reference is tested again before the button is
    // unlocked.
    engine::Ref<RewardedVideoButton> self(this);
    if (status == AdStatus::Ok) {
        rewardReceived(true);
        engine::Log("AdManager RewardVideoButton reward received");
    } else {
        engine::Log("AdManager RewardVideoButton reward failed");
        rewardReceived(false);
    }
    if (self) SetInteractable(true);
}

void RewardedVideoButton::OnDisable() {
    IAdsManager* manager = AdsManagerLink::Instance();
    if (!manager) {
        engine::LogError(NoAdsManagerMessage);
    } else {
        manager->CancelReward(PlacementName());
    }
    if (_waiting) {
        _waiting = false;
        SetInteractable(true);
    }
}

}  // namespace AdsModule
