/*
 * Creates one handler per enabled analytics service and fans reports out to them. Awake settles
 * which component is the instance and fills the shared handler list; the static report methods
 * then walk that list through ForEachHandler, with a predicate that selects by type. Start and
 * focus changes lead to ReportVisit, which uses a saved time to space out visit events. When the
 * instance is destroyed the list is emptied, and later reports reach no handler.
 */
#include "analytics/statistic.h"

#include <algorithm>
#include <exception>

#include "analytics/app_metric_handler.h"
#include "analytics/apps_flyer_handler.h"
#include "analytics/facebook_handler.h"
#include "analytics/zor_tracker_handler.h"
#include "platform/prefs.h"
#include "player/storage.h"
#include "player/utils.h"

namespace Statistics {
namespace {

bool Contains(const Statistic::Types& types, StatisticType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Calls `call` on each handler that `wanted` accepts, in list order. A throw
// is logged and swallowed; the next handler is still called. Indexing keeps
// this safe should a handler append to the list while it runs.
template <class Wanted, class Call>
void ForEachHandler(const std::vector<std::unique_ptr<IStatisticHandler>>& handlers, Wanted wanted, Call call) {
    // The size is read again on each pass, so a handler appended during the loop is called in the
    // same round. The reference below points at the handler itself, which stays put if the vector
    // reallocates.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        IStatisticHandler& handler = *handlers[i];
        try {
            if (wanted(handler.GetType())) call(handler);
        } catch (const std::exception& e) {
            engine::LogWarning(std::string("Statistic handler ") + ToString(handler.GetType()) + " failed: " + e.what());
        } catch (...) {
            engine::LogWarning(std::string("Statistic handler ") + ToString(handler.GetType()) + " failed");
        }
    }
}

auto All() {
    return [](StatisticType) { return true; };
}
// The lambda keeps a reference to the caller's list, so it must not outlive that list; the callers
// use it within one statement. An empty list selects no handler here, unlike in AllIfEmpty.
auto Filtered(const Statistic::Types& types) {
    return [&types](StatisticType type) { return Contains(types, type); };
}
// Level and ad reports: an empty filter means every handler.
auto AllIfEmpty(const Statistic::Types& types) {
    return [&types](StatisticType type) { return types.empty() || Contains(types, type); };
}

engine::AnalyticsParams OneEntry(const std::string& eventName) { return {{eventName, 1}}; }

}  // namespace

const char* ToString(StatisticType type) {
    switch (type) {
        case StatisticType::AppMetrica: return "AppMetrica";
        case StatisticType::AppsFlyer: return "AppsFlyer";
        case StatisticType::ZorTracker: return "ZorTracker";
        case StatisticType::Facebook: return "Facebook";
    }
    // Reached only by a value outside the enumeration, such as one cast from an int.
    return "unknown";
}

void Statistic::SendEvent(const std::string& eventName) {
    ForEachHandler(_statisticHandlers, All(), [&](IStatisticHandler& h) {
        // "level" goes to AppsFlyer as "ap_level", while "ap_open_app" stays as it is. Only this
        // overload adds the prefix; the filtered and grouped forms pass their names on unchanged.
        if (h.GetType() == Type::AppsFlyer && !StartsWith(eventName, AppsFlyerPrefix))
            h.ReportEvent(AppsFlyerPrefix + eventName);
        else
            h.ReportEvent(eventName);
    });
}

void Statistic::SendEvent(const std::string& eventName, const Types& types) {
    ForEachHandler(_statisticHandlers, Filtered(types), [&](IStatisticHandler& h) { h.ReportEvent(eventName); });
}

void Statistic::SendEvent(const std::string& eventGroup, const std::string& eventName) {
    SendEvent(eventGroup, OneEntry(eventName));
}

void Statistic::SendEvent(const std::string& eventGroup, const std::string& eventName, const Types& types) {
    SendEvent(eventGroup, OneEntry(eventName), types);
}

void Statistic::SendEvent(const std::string& eventGroup, const engine::AnalyticsParams& eventDict) {
    ForEachHandler(_statisticHandlers, All(), [&](IStatisticHandler& h) { h.ReportEvent(eventGroup, eventDict); });
}

void Statistic::SendEvent(const std::string& eventGroup, const engine::AnalyticsParams& eventDict, const Types& types) {
    ForEachHandler(_statisticHandlers, Filtered(types), [&](IStatisticHandler& h) { h.ReportEvent(eventGroup, eventDict); });
}

void Statistic::NewLevelEvent(int level, const Types& types) {
    ForEachHandler(_statisticHandlers, AllIfEmpty(types), [&](IStatisticHandler& h) { h.NewLevel(level, ""); });
}

void Statistic::AdClickedEvent(int placementId, const std::string& netName, const std::string& netPlacementId,
                               const Types& types) {
    // A click report takes no revenue from its caller, so zero and empty texts fill the places the
    // handler interface requires.
    ForEachHandler(_statisticHandlers, AllIfEmpty(types),
                   [&](IStatisticHandler& h) { h.AdClicked(placementId, netName, netPlacementId, 0.0f, "", ""); });
}

void Statistic::AdWatchedEvent(int placementId, const std::string& netName, const std::string& netPlacementId,
                               float revenue, const std::string& precision, const std::string& jsonParams,
                               const Types& types) {
    ForEachHandler(_statisticHandlers, AllIfEmpty(types), [&](IStatisticHandler& h) {
        h.AdWatched(placementId, netName, netPlacementId, revenue, precision, jsonParams);
    });
}

int Statistic::GetUnixSeconds() { return Utils::GetUnixSeconds(); }

void Statistic::Initialize(const Types& types) {
    // Duplicates are not filtered: a type listed twice would get two handlers and receive each
    // report twice. Awake lists a type at most once.
    for (Type type : types) {
        std::unique_ptr<IStatisticHandler> handler;
        switch (type) {
            case Type::AppMetrica: handler = std::make_unique<AppMetricHandler>(); break;
            case Type::AppsFlyer: handler = std::make_unique<AppsFlyerHandler>(_appsFlyerDevKey, appsFlyerIosAppId); break;
            case Type::ZorTracker: handler = std::make_unique<ZorTrackerHandler>(); break;
            case Type::Facebook: handler = std::make_unique<FacebookHandler>(); break;
        }
        // The switch has no default, so a value outside the enumeration leaves the pointer null
        // and ends up here.
        if (!handler) {
            engine::LogWarning("Statistic network " + std::to_string(static_cast<int>(type)) + " not implemented yet");
            continue;
        }
        // A handler whose start fails is still kept: its SDK may recover, and
        // every later call is guarded anyway.
        try {
            handler->Initialize();
        } catch (const std::exception& e) {
            engine::LogWarning(std::string("Statistic handler ") + ToString(type) + " failed to initialize: " + e.what());
        } catch (...) {
            engine::LogWarning(std::string("Statistic handler ") + ToString(type) + " failed to initialize");
        }
        // Appended only after its start, so a report sent from inside a handler's own Initialize
        // does not reach that handler.
        _statisticHandlers->push_back(std::move(handler));
    }
}

void Statistic::Awake() {
    // A duplicate returns before it touches the shared key or the list. Its later OnDestroy also
    // returns early, since it never became the instance, so the live handlers stay.
    if (_instance && _instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    _instance = this;
    engine().DontDestroyOnLoad(gameObject());
    // Set before Initialize runs, because an AppsFlyer handler is given this key when it is
    // constructed.
    _appsFlyerDevKey = appsFlyerDevKeyAndroid;

    // The order of these checks is the order in which the handlers receive each report.
    Types types;
    if (zorTracker) types.push_back(Type::ZorTracker);
    if (appMetrica) types.push_back(Type::AppMetrica);
    if (facebook) types.push_back(Type::Facebook);
    Initialize(types);
}

void Statistic::Start() {
    // The application gains focus when it starts; the engine reports only
    // later changes of focus, so the first visit is checked here.
    if (_instance.get() == this && engine().focused()) ReportVisit();
}

void Statistic::OnApplicationFocus(bool focused) {
    // Losing focus does nothing, and the instance check keeps a duplicate awaiting destruction
    // from reporting.
    if (focused && _instance.get() == this) ReportVisit();
}

void Statistic::OnDestroy() {
    // The handlers belong to the hub: a hub made later (a new engine in the
    // same process) starts from an empty list instead of doubling every report.
    if (_instance.get() != this) return;
    _statisticHandlers->clear();
    _instance = nullptr;
}

void Statistic::ReportVisit() {
    const int now = GetUnixSeconds();
    if (engine::Prefs().HasKey(VisitEvent)) {
        // Widened before subtracting, since a large negative stored value would overflow int. With
        // 1000 stored, a visit at 2200 gives 1200 and is dropped; one at 2201 gives 1201 and is
        // reported.
        const long long elapsed = static_cast<long long>(now) - Storage::GetInt(VisitEvent);
        // A stored time in the future (the clock was set back) counts as stale.
        if (elapsed >= 0 && elapsed <= VisitIntervalSeconds) return;
    }
    SendEvent(VisitEvent, Types{Type::AppsFlyer});
    // Saved only when a visit is reported, so the interval runs from the last reported visit and
    // not from the last focus. Handler failures do not leave SendEvent, so the time is stored even
    // after one.
    Storage::SetInt(VisitEvent, now);
}

}  // namespace Statistics
