/*
 * Picks a locked decoration when the popup opens and settles what becomes of it. Init fixes
 * _decorId and the later steps use that same id: GiveItem unlocks it, the lose button reserves it.
 * With -1 the popup can still close, but gives and reserves nothing.
 */
#include "orders/new_decor_popup.h"

#include "analytics/statistic_jewelry.h"
#include "orders/decors_configs.h"
#include "orders/decors_progress_logic.h"
#include "orders/popups_manager.h"
#include "orders/user_decors.h"
#include "player/user_data.h"
#include "ui/localization_manager.h"

void NewDecorPopup::Init() {
    PopupBase::Init();
    // Runs before the decoration is chosen, so the stretch restarts even when none is left.
    DecorsProgressLogic::Instance().IncreaseIndices();
    _decorId = UserDecors::Instance().GetNearestLockedDecor();
    if (_decorId == -1) engine::LogError("NewDecorPopup: no decoration is left to offer");
    if (decorImage && _decorId != -1) {
        decorImage->sprite = DecorsConfigs::GetSprite(_decorId);
        if (decorImage->sprite) decorImage->SetNativeSize();
        decorImage->transform().localScale = DecorsConfigs::GetDropPopupScale(_decorId);
    }
    if (levelText) {
        const std::string word = BaseModule::LocalizationManager::GetLocalizedValue(LevelTextKey);
        levelText->text = std::to_string(UserData::Instance().GetLevel()) + " " + word;
        BaseModule::LocalizationManager::ApplyLocalizedFont(*levelText);
    }
}

void NewDecorPopup::OnGetButtonClick() {
    // The order just finished is one below the current level, hence the - 1.
    StatisticJewelry::AdRequestedRewarded(AdStatName, UserData::Instance().GetLevel() - 1);
}

void NewDecorPopup::GiveItem() {
    if (_decorId == -1) return;
    StatisticJewelry::AdShownRewarded(AdStatName, UserData::Instance().GetLevel() - 1);
    UserData::Instance().OnRewardedVideoWatched();
    UserDecors::Instance().AddUnlockedDecor(_decorId);
    // Reported one above the id: decoration 0 goes out as 1.
    StatisticJewelry::UnlockEvent(UnlockGroup, _decorId + 1, 1);
}

void NewDecorPopup::OnLooseButtonClick() {
    // After an ad's answer the popup is already closed but hides a moment later; a press in that
    // gap must not reserve a decoration just given.
    if (closed()) return;
    if (_decorId != -1) UserDecors::Instance().AddReservedDecor(_decorId);
    Close();
}

void NewDecorPopup::AfterClose() { PopupsManager::FinishChain(engine()); }
