/*
 * Runs the ad's answer and the buttons through one latch, _closed. An answer may give the item and
 * hides the popup after CloseDelay; Close hides it at once. Both paths end in AfterClose, where
 * derived popups continue the chain.
 */
#include "orders/new_item_popup.h"

void NewItemPopup::Awake() {
    if (!getButton) return;
    if (auto* button = getButton->GetComponent<AdsModule::RewardedVideoEvents>()) {
        engine::Ref<NewItemPopup> self(this);
        _rewardedVideoButton = button;
        // The raw button pointer cannot show that the button was destroyed, so OnDestroy tests
        // this Ref before unsubscribing.
        _rewardedVideoOwner = dynamic_cast<engine::Component*>(button);
        _rewardSubscription = button->rewardReceived.Subscribe([self](bool rewarded) {
            if (self) self->OnRewardReceived(rewarded);
        });
    } else {
        engine::LogWarning("NewItemPopup: no rewarded-video button on the get button of " + name());
    }
}

void NewItemPopup::OnDestroy() {
    if (_rewardedVideoButton && _rewardedVideoOwner) _rewardedVideoButton->rewardReceived.Unsubscribe(_rewardSubscription);
    _rewardedVideoButton = nullptr;
}

// Resets the latch, so a popup enabled again can be closed again.
void NewItemPopup::OnEnable() { _closed = false; }

void NewItemPopup::OnRewardReceived(bool rewarded) {
    if (_closed) return;  // an answer after the player turned the item down gives nothing
    if (rewarded) GiveItem();
    // The answer closes the popup either way; an unfinished ad gives nothing.
    _closed = true;
    // The latch is already set, so a button press during the delay cannot run AfterClose twice.
    Invoke([this] {
        HideSelf();
        AfterClose();
    }, CloseDelay);
}

void NewItemPopup::Close() {
    if (_closed) return;
    _closed = true;
    HideSelf();
    AfterClose();
}
