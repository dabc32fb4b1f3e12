/*
 * Offers a closed polishing tool and, on a granted reward, opens it and makes it current. Init
 * sets _toolId, which giving and reserving both depend on. AfterClose then chooses between the
 * decoration popup and the end of the chain.
 */
#include "orders/new_tool_popup.h"

#include "analytics/statistic_jewelry.h"
#include "orders/popups_manager.h"
#include "orders/tools_progress_logic.h"
#include "player/user_data.h"

void NewToolPopup::Init() {
    PopupBase::Init();
    ToolsProgressLogic::Instance().IncreaseIndices();
    // -1 means either that no tool is left or that the machine reference is not set.
    _toolId = PolishMachineLogic ? PolishMachineLogic->GetNearestClosedMachineId() : -1;
    if (_toolId == -1) engine::LogError("NewToolPopup: no tool is left to offer");
    if (toolImage && PolishMachineLogic && _toolId != -1) {
        toolImage->sprite = PolishMachineLogic->GetToolSprite(_toolId);
        if (toolImage->sprite) toolImage->SetNativeSize();
    }
}

void NewToolPopup::OnGetButtonClick() {
    // The rewarded-video button on the same object plays the ad.
    StatisticJewelry::AdRequestedRewarded(AdStatName, UserData::Instance().GetLevel() - 1);
}

void NewToolPopup::GiveItem() {
    if (_toolId == -1) return;
    StatisticJewelry::AdShownRewarded(AdStatName, UserData::Instance().GetLevel() - 1);
    // The leading :: below names the class; plain PolishMachineLogic would be this popup's member
    // of the same name.
    UserData::Instance().OnRewardedVideoWatched();
    ::PolishMachineLogic::ActiveToolId = _toolId;
    ::PolishMachineLogic::AddMachineIdToUserOpened(_toolId);
    ::PolishMachineLogic::SetUserCurPolishMachineId(_toolId);
    StatisticJewelry::UnlockEvent(UnlockGroup, _toolId + 1, 1);
}

void NewToolPopup::OnLooseButtonClick() {
    // Keeps a press during the closing delay from reserving a tool the player was just given.
    if (closed()) return;
    if (_toolId != -1) ::PolishMachineLogic::AddReservedTool(_toolId);
    Close();
}

void NewToolPopup::AfterClose() {
    // If the decoration popup cannot be shown, the chain still finishes below.
    if (ShowNewDecorPopup && PopupsManager::Show(PopupsManager::PopupType::NewDecor)) return;
    PopupsManager::FinishChain(engine());
}
