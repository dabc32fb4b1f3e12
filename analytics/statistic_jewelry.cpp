/*
 * Builds the game's analytics events, largely as nested maps, and sends them through Statistic.
 * Nested events use the player's A/B test group as the event name and mostly carry the level as
 * the innermost value; SendNested reaches all handlers, SendNestedToAppMetrica just one. Newbie
 * steps work differently: each is sent once and then marked in Storage. Several methods read the
 * player's level at the moment of the call, so it matters whether they run before or after the
 * level is raised.
 */
#include "analytics/statistic_jewelry.h"

#include "analytics/stat_events.h"
#include "analytics/statistic.h"
#include "platform/prefs.h"
#include "player/storage.h"
#include "player/user_data.h"

using engine::AnalyticsParams;
using Statistics::Statistic;

namespace {

constexpr const char* RewardedKey = "rewarded";
constexpr const char* InterstitialsKey = "interstitials";
constexpr const char* SessionNumberMarker = "NUMBER";
constexpr int LastNumberedSession = 3;  // later sessions share the key "4plus"
constexpr const char* LaterSessions = "4plus";

// "{0}" in `pattern` replaced by `value`.
std::string WithNumber(const char* pattern, int value) {
    std::string text = pattern;
    // The pattern must contain "{0}": without it find returns npos and replace throws. Only the
    // first marker is filled, so 7 turns "progress_load_level_{0}" into "progress_load_level_7".
    text.replace(text.find("{0}"), 3, std::to_string(value));
    return text;
}

int Level() { return UserData::Instance().GetLevel(); }

// A nested event under the player's A/B group, to every handler.
void SendNested(const AnalyticsParams& params) { Statistic::SendEvent(UserData::Instance().GetABTestGroup(), params); }

// The same, to the AppMetrica handler only.
void SendNestedToAppMetrica(const AnalyticsParams& params) {
    Statistic::SendEvent(UserData::Instance().GetABTestGroup(), params, {Statistic::Type::AppMetrica});
}

void SendRewarded(const std::string& adStatEventName, const char* what, int level) {
    // Four maps deep: the ads group, "rewarded", the event name, then `what` with the level.
    // Spelling out AnalyticsParams at each depth makes the inner braces a map.
    SendNestedToAppMetrica(
        {{StatisticJewelry::AdsGroup, AnalyticsParams{{RewardedKey, AnalyticsParams{{adStatEventName, AnalyticsParams{{what, level}}}}}}}});
}

void SendInterstitial(const char* what) {
    // One map shallower than the rewarded form, as there is no event name, and the level is read
    // here instead of coming from the caller.
    SendNestedToAppMetrica({{StatisticJewelry::AdsGroup, AnalyticsParams{{InterstitialsKey, AnalyticsParams{{what, Level()}}}}}});
}

// {family: {name: value}}.
AnalyticsParams Family(const char* family, const std::string& name, engine::AnalyticsValue value) {
    // The value may be a number, a text or another map, which is how the push and unlock events
    // get their third depth.
    return {{family, AnalyticsParams{{name, std::move(value)}}}};
}

// These tables have static storage, so the pointers EventsOfStep returns stay valid for the whole
// run and must not be deleted.
constexpr StatisticJewelry::StepEvents kCutting{StatisticJewelry::GroupCutting, StatisticJewelry::CuttingStarted,
                                                StatisticJewelry::CuttingFinished, StatisticJewelry::CuttingRestart,
                                                StatisticJewelry::CuttingAppClosed};
constexpr StatisticJewelry::StepEvents kPolish{StatisticJewelry::GroupPolish, StatisticJewelry::PolishStarted,
                                               StatisticJewelry::PolishFinished, StatisticJewelry::PolishRestart,
                                               StatisticJewelry::PolishAppClosed};
constexpr StatisticJewelry::StepEvents kMelting{StatisticJewelry::GroupMelting, StatisticJewelry::MeltingStarted,
                                                StatisticJewelry::MeltingFinished, StatisticJewelry::MeltingRestart,
                                                StatisticJewelry::MeltingAppClosed};
constexpr StatisticJewelry::StepEvents kInsertRing{StatisticJewelry::GroupInsertRing,
                                                   StatisticJewelry::InsertRingStarted,
                                                   StatisticJewelry::InsertRingFinished,
                                                   StatisticJewelry::InsertRingRestart,
                                                   StatisticJewelry::InsertRingAppClosed};

}  // namespace

const StatisticJewelry::StepEvents* StatisticJewelry::EventsOfStep(int step) {
    switch (step) {
        case 1: return &kCutting;     // Sharp
        case 2: return &kPolish;      // Polish
        case 3: return &kMelting;     // Melting
        case 4: return &kInsertRing;  // Insert
        // Steps outside 1 to 4 have no events, so callers need to check for null.
        default: return nullptr;
    }
}

