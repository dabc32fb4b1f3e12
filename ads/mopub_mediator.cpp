/*
 * Turns the ads manager's calls into SDK requests and the SDK's events into answers. Initilalize
 * stores the blocks, subscribes the handlers and starts the SDK; OnSdkInitialized then requests
 * the rewarded and interstitial units and one banner. A play-on-load entry waits in its own map
 * until the unit loads, then the show method files its callback in the processing map, where
 * Answer looks it up by unit id when an outcome arrives. Each map holds at most one entry per
 * unit, and cancelling drops entries without running their callbacks.
 */
#include "ads/mopub_mediator.h"

#include <nlohmann/json.hpp>

#include "ads/ad_statistic_service.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace AdsModule {
namespace {

constexpr const char* kNotInitialized = "AdManager MoPubMediator NOT INITIALIZED";
constexpr const char* kEventLogPrefix = "AdManager MoPub ";

void SendStat(const char* eventName) {
    AdStatisticService::SendEvent(std::string(MoPubStatEvents::MoPubGroup), std::string(eventName));
}

void ReportWatched(int placementId, const std::string& netName, const std::string& netPlacementId,
                   float revenue, const std::string& precision, const std::string& jsonParams) {
    AdStatisticService::AdWatched(placementId, netName, netPlacementId, revenue, precision, jsonParams);
}

void LogEvent(const char* handlerName) { engine::Log(std::string(kEventLogPrefix) + handlerName); }

// Subscribes `handler` to `event` and gives back how to leave it again.
template <class... Args, class Handler>
std::function<void()> Join(engine::Event<Args...>& event, Handler handler) {
    const int id = event.Subscribe(std::move(handler));
    // The returned closure refers to the event itself, not to a copy, so it may run only while
    // that event still exists.
    return [&event, id] { event.Unsubscribe(id); };
}

}  // namespace

std::string MoPubMediator::AdWatchedJsonParams::ToJson() const {
    // The inner braces form a pair whose first element is a string, which the library reads as an
    // object member: "rewarded" gives {"ad_type":"rewarded"}. Quotes inside the value are escaped
    // by dump().
    return nlohmann::json{{"ad_type", ad_type}}.dump();
}

MoPubMediator::MoPubMediator() : MoPubMediator(engine::AdNetwork()) {}

// Only stores the reference; no event is subscribed and no SDK call is made until Initilalize.
MoPubMediator::MoPubMediator(engine::IAdNetwork& sdk) : sdk_(sdk) {}

// Every handler captures this, so an event raised after destruction would reach a dead object if
// the handlers stayed subscribed.
MoPubMediator::~MoPubMediator() { Unsubscribe(); }

// ---- initialisation ----

void MoPubMediator::Initilalize(const std::map<std::string, AdBlock>& adBlocks, const AdsConfig& config) {
    // Once the SDK is initialised a further call changes nothing: neither the stored blocks nor
    // the handlers are touched.
    if (sdk_.IsInitialized()) return;
    // AdBlock's members are const, so the map is refilled rather than
    // assigned (libc++ assigns the kept nodes' values).
    MoPubAdBlocks.clear();
    MoPubAdBlocks.insert(adBlocks.begin(), adBlocks.end());
    // A second call while the SDK is still initialising must not add a
    // second set of handlers.
    if (unsubscribers_.empty()) Subscribe();
    // The handlers and blocks must be in place first, since OnSdkInitialized needs both and would
    // miss an event raised during this call.
    sdk_.Initialize({config.MopubAdUnitId(), config.mopubItunesAppId});
}

