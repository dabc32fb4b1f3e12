// StatisticJewelry: every analytics event name of the game and the senders
// that give the events their shape before handing them to Statistic.
//
// Two shapes:
//   flat     Statistic::SendEvent(group, name): the group is the event name,
//            with one parameter {name: 1}. The "ap_..." names below.
//   nested   the event name is the player's A/B group (UserData::
//            GetABTestGroup), the parameters nested maps whose outer key
//            names the family: {"main": {"cut_start": 7}}.
// L below is the player's current level (UserData::GetLevel).
//
// Saved: each first-time step name, and each name followed by a level 1..10,
// as an int preference set to 1 once reported.
#pragma once

#include <string>

namespace Statistics {
class Statistic;
}

class StatisticJewelry {
public:
    // ---- flat event names ----
    static constexpr const char* GroupMain = "ap_mainGroup";
    static constexpr const char* LoadingStart = "ap_loadingStart";
    static constexpr const char* LoadingSuccess = "ap_loadingSuccessTrue";
    static constexpr const char* LevelStart = "ap_levelStart";
    static constexpr const char* LevelReStart = "ap_levelReStart";
    static constexpr const char* PolishStepStart = "ap_polishStepStart";
    static constexpr const char* FinishStepStart = "ap_finishStepStart";

    static constexpr const char* GroupNewUsers = "ap_newUsersGroup";

    static constexpr const char* GroupGameDeep = "ap_gameDeepGroup";
    static constexpr const char* GameDeep = "ap_gameDeep";  // sent as {GameDeep: level}

    static constexpr const char* GroupRate = "ap_gameRateGroup";
    static constexpr const char* RateSeen = "ap_rateSeen";
    static constexpr const char* RateHigh = "ap_rateHigh";
    static constexpr const char* RateLow = "ap_rateLow";

    static constexpr const char* GroupFails = "ap_FailsGroup";
    static constexpr const char* GemFail = "ap_gemFail";

    static constexpr const char* GroupGeneral = "ap_generalGroup";
    static constexpr const char* GeneralLevelStart = "ap_general_LevelStart";
    static constexpr const char* GeneralLevelRestart = "ap_general_LevelRestart";
    static constexpr const char* GeneralAppClosed = "ap_general_AppClosed";

    static constexpr const char* GroupCutting = "ap_cuttingGroup";
    static constexpr const char* CuttingStarted = "ap_cutting_Started";
    static constexpr const char* CuttingFinished = "ap_cutting_Finished";
    static constexpr const char* CuttingRestart = "ap_cutting_Restart";
    static constexpr const char* CuttingAppClosed = "ap_cutting_AppClosed";

    static constexpr const char* GroupPolish = "ap_polishGroup";
    static constexpr const char* PolishStarted = "ap_polish_Started";
    static constexpr const char* PolishFinished = "ap_polish_Finished";
    static constexpr const char* PolishRestart = "ap_polish_Restart";
    static constexpr const char* PolishAppClosed = "ap_polish_AppClosed";

    static constexpr const char* GroupMelting = "ap_meltingGroup";
    static constexpr const char* MeltingStarted = "ap_melting_Started";
    static constexpr const char* MeltingFinished = "ap_melting_Finished";
    static constexpr const char* MeltingRestart = "ap_melting_Restart";
    static constexpr const char* MeltingAppClosed = "ap_melting_AppClosed";

    static constexpr const char* GroupInsertRing = "ap_insertRingGroup";
    static constexpr const char* InsertRingStarted = "ap_insertRing_Started";
    static constexpr const char* InsertRingFinished = "ap_insertRing_Finished";
    static constexpr const char* InsertRingRestart = "ap_insertRing_Restart";
    static constexpr const char* InsertRingAppClosed = "ap_insertRing_AppClosed";

    static constexpr const char* GroupSessions = "ap_sessionsGroup";
    static constexpr const char* SessionsDayTotal = "ap_sessions_dayTotal";
    static constexpr const char* SessionsLevelsAtSession = "ap_sessions_levels_session_NUMBER";

    // The flat events of one crafting step (GameController::Steps value).
    struct StepEvents {
        const char* group;
        const char* started;
        const char* finished;
        const char* restart;
        const char* appClosed;
    };
    // Sharp (1) cutting, Polish (2) polish, Melting (3) melting, Insert (4)
    // ring insert; nullptr for the other steps, which report neither.
    static const StepEvents* EventsOfStep(int step);

    // ---- nested events: A/B groups, families and names ----
    static constexpr const char* ABGroupControl = "Control";
    static constexpr const char* ABGroupTestLight = "Test_light";
    static constexpr const char* ABGroupTestRough = "Test_rough";
    static constexpr const char* ABGroupTestReward = "Test_reward";

    static constexpr const char* ProgressGroup = "progress";
    static constexpr const char* MainGroup = "main";
    static constexpr const char* NewProgressGroup = "New_progress";
    static constexpr const char* AdsGroup = "Ads";
    // The third letter is the Cyrillic small letter ie (U+0435), not a Latin
    // "e": the reports have always used this key.
    static constexpr const char* ChestGroup = "Ch\u0435st";
    static constexpr const char* SessionGroup = "Session";
    static constexpr const char* UnlockGroup = "Unlock";

