// GameController, analytics: every report the step machine, the cut step and
// the insert and sell steps send, through the game's event catalogue.
#include "analytics/statistic.h"
#include "analytics/statistic_jewelry.h"
#include "flow/game_controller.h"
#include "player/user_data.h"

using Statistics::Statistic;

namespace {

// The crafting step's own restart or app-closed event; steps without a
// group of their own send none.
void SendStepEvent(GameController::Steps step, bool restart) {
    // The step's numeric value is the lookup key, so renumbering Steps changes which event group
    // is found; a null result means nothing is sent.
    if (const StatisticJewelry::StepEvents* events = StatisticJewelry::EventsOfStep(static_cast<int>(step)))
        Statistic::SendEvent(events->group, restart ? events->restart : events->appClosed);
}

}  // namespace

// Unlike the cut and insert reports, which take the level from their caller, this one reads it
// through GetCurrentLevel() at the moment of the call.
void GameController::ReportLevelStart() {
    Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::LevelStart);
    StatisticJewelry::incrNewbieStat(StatisticJewelry::tutorSteps::appGrindStep, GetCurrentLevel());
    Statistic::SendEvent(StatisticJewelry::GroupGeneral, StatisticJewelry::GeneralLevelStart);
}

void GameController::ReportLoadLevel() { StatisticJewelry::ProgressLoadLevel(); }

void GameController::ReportPolishStart() {
    Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::PolishStepStart);
    StatisticJewelry::incrNewbieStat(StatisticJewelry::tutorSteps::appPolishStep, GetCurrentLevel());
}

// The step event depends on _currentStep, so call this before the step machine moves on; otherwise
// the restart is booked on the wrong step.
void GameController::ReportRestart() {
    Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::LevelReStart);
    Statistic::SendEvent(StatisticJewelry::GroupGeneral, StatisticJewelry::GeneralLevelRestart);
    SendStepEvent(_currentStep, true);
}

// Sends the main restart event alone: neither the general restart nor the step's own event goes
// out, unlike ReportRestart.
void GameController::ReportFailReplay() {
    Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::LevelReStart);
}

void GameController::ReportAppStateChange() {
    Statistic::SendEvent(StatisticJewelry::GroupGeneral, StatisticJewelry::GeneralLevelRestart);
    // False selects the step's appClosed event instead of its restart event.
    SendStepEvent(_currentStep, false);
    StatisticJewelry::SendLevelsAtSession();
}

void GameController::ReportCuttingStarted(int level) {
    Statistic::SendEvent(StatisticJewelry::GroupCutting, StatisticJewelry::CuttingStarted);
    StatisticJewelry::MainEvent(StatisticJewelry::MainCutStart, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressCutStart, level);
}

void GameController::ReportCuttingFinished(int level) {
    Statistic::SendEvent(StatisticJewelry::GroupCutting, StatisticJewelry::CuttingFinished);
    StatisticJewelry::MainEvent(StatisticJewelry::MainCutFinish, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressCutFinish, level);
}

// Both InitInsertStep and InitComplexInsertStep call this, so single and complex orders both count
// as started when the step opens.
void GameController::ReportInsertStarted() {
    Statistic::SendEvent(StatisticJewelry::GroupInsertRing, StatisticJewelry::InsertRingStarted);
}

// The main funnel's insert start is tied to the accepted swipe, not to the opening of the step,
// which ReportInsertStarted covers. A player who opens the step but never swipes therefore appears
// only in the ring group.
void GameController::ReportInsertSwiped(int level) {
    StatisticJewelry::MainEvent(StatisticJewelry::MainInsertStart, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressInsertStart, level);
}

// Sent from OnStoneAndRingConnected, when the stone meets the ring and before the done button is
// shown.
void GameController::ReportInsertFinished() {
    Statistic::SendEvent(StatisticJewelry::GroupInsertRing, StatisticJewelry::InsertRingFinished);
}

// Closes the pair opened by ReportInsertSwiped, in the main and progress statistics; the ring
// group's own finish event is separate.
void GameController::ReportInsertDone(int level) {
    StatisticJewelry::MainEvent(StatisticJewelry::MainInsertFinish, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressInsertFinish, level);
}

void GameController::ReportSellStart() {
    Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::FinishStepStart);
    StatisticJewelry::incrNewbieStat(StatisticJewelry::tutorSteps::appFinishStep, GetCurrentLevel());
}

// OnTakeCashButtonClick calls this before IncreaseLevel(), and its _cashTaken guard keeps a second
// press from reporting again.
void GameController::ReportCashTaken(int level) {
    Statistic::SendEvent(StatisticJewelry::GroupGameDeep, engine::AnalyticsParams{{StatisticJewelry::GameDeep, level}});
    // The explicit type list restricts this event to AppsFlyer, while the one above uses the
    // default targets.
    Statistic::SendEvent("fs_level", engine::AnalyticsParams{{"fs_level", level}}, {Statistic::Type::AppsFlyer});
}