// Stores one leave function per handler. A non-empty unsubscribers_ also serves as the sign that
// Initilalize has run, which Initilalize and WaitsForInitialization both test, so a handler added
// here must go through the same list.
void MoPubMediator::Subscribe() {
    engine::AdNetworkEvents& e = sdk_.events();
    auto& out = unsubscribers_;
    out.push_back(Join(e.initialized, [this](const std::string& m) { OnSdkInitialized(m); }));
    out.push_back(Join(e.interstitialLoaded, [this](const std::string& u) { OnInterstitialLoaded(u); }));
    out.push_back(Join(e.interstitialFailed, [this](const std::string& u, const std::string& code) {
        OnInterstitialFailed(u, code);
    }));
    out.push_back(
        Join(e.interstitialDismissed, [this](const std::string& u) { OnInterstitialDismissed(u); }));
    out.push_back(Join(e.interstitialExpired, [this](const std::string& u) { OnInterstitialExpired(u); }));
    out.push_back(Join(e.interstitialShown, [this](const std::string& u) { OnInterstitialShown(u); }));
    out.push_back(Join(e.interstitialClicked, [this](const std::string& u) { OnInterstitialClicked(u); }));
    out.push_back(Join(e.rewardedLoaded, [this](const std::string& u) { OnRewardedVideoLoaded(u); }));
    out.push_back(Join(e.rewardedFailed,
                       [this](const std::string& u, const std::string& m) { OnRewardedVideoFailed(u, m); }));
    out.push_back(Join(e.rewardedExpired, [this](const std::string& u) { OnRewardedVideoExpired(u); }));
    out.push_back(Join(e.rewardedShown, [this](const std::string& u) { OnRewardedVideoShown(u); }));
    out.push_back(Join(e.rewardedClicked, [this](const std::string& u) { OnRewardedVideoClicked(u); }));
    out.push_back(Join(e.rewardedFailedToPlay, [this](const std::string& u, const std::string& m) {
        OnRewardedVideoFailedToPlay(u, m);
    }));
    out.push_back(
        Join(e.rewardReceived, [this](const std::string& u, const std::string& label, float amount) {
            OnRewardedVideoReceivedReward(u, label, amount);
        }));
    out.push_back(Join(e.rewardedClosed, [this](const std::string& u) { OnRewardedVideoClosed(u); }));
    out.push_back(
        Join(e.leavingApplication, [this](const std::string& u) { OnRewardedVideoLeavingApplication(u); }));
    out.push_back(
        Join(e.impressionTracked, [this](const engine::AdImpression& i) { OnImpressionTracked(i); }));
}

// Clearing the list makes a second call harmless and lets a later Subscribe start from an empty
// list.
void MoPubMediator::Unsubscribe() {
    for (auto& leave : unsubscribers_) leave();
    unsubscribers_.clear();
}

// The pointer leads into MoPubAdBlocks and dies when Initilalize refills the map, so callers use
// it at once or copy the block.
const AdBlock* MoPubMediator::FindBlock(const std::string& adUnitId) const {
    auto it = MoPubAdBlocks.find(adUnitId);
    return it == MoPubAdBlocks.end() ? nullptr : &it->second;
}

bool MoPubMediator::WaitsForInitialization(bool playOnLoad) const {
    // Initialising: a load asked now would fail at once, while the
    // initialisation loads every unit of the blocks, and then it plays.
    return playOnLoad && !unsubscribers_.empty() && !sdk_.IsInitialized();
}

// ---- rewarded ----

bool MoPubMediator::HasReward(const std::string& adUnitId) {
    engine::Log("AdManager MoPub IsHasReward " + adUnitId);
    return sdk_.HasRewardedVideo(adUnitId);
}

// Every rewarded load goes through here, first load and reload alike, so the start event is
// counted once per request sent to the SDK.
void MoPubMediator::RequestReward(const std::string& adUnitId) {
    engine::Log("AdManager MoPub PrefetchReward " + adUnitId);
    SendStat(MoPubStatEvents::RewardLoadingStartEvent);
    sdk_.RequestRewardedVideo(adUnitId);
}

void MoPubMediator::PrefetchReward(const AdBlock& adBlock, bool playOnLoad, AdCallback callback) {
    // The callback is kept only for play on load; a plain prefetch has no outcome to report. The
    // entry is added before the request, so a load reported during the request already finds it.
    if (playOnLoad) AddPlayOnLoad(_rewardsPlayOnload, adBlock, std::move(callback));
    if (!WaitsForInitialization(playOnLoad)) RequestReward(adBlock.AdUnitId);
}