// The names double as Storage keys for the sent marks. Changing a text would lose the mark, and
// the step would be reported again for existing players.
const char* StatisticJewelry::StepName(tutorSteps step) {
    switch (step) {
        case tutorSteps::appOpen: return "ap_open_app";
        case tutorSteps::appLoaded: return "ap_loaded_app";
        case tutorSteps::appPolicyScreen: return "ap_policy_screen";
        case tutorSteps::appPolicyAccept: return "ap_policy_accept";
        case tutorSteps::appGrindStep: return "ap_grind_step";
        case tutorSteps::appPolishStep: return "ap_polish_step";
        case tutorSteps::appFinishStep: return "ap_finish_step";
    }
    return nullptr;
}

void StatisticJewelry::incrNewbieStat(tutorSteps tutorStep) {
    const char* name = StepName(tutorStep);
    // Any non-zero mark counts as sent.
    if (!name || Storage::GetInt(name, 0) != 0) return;
    Statistic::SendEvent(GroupNewUsers, std::string(name));
    Storage::SetInt(name, 1);
}

void StatisticJewelry::incrNewbieStat(tutorSteps tutorStep, int levelId) {
    const char* name = StepName(tutorStep);
    // Levels count from 1; only the first ten have keys.
    if (!name || levelId < 1 || levelId > MaxTrackedLevel) return;
    // Level 3 of appGrindStep is marked under "ap_grind_step3" but sent as {"ap_grind_step": 3}.
    // The number keeps this mark apart from the one the overload without a level sets, so neither
    // blocks the other.
    const std::string key = name + std::to_string(levelId);
    if (Storage::GetInt(key, 0) > 0) return;
    Statistic::SendEvent(GroupNewUsers, AnalyticsParams{{name, levelId}});
    Storage::SetInt(key, 1);
}

void StatisticJewelry::SendLevelsAtSession() {
    const int levels = UserData::GetLevelsCompletedAsSession();
    const int session = UserData::Instance().GetCurrentSessionNum();
    std::string key = SessionsLevelsAtSession;
    // Session 2 puts "2" in place of the marker and session 7 puts "4plus"; zero or a negative
    // number is written as it is. The marker has to be present in the key, or replace throws.
    key.replace(key.find(SessionNumberMarker), std::char_traits<char>::length(SessionNumberMarker),
                session <= LastNumberedSession ? std::to_string(session) : LaterSessions);
    Statistic::SendEvent(GroupSessions, AnalyticsParams{{key, levels}});
}

void StatisticJewelry::ProgressLoadLevel() {
    // Read once so that the name and the value agree: level 7 gives {"progress":
    // {"progress_load_level_7": 7}}.
    const int level = Level();
    SendNested(Family(Statistics::StatEvents::ProgressGroup,
                      WithNumber(Statistics::StatEvents::ProgressLoadLevelNumber, level), level));
}

void StatisticJewelry::ProgressFinishLevel() {
    // Counts on the level having been raised already: a player now at 8 has passed 7. Unlike the
    // load event, this one goes to AppMetrica only.
    const int passed = Level() - 1;
    SendNestedToAppMetrica(Family(Statistics::StatEvents::ProgressGroup,
                                  WithNumber(Statistics::StatEvents::ProgressLevelPassedNumber, passed), passed));
}

void StatisticJewelry::AdRequestedRewarded(const std::string& adStatEventName, int level) {
    SendRewarded(adStatEventName, AdsRequested, level);
}

void StatisticJewelry::AdShownRewarded(const std::string& adStatEventName, int level) {
    SendRewarded(adStatEventName, AdsShown, level);
}

void StatisticJewelry::AdRequestedInterstitital() { SendInterstitial(AdsRequested); }

void StatisticJewelry::AdShownInterstitital() { SendInterstitial(AdsShown); }

void StatisticJewelry::IncreaseNewProgressStat(const std::string& eventName, int level) {
    // Here the level forms the key and the event name is the value, the reverse of the other
    // events: level 4 gives "Level_4" with the name as its text.
    SendNested(Family(NewProgressGroup, "Level_" + std::to_string(level), eventName));
}

void StatisticJewelry::MainEvent(const std::string& eventName, int decrease) {
    // `decrease` lets a caller report an earlier level after the player has moved on: at level 8,
    // a decrease of 1 sends 7.
    SendNested(Family(MainGroup, eventName, Level() - decrease));
}

void StatisticJewelry::ChestEvent(const std::string& eventName) { SendNested(Family(ChestGroup, eventName, Level())); }

void StatisticJewelry::SessionEvent(const std::string& eventName) {
    SendNested(Family(SessionGroup, eventName, Level()));
}

void StatisticJewelry::SessionPushEvent(const std::string& customData) {
    // The push's custom data becomes a key of its own with the level beneath it, so different
    // pushes stay distinct under one event.
    SendNested(Family(SessionGroup, SessionStartPush, AnalyticsParams{{customData, Level()}}));
}

void StatisticJewelry::UnlockEvent(const std::string& unlockGroup, int itemId, int decrease) {
    // Map keys are texts, hence the conversion of the id. Item 12 at level 8 with a decrease of 1
    // is sent as {"12": 7} under its unlock group.
    SendNested(Family(UnlockGroup, unlockGroup, AnalyticsParams{{std::to_string(itemId), Level() - decrease}}));
}