    static constexpr const char* MainLevelStart = "level_start";
    static constexpr const char* MainCutStart = "cut_start";
    static constexpr const char* MainCutFinish = "cut_finish";
    static constexpr const char* MainPolishStart = "polish_start";
    static constexpr const char* MainPolishFinish = "polish_finish";
    static constexpr const char* MainMeltStart = "melt_start";
    static constexpr const char* MainMeltFinish = "melt_finish";
    static constexpr const char* MainPourStart = "pour_start";
    static constexpr const char* MainPourFinish = "pour_finish";
    static constexpr const char* MainInsertStart = "insert_start";
    static constexpr const char* MainInsertFinish = "insert_finish";
    static constexpr const char* MainOrderFinish = "order_finish";
    static constexpr const char* MainRewardFinish = "reward_finish";

    static constexpr const char* NewProgressLevelStart = "1_level_start";
    static constexpr const char* NewProgressCutStart = "2_cut_start";
    static constexpr const char* NewProgressCutFinish = "3_cut_finish";
    static constexpr const char* NewProgressPolishStart = "4_polish_start";
    static constexpr const char* NewProgressPolishFinish = "5_polish_finish";
    static constexpr const char* NewProgressMeltStart = "6_melt_start";
    static constexpr const char* NewProgressMeltFinish = "7_melt_finish";
    static constexpr const char* NewProgressPourStart = "8_pour_start";
    static constexpr const char* NewProgressPourFinish = "9_pour_finish";
    static constexpr const char* NewProgressInsertStart = "10_insert_start";
    static constexpr const char* NewProgressInsertFinish = "11_insert_finish";
    static constexpr const char* NewProgressOrderFinish = "12_order_finish";
    static constexpr const char* NewProgressRewardFinish = "13_reward_finish";

    static constexpr const char* AdsRequested = "ads_requested";
    static constexpr const char* AdsShown = "ads_shown";
    static constexpr const char* AdsKeys = "ads_morekeys";
    static constexpr const char* ChestPopupShown = "Chest_popup_shown";
    static constexpr const char* SessionStart = "Session_start";
    static constexpr const char* SessionStartPush = "Session_start_push";
    static constexpr const char* UnlockCuts = "Cuts";
    static constexpr const char* UnlockPolishTools = "Polish_tools";
    static constexpr const char* UnlockDecoration = "Decoration";

    // ---- first-time steps ----
    enum class tutorSteps : int {
        appOpen = 0,
        appLoaded = 1,
        appPolicyScreen = 2,
        appPolicyAccept = 3,
        appGrindStep = 4,
        appPolishStep = 5,
        appFinishStep = 6,
    };
    static constexpr int MaxTrackedLevel = 10;  // per-level first-time steps are kept for levels 1..10

    // The event name of a step, which is also its preference key; nullptr for
    // a value outside the table.
    static const char* StepName(tutorSteps step);

    // ---- senders ----
    // {step name: 1} under "ap_newUsersGroup", once per installation.
    static void incrNewbieStat(tutorSteps tutorStep);
    // {step name: levelId} under "ap_newUsersGroup", once per level 1..10.
    static void incrNewbieStat(tutorSteps tutorStep, int levelId);
    // {"ap_sessions_levels_session_N": levels this run} under
    // "ap_sessionsGroup"; N is the session number up to 3, then "4plus".
    static void SendLevelsAtSession();

    // {"progress": {"progress_load_level_L": L}}, every handler.
    static void ProgressLoadLevel();
    // {"progress": {"progress_level_passed_(L-1)": L-1}}, AppMetrica only.
    static void ProgressFinishLevel();
    // {"Ads": {"rewarded": {name: {"ads_requested"|"ads_shown": level}}}}, AppMetrica only.
    static void AdRequestedRewarded(const std::string& adStatEventName, int level);
    static void AdShownRewarded(const std::string& adStatEventName, int level);
    // {"Ads": {"interstitials": {"ads_requested"|"ads_shown": L}}}, AppMetrica only.
    static void AdRequestedInterstitital();
    static void AdShownInterstitital();
    // {"New_progress": {"Level_<level>": eventName}} (the value is the text).
    static void IncreaseNewProgressStat(const std::string& eventName, int level);
    // {"main": {eventName: L - decrease}}.
    static void MainEvent(const std::string& eventName, int decrease);
    // {"Chеst": {eventName: L}}.
    static void ChestEvent(const std::string& eventName);
    // {"Session": {eventName: L}}.
    static void SessionEvent(const std::string& eventName);
    // {"Session": {"Session_start_push": {customData: L}}}.
    static void SessionPushEvent(const std::string& customData);
    // {"Unlock": {unlockGroup: {"<itemId>": L - decrease}}}.
    static void UnlockEvent(const std::string& unlockGroup, int itemId, int decrease);
};