void MoPubMediator::ShowReward(const std::string& adUnitId, AdCallback callback) {
    if (!sdk_.IsInitialized()) {
        engine::Log(kNotInitialized);
        return;
    }
    engine::Log("AdManager MoPubMediator ShowReward " + adUnitId);
    if (_proccesRewardedBlocks.contains(adUnitId)) {
        engine::LogWarning("Reward video with id " + adUnitId + " already in proccessing");
    } else if (const AdBlock* block = FindBlock(adUnitId)) {
        // The entry holds its own copy of the block, so CancelReward can match its placement even
        // after the stored blocks are replaced.
        _proccesRewardedBlocks.emplace(adUnitId, AdHandler{*block, std::move(callback)});
    }
    // Comes after the entry is stored, because an outcome raised during this call must find the
    // callback.
    sdk_.ShowRewardedVideo(adUnitId);
}

// Clears both stages, waiting for a load and waiting for an outcome. The SDK is not told: a load
// under way continues, and its later events find no entry to answer.
void MoPubMediator::CancelReward(int placementId) {
    engine::Log("AdManager MoPubMediator Cancel reward for placementId " + std::to_string(placementId));
    RemovePlacement(_rewardsPlayOnload, placementId);
    RemovePlacement(_proccesRewardedBlocks, placementId);
}

// ---- interstitial ----

bool MoPubMediator::HasInterstitial(const std::string& adUnitId) {
    engine::Log("AdManager MoPubMediator HasInterstitial");
    return sdk_.IsInterstitialReady(adUnitId);
}

void MoPubMediator::RequestInterstitial(const std::string& adUnitId) {
    engine::Log("AdManager MoPub PrefetchInterstitial " + adUnitId);
    SendStat(MoPubStatEvents::InterstitialLoadingStartEvent);
    sdk_.RequestInterstitial(adUnitId);
}

void MoPubMediator::PrefetchInterstitial(const AdBlock& adBlock, bool playOnLoad, AdCallback callback) {
    if (playOnLoad) AddPlayOnLoad(_interstitialPlayOnload, adBlock, std::move(callback));
    // With play on load during initialisation the entry is only parked; the load that
    // OnSdkInitialized starts for the unit raises the event that plays it. The call with
    // playOnLoad false made from there always sends its request.
    if (!WaitsForInitialization(playOnLoad)) RequestInterstitial(adBlock.AdUnitId);
}

void MoPubMediator::ShowInterstitial(const std::string& adUnitId, AdCallback callback) {
    if (!sdk_.IsInitialized()) {
        engine::Log(kNotInitialized);
        return;
    }
    engine::Log("AdManager MoPubMediator ShowInterstitial");
    if (_proccesInterstitialBlocks.contains(adUnitId)) {
        engine::LogWarning("Interstitial video with id " + adUnitId + " already in proccessing");
    } else if (const AdBlock* block = FindBlock(adUnitId)) {
        // Filed by unit id because the SDK's events carry only that id; the block copy supplies
        // the placement for CancelInterstitial.
        _proccesInterstitialBlocks.emplace(adUnitId, AdHandler{*block, std::move(callback)});
    }
    sdk_.ShowInterstitial(adUnitId);
}

void MoPubMediator::CancelInterstitial(int placementId) {
    engine::Log("AdManager MoPubMediator Cancel interstitial for placementId " + std::to_string(placementId));
    RemovePlacement(_proccesInterstitialBlocks, placementId);
    RemovePlacement(_interstitialPlayOnload, placementId);
}

// ---- banner ----

bool MoPubMediator::HasBanner(const std::string&) {
    engine::Log("AdManager MoPubMediator HasBanner");
    // Banners are not preloaded per unit as the other kinds are, so readiness is not asked of the
    // SDK; ShowBanner sends a request each time.
    return true;
}

void MoPubMediator::ShowBanner(const std::string& adUnitId, AdCallback) {
    if (!sdk_.IsInitialized()) {
        engine::Log(kNotInitialized);
        return;
    }
    engine::Log("AdManager MoPubMediator ShowBanner");
    RequestBannerFor(adUnitId);
}

