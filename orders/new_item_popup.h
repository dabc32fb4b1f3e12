// NewItemPopup: what the new-tool and new-decoration popups share on top of
// PopupBase: the rewarded-video button on the get button, whose answer
// gives the item (or not) and closes the popup a moment later, and a close
// that happens once, whichever button or answer comes first.
//
// Lifetimes: screen.
#pragma once

#include "ads/ads_manager_link.h"
#include "orders/popup_base.h"

class NewItemPopup : public engine::ComponentOf<NewItemPopup, PopupBase> {
public:
    static constexpr float CloseDelay = 0.01f;  // seconds after the ad's answer

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    void OnCloseButtonClick() override { Close(); }

    // ---- state read by tests ----
    bool closed() const { return _closed; }

protected:
    // Gives the item; called only for a granted reward.
    virtual void GiveItem() {}
    // Where the chain goes once this popup is closed.
    virtual void AfterClose() {}
    void Close();

private:
    void OnRewardReceived(bool rewarded);

    AdsModule::RewardedVideoEvents* _rewardedVideoButton = nullptr;  // on getButton's object
    engine::Ref<engine::Component> _rewardedVideoOwner;             // that button, to see it die
    int _rewardSubscription = 0;
    bool _closed = false;
};
