#include "player/user_data.h"

#include "platform/prefs.h"
#include "platform/process_state.h"
#include "platform/random.h"
#include "player/saturating.h"

std::function<int()> UserData::CatalogueIdCount = [] { return UserData::DefaultCatalogueIdCount; };
// A new process: no handlers, no screen loads yet. The instance, with its
// rewarded-ad flag, is dropped by SingletonBase's own reset.
engine::ProcessLocal<engine::Event<int>> UserData::OnUserMoneyChanged;
engine::ProcessLocal<int> UserData::levelsCompletedAtSession{0};

namespace {

engine::IPreferences& Store() { return engine::Prefs(); }

}  // namespace

int UserData::GetMoney() {
    if (!Store().HasKey(Money)) {
        SetMoney(0);
        return 0;
    }
    return Store().GetInt(Money, 0);
}

void UserData::SetMoney(int value) {
    Store().SetInt(Money, value);
    OnUserMoneyChanged->Invoke(value);
}

int UserData::UpdateMoney(int value) {
    int total = SaturatingAdd(GetMoney(), value);
    SetMoney(total);  // stores and raises OnUserMoneyChanged(total) once
    return total;
}

int UserData::GetLevel() {
    int level = Store().GetInt(CurrentLevel, 0);
    if (level <= 0) {
        SetLevel(1);
        return 1;
    }
    return level;
}

void UserData::SetLevel(int value) { Store().SetInt(CurrentLevel, value); }

int UserData::IncreaseLevel() {
    int level = SaturatingIncrement(GetLevel());
    SetLevel(level);
    return level;
}

int UserData::GetGemIndex() {
    int index = Store().GetInt(GemIndex, 0);
    int ids = CatalogueIdCount ? CatalogueIdCount() : DefaultCatalogueIdCount;
    if (index >= ids - 1 || index < 0) {
        SetGemIndex(0);
        return 0;
    }
    return index;
}

int UserData::GetGemIndex(int checkIdx) { return checkIdx != -1 ? checkIdx : GetGemIndex(); }

void UserData::SetGemIndex(int value) { Store().SetInt(GemIndex, value); }

void UserData::IncreaseGemIndex() { SetGemIndex(SaturatingIncrement(GetGemIndex())); }

bool UserData::IsVibrationEnabled() { return Store().GetInt(Vibration, 0) != 1; }

void UserData::SetVibration(bool isEnabled) { Store().SetInt(Vibration, isEnabled ? 0 : 1); }

bool UserData::IsCutTutorialActive() { return Store().GetInt(CutTutorial, 0) == 0; }
bool UserData::IsMeltTutorialActive() { return Store().GetInt(MeltTutorial, 0) == 0; }
bool UserData::IsMoldTutorialActive() { return Store().GetInt(MoldTutorial, 0) == 0; }
void UserData::DisableCutTutorial() { Store().SetInt(CutTutorial, 1); }
void UserData::DisableMeltTutorial() { Store().SetInt(MeltTutorial, 1); }
void UserData::DisableMoldTutorial() { Store().SetInt(MoldTutorial, 1); }

int UserData::GetCurrentSessionNum() {
    int session = Store().GetInt(CurrentSession, 0);
    if (session <= 0) {
        Store().SetInt(CurrentSession, 1);
        return 1;
    }
    return session;
}

int UserData::IncreateCurrentSessionNum() {
    int session = SaturatingIncrement(GetCurrentSessionNum());
    Store().SetInt(CurrentSession, session);
    return session;
}

void UserData::OnSessionStart() { IncreateCurrentSessionNum(); }

void UserData::IncreaseLevelsCompletedAtSession() { ++levelsCompletedAtSession; }

int UserData::GetLevelsCompletedAsSession() { return levelsCompletedAtSession; }

std::string UserData::GetABTestGroup() {
    std::string group = Store().GetString(ABTestGroup, UndefinedGroup);
    if (group == UndefinedGroup) return SetABTestGroup();
    return group;
}

std::string UserData::SetABTestGroup() {
    int r = engine::Random::Shared().Range(0, 100);
    std::string group = r < 50 ? StonesOnlyGroup : StonesPlusOrdersGroup;
    Store().SetString(ABTestGroup, group);
    return group;
}

int UserData::OrdersWithoutRewarded() { return Store().GetInt(OrdersWithoutRewardedPref, 0); }
void UserData::SetOrdersWithoutRewarded(int value) { Store().SetInt(OrdersWithoutRewardedPref, value); }
void UserData::IncreaseOrdersWithoutRewarded() { SetOrdersWithoutRewarded(SaturatingIncrement(OrdersWithoutRewarded())); }

int UserData::ProgressLevel() { return Store().GetInt(ProgressLevelPref, 1); }
void UserData::SetProgressLevel(int value) { Store().SetInt(ProgressLevelPref, value); }
void UserData::IncreaseProgressLevel() { SetProgressLevel(SaturatingIncrement(ProgressLevel())); }

void UserData::OnRewardedVideoWatched() {
    userWatchedRewardedAd_ = true;
    SetOrdersWithoutRewarded(0);
}