void MoPubMediator::RequestBannerFor(const std::string& adUnitId) {
    // The width is read at each request, so a changed screen size applies from the next banner on.
    // Shared by ShowBanner and the first banner requested at initialisation.
    const int width = screenWidth_ ? screenWidth_() : engine::Screen{}.width;
    sdk_.RequestBanner(adUnitId, engine::AdBannerPosition::BottomCenter, width, BannerHeight);
}

void MoPubMediator::HideBanner(const std::string& adUnitId, bool destroy) {
    engine::Log("AdManager MoPub DestroyBanner");
    // Hiding leaves the unit's banner with the SDK, while destroying asks the SDK to drop it.
    if (destroy)
        sdk_.DestroyBanner(adUnitId);
    else
        sdk_.HideBanner(adUnitId);
}

// ---- outcomes ----

void MoPubMediator::Answer(HandlerMap& processing, const std::string& adUnitId, AdStatus status) {
    // A missing entry is normal: the show was cancelled or already answered. For a rewarded ad,
    // the reward answers Ok and removes the entry, so the close that follows finds nothing and the
    // caller hears one status.
    auto it = processing.find(adUnitId);
    if (it == processing.end()) return;
    // The entry goes before the callback runs, so a callback that asks for
    // another ad at once finds the unit free.
    AdCallback callback = std::move(it->second.callback);
    processing.erase(it);
    if (callback) callback(status);
}

void MoPubMediator::RewardFail(const std::string& adUnitId) {
    engine::Log("AdManager MoPubMediator RewardFail");
    Answer(_proccesRewardedBlocks, adUnitId, AdStatus::Failed);
}

void MoPubMediator::RewardClose(const std::string& adUnitId) {
    engine::Log("AdManager MoPubMediator RewardClose " + adUnitId);
    Answer(_proccesRewardedBlocks, adUnitId, AdStatus::Closed);
}

void MoPubMediator::RewardReceived(const std::string& adUnitId) {
    engine::Log("AdManager MoPubMediator RewardReceived " + adUnitId);
    Answer(_proccesRewardedBlocks, adUnitId, AdStatus::Ok);
}

void MoPubMediator::InterstitialFail(const std::string& adUnitId) {
    Answer(_proccesInterstitialBlocks, adUnitId, AdStatus::Failed);
}

void MoPubMediator::InterstitialOk(const std::string& adUnitId) {
    engine::Log("AdManager MoPubMediator InterstitialOk");
    Answer(_proccesInterstitialBlocks, adUnitId, AdStatus::Ok);
}

// ---- play on load ----

void MoPubMediator::AddPlayOnLoad(HandlerMap& playOnLoad, const AdBlock& adBlock, AdCallback callback) {
    // A unit already waited for keeps its first callback.
    playOnLoad.try_emplace(adBlock.AdUnitId, AdHandler{adBlock, std::move(callback)});
}

// The optional separates two cases that an empty callback alone could not: nullopt means do not
// show, while an engaged optional holding an empty callback still means show the unit.
std::optional<AdCallback> MoPubMediator::TakePlayOnLoad(HandlerMap& playOnLoad, const std::string& adUnitId) {
    auto it = playOnLoad.find(adUnitId);
    // A unit that was not waited for leaves its placement's candidates
    // waiting: dropping them would leave their request unanswered.
    if (it == playOnLoad.end()) return std::nullopt;
    // Must be moved out before RemovePlacement, which erases this entry together with its
    // siblings.
    AdCallback callback = std::move(it->second.callback);
    // The placement id is passed by value, so it stays valid while the entry it was read from is
    // erased.
    RemovePlacement(playOnLoad, it->second.adBlock.PlacementId);
    return callback;
}

// With units a and b waiting for placement 7, a failing erases a and returns because b remains; b
// failing then finds no sibling and answers Failed once. A failed unit that nobody waited for
// changes nothing.
void MoPubMediator::FailPlayOnLoad(HandlerMap& playOnLoad, const std::string& adUnitId) {
    auto it = playOnLoad.find(adUnitId);
    if (it == playOnLoad.end()) return;
    // The id and the callback are taken out before the erase, which destroys the entry holding
    // them.
    const int placementId = it->second.adBlock.PlacementId;
    AdCallback callback = std::move(it->second.callback);
    playOnLoad.erase(it);
    // The request fails only with its last candidate; until then another
    // candidate may still load and play.
    for (const auto& [unit, handler] : playOnLoad)
        if (handler.adBlock.PlacementId == placementId) return;
    if (callback) callback(AdStatus::Failed);
}

