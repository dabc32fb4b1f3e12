// UserData: the player's progress record. It keeps no copy of its own: every
// read goes to the preferences store (engine::Prefs()) and every write goes
// straight back, without an explicit flush.
//
// Lifetimes:
//   saved      every key below
//   process    levelsCompletedAtSession (game-screen loads in this process)
//              and UserWatchedRewardedAd; both start at 0/false with every
//              process (engine::ProcessState::ResetAll restores them)
#pragma once

#include <functional>
#include <string>

#include "platform/event.h"
#include "player/singleton_base.h"

class UserData : public SingletonBase<UserData> {
  public:
    // Preference keys.
    static constexpr const char* GemIndex = "cur_gem";
    static constexpr const char* CurrentLevel = "current_level";
    static constexpr const char* Money = "PlayerMoney";
    static constexpr const char* Vibration = "VibroEnabled";  // 1 means vibration is off
    static constexpr const char* CutTutorial = "SwipeToCutTutor";
    static constexpr const char* MeltTutorial = "melt_tutorial";
    static constexpr const char* MoldTutorial = "mold_tutorial";
    static constexpr const char* CurrentSession = "current_session";
    static constexpr const char* ABTestGroup = "ab_test_group";
    static constexpr const char* OrdersWithoutRewardedPref = "order_wo_rewarded_ad";
    static constexpr const char* ProgressLevelPref = "progress_level";

    // A/B groups written by the draw; "undefined" marks a group still to draw.
    static constexpr const char* StonesOnlyGroup = "StonesOnly";
    static constexpr const char* StonesPlusOrdersGroup = "StonesPlusOrders";
    static constexpr const char* UndefinedGroup = "undefined";

    // How many ids the stone catalogue has (StonesConfigs::GetAllIds().size()).
    // The catalogue sets this when it is built into the game; until then the
    // game's ten contours are assumed, as the catalogue itself answers before
    // it is enabled. Wiring, not state: a process reset leaves it alone.
    static std::function<int()> CatalogueIdCount;
    static constexpr int DefaultCatalogueIdCount = 10;

    // Raised with the new coin total by SetMoney, UpdateMoney and the first
    // GetMoney of a fresh install. Process-wide; a process reset drops handlers.
    static engine::ProcessLocal<engine::Event<int>> OnUserMoneyChanged;

    // Coins; an absent value is stored as 0 (through SetMoney) on first read.
    int GetMoney();
    void SetMoney(int value);
    // Adds `value` (may be negative; no clamping at 0) and returns the total.
    int UpdateMoney(int value);

    // Level number from 1; a stored 0 or less is repaired to 1.
    int GetLevel();
    void SetLevel(int value);
    int IncreaseLevel();

    // Index of the next single order's stone. A stored index outside
    // 0 .. (catalogue ids - 2) is repaired to 0, so with n ids it cycles
    // through 0 to n - 2.
    int GetGemIndex();
    int GetGemIndex(int checkIdx);  // checkIdx unless it is -1
    void SetGemIndex(int value);
    void IncreaseGemIndex();

    bool IsVibrationEnabled();
    void SetVibration(bool isEnabled);

    bool IsCutTutorialActive();
    bool IsMeltTutorialActive();
    bool IsMoldTutorialActive();
    void DisableCutTutorial();
    void DisableMeltTutorial();
    void DisableMoldTutorial();

    // Number of the application session from 1; a stored 0 or less reads as 1.
    int GetCurrentSessionNum();
    int IncreateCurrentSessionNum();
    void OnSessionStart();  // once per application start (loading screen)

    static void IncreaseLevelsCompletedAtSession();
    static int GetLevelsCompletedAsSession();

    // The stored group; absent or "undefined" draws one with SetABTestGroup().
    std::string GetABTestGroup();
    // Draws r uniformly from 0 to 99 with engine::Random::Shared(): r < 50 gives
    // "StonesOnly", else "StonesPlusOrders"; stores and returns it.
    std::string SetABTestGroup();

    int OrdersWithoutRewarded();
    void SetOrdersWithoutRewarded(int value);
    void IncreaseOrdersWithoutRewarded();  // stays at INT_MAX once there
    int ProgressLevel();  // default 1
    void SetProgressLevel(int value);
    void IncreaseProgressLevel();  // stays at INT_MAX once there

    bool UserWatchedRewardedAd() const { return userWatchedRewardedAd_; }
    void SetUserWatchedRewardedAd(bool value) { userWatchedRewardedAd_ = value; }
    // Called wherever a rewarded-ad reward is granted.
    void OnRewardedVideoWatched();

  private:
    friend class SingletonBase<UserData>;
    UserData() = default;

    bool userWatchedRewardedAd_ = false;  // process lifetime
    static engine::ProcessLocal<int> levelsCompletedAtSession;  // process lifetime
};