// Matches on the placement stored in each entry, not on the key, so one call can remove several
// units. Their callbacks are destroyed without being run.
void MoPubMediator::RemovePlacement(HandlerMap& map, int placementId) {
    std::erase_if(
        map, [placementId](const auto& entry) { return entry.second.adBlock.PlacementId == placementId; });
}

// ---- SDK events ----

void MoPubMediator::OnSdkInitialized(const std::string&) {
    LogEvent("OnSdkInitialized");
    std::vector<AdBlock> rewarded, interstitial, banner;
    for (const auto& [unit, block] : MoPubAdBlocks) {
        // Blocks of another provider are left out, and a type other than the three below lands in
        // no list, so such a unit is never requested here.
        if (block.ProviderId != ProviderId) continue;
        if (block.Type == "rewarded") rewarded.push_back(block);
        if (block.Type == "interstitial") interstitial.push_back(block);
        if (block.Type == "banner") banner.push_back(block);
    }
    auto units = [](const std::vector<AdBlock>& blocks) {
        std::vector<std::string> ids;
        for (const AdBlock& block : blocks) ids.push_back(block.AdUnitId);
        return ids;
    };
    // The adapters are loaded for each kind before the first ad of that kind is requested. An
    // empty list is passed on as well.
    sdk_.LoadRewardedAdapters(units(rewarded));
    sdk_.LoadInterstitialAdapters(units(interstitial));
    sdk_.LoadBannerAdapters(units(banner));
    // Play on load is false here, so these calls send requests without adding entries; entries
    // parked during initialisation stay and are played by the loaded events that follow.
    for (const AdBlock& block : rewarded) PrefetchReward(block, false, {});
    for (const AdBlock& block : interstitial) PrefetchInterstitial(block, false, {});
    // The blocks come from a map ordered by unit id, so the front is the lowest id: with banners
    // "b1" and "b2", "b1" is requested.
    if (!banner.empty()) RequestBannerFor(banner.front().AdUnitId);
}

void MoPubMediator::OnInterstitialLoaded(const std::string& adUnitId) {
    LogEvent("OnInterstitialLoaded");
    SendStat(MoPubStatEvents::InterstitialLoadingFinishEvent);
    // Of waiting units a and b in one placement, if b loads first both entries go and b is shown
    // with its callback. When a loads later it is not waited for, so it just stays ready for a
    // later show.
    if (auto callback = TakePlayOnLoad(_interstitialPlayOnload, adUnitId))
        ShowInterstitial(adUnitId, *callback);
}

void MoPubMediator::OnInterstitialFailed(const std::string& adUnitId, const std::string&) {
    LogEvent("OnInterstitialFailed");
    SendStat(MoPubStatEvents::InterstitialFailEvent);
    // The event does not say whether a load or a show failed, so both maps are tried; each ignores
    // a unit it does not hold. No new request is sent from here.
    InterstitialFail(adUnitId);
    FailPlayOnLoad(_interstitialPlayOnload, adUnitId);
}

void MoPubMediator::OnInterstitialDismissed(const std::string& adUnitId) {
    LogEvent("OnInterstitialDismissed");
    SendStat(MoPubStatEvents::InterstitialCloseEvent);
    // Reloads the unit so that the next show finds an ad ready.
    RequestInterstitial(adUnitId);
    // Failed only when the ad never reported itself shown.
    InterstitialFail(adUnitId);
}

void MoPubMediator::OnInterstitialExpired(const std::string& adUnitId) {
    LogEvent("OnInterstitialExpired");
    // Only replaces the stale ad; waiting entries are left alone, so a show awaiting its outcome
    // is not answered by an expiry.
    RequestInterstitial(adUnitId);
}

void MoPubMediator::OnInterstitialShown(const std::string& adUnitId) {
    LogEvent("OnInterstitialShown");
    SendStat(MoPubStatEvents::InterstitialStartPlayEvent);
    // An interstitial counts as successful once it appears, so the callback runs at that point and
    // does not wait for the dismissal.
    InterstitialOk(adUnitId);
}

void MoPubMediator::OnInterstitialClicked(const std::string&) {
    LogEvent("OnInterstitialClicked");
    SendStat(MoPubStatEvents::InterstitialClickEvent);
}

void MoPubMediator::OnRewardedVideoLoaded(const std::string& adUnitId) {
    LogEvent("OnRewardedVideoLoaded");
    SendStat(MoPubStatEvents::RewardLoadingFinishEvent);
    // ShowReward files the callback again under the processing map, so the eventual reward, close
    // or failure answers the play-on-load request.
    if (auto callback = TakePlayOnLoad(_rewardsPlayOnload, adUnitId)) ShowReward(adUnitId, *callback);
}

void MoPubMediator::OnRewardedVideoFailed(const std::string& adUnitId, const std::string&) {
    LogEvent("OnRewardedVideoFailed");
    SendStat(MoPubStatEvents::RewardFailEvent);
    // Answers a show of this unit, if one is waiting; the next call settles the play-on-load group
    // separately.
    RewardFail(adUnitId);
    FailPlayOnLoad(_rewardsPlayOnload, adUnitId);
}

void MoPubMediator::OnRewardedVideoExpired(const std::string& adUnitId) {
    LogEvent("OnRewardedVideoExpired");
    RequestReward(adUnitId);
}

void MoPubMediator::OnRewardedVideoShown(const std::string&) {
    LogEvent("OnRewardedVideoShown");
    // Unlike an interstitial, being shown answers nobody: a rewarded ad's Ok waits for the reward.
    SendStat(MoPubStatEvents::RewardStartPlayEvent);
}

void MoPubMediator::OnRewardedVideoClicked(const std::string&) {
    LogEvent("OnRewardedVideoClicked");
    SendStat(MoPubStatEvents::RewardClickEvent);
}

void MoPubMediator::OnRewardedVideoFailedToPlay(const std::string& adUnitId, const std::string& errorMsg) {
    engine::Log(std::string(kEventLogPrefix) + "OnRewardedVideoFailedToPlay ADUnit ID " + adUnitId +
                " error " + errorMsg);
    // Load failures and play failures are counted under this same event name.
    SendStat(MoPubStatEvents::RewardFailEvent);
    // The caller is answered before the unit is requested again; a play-on-load entry is not
    // touched, as this ad had already loaded.
    RewardFail(adUnitId);
    RequestReward(adUnitId);
}

void MoPubMediator::OnRewardedVideoReceivedReward(const std::string& adUnitId, const std::string&, float) {
    LogEvent("OnRewardedVideoReceivedReward");
    SendStat(MoPubStatEvents::RewardGetPrizeEvent);
    // Label and amount are not passed on; the caller learns only Ok.
    RewardReceived(adUnitId);
}

void MoPubMediator::OnRewardedVideoClosed(const std::string& adUnitId) {
    LogEvent("OnRewardedVideoClosed");
    SendStat(MoPubStatEvents::RewardCloseEvent);
    // Reaches the caller as Closed only if no reward came first; otherwise the entry is already
    // gone.
    RewardClose(adUnitId);
    RequestReward(adUnitId);
}

void MoPubMediator::OnRewardedVideoLeavingApplication(const std::string&) {
    LogEvent("OnRewardedVideoLeavingApplication");
}

void MoPubMediator::OnImpressionTracked(const engine::AdImpression& impression) {
    LogEvent("OnImpressionTracked");
    const AdBlock* block = FindBlock(impression.adUnitId);
    // A unit outside the stored blocks is still reported, with placement 0 and an empty ad type,
    // so its revenue is not lost.
    const int placementId = block ? block->PlacementId : 0;
    const AdWatchedJsonParams params{block ? block->Type : std::string()};
    // An impression without revenue counts as 0; the value is narrowed from double to float for
    // the report.
    const float revenue = static_cast<float>(impression.publisherRevenue.value_or(0.0));
    ReportWatched(placementId, impression.networkName, impression.networkPlacementId, revenue,
                  impression.precision, params.ToJson());
}

}  // namespace AdsModule
