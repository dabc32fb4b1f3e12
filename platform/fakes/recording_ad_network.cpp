/*
 * Turns the SDK calls other than Update into lines of text that start with the method's name, and
 * keeps readiness as sets of unit ids. Requesting or showing an ad changes no readiness and raises
 * no event; only the setters and the test's own events do that. IsQuestion recognises queries by
 * their recorded text, so its prefixes must change together with the Record calls.
 */
#include "platform/fakes/recording_ad_network.h"

#include <string_view>

namespace engine {
namespace {

std::string Joined(const std::vector<std::string>& ids) {
    std::string text;
    // The comma is added only once there is text: a and b give "a,b", an empty list gives "".
    for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
    return text;
}

bool IsQuestion(std::string_view line) {
    // The space after the other two names ends the method name; IsInitialized is recorded without
    // an argument, so it has none.
    return line.starts_with("IsInitialized") || line.starts_with("HasRewardedVideo ") ||
           line.starts_with("IsInterstitialReady ");
}

const char* ToString(AdBannerPosition position) {
    switch (position) {
        case AdBannerPosition::BottomCenter:
            return "BottomCenter";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

void SetMember(std::set<std::string>& set, const std::string& id, bool member) {
    if (member)
        set.insert(id);
    else
        set.erase(id);
}

}  // namespace

std::vector<std::string> RecordingAdNetwork::actions() const {
    std::vector<std::string> done;
    for (const std::string& line : calls_)
        if (!IsQuestion(line)) done.push_back(line);
    return done;
}

void RecordingAdNetwork::SetRewardedReady(const std::string& adUnitId, bool ready) {
    SetMember(rewardedReady_, adUnitId, ready);
}

void RecordingAdNetwork::SetInterstitialReady(const std::string& adUnitId, bool ready) {
    SetMember(interstitialReady_, adUnitId, ready);
}

void RecordingAdNetwork::FinishInitialize() {
    // Set before the event, so a handler that asks IsInitialized already gets true.
    initialized_ = true;
    events().initialized.Invoke(initUnitId_);
}

bool RecordingAdNetwork::IsInitialized() const {
    Record("IsInitialized");
    return initialized_;
}

void RecordingAdNetwork::Initialize(const AdNetworkConfig& config) {
    Record("Initialize " + config.adUnitId + " " + config.storeAppId);
    // Remembered for FinishInitialize; the SDK does not count as initialised yet. A second call
    // replaces the id.
    initUnitId_ = config.adUnitId;
}

void RecordingAdNetwork::LoadRewardedAdapters(const std::vector<std::string>& adUnitIds) {
    Record("LoadRewardedAdapters " + Joined(adUnitIds));
}

void RecordingAdNetwork::LoadInterstitialAdapters(const std::vector<std::string>& adUnitIds) {
    Record("LoadInterstitialAdapters " + Joined(adUnitIds));
}

void RecordingAdNetwork::LoadBannerAdapters(const std::vector<std::string>& adUnitIds) {
    Record("LoadBannerAdapters " + Joined(adUnitIds));
}

void RecordingAdNetwork::RequestRewardedVideo(const std::string& adUnitId) {
    Record("RequestRewardedVideo " + adUnitId);
}

bool RecordingAdNetwork::HasRewardedVideo(const std::string& adUnitId) const {
    Record("HasRewardedVideo " + adUnitId);
    // A unit that was never marked ready answers false.
    return rewardedReady_.contains(adUnitId);
}

void RecordingAdNetwork::ShowRewardedVideo(const std::string& adUnitId) {
    // Showing does not use up readiness: HasRewardedVideo keeps its answer until SetRewardedReady
    // changes it.
    Record("ShowRewardedVideo " + adUnitId);
}

void RecordingAdNetwork::RequestInterstitial(const std::string& adUnitId) {
    Record("RequestInterstitial " + adUnitId);
}

bool RecordingAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    Record("IsInterstitialReady " + adUnitId);
    return interstitialReady_.contains(adUnitId);
}

void RecordingAdNetwork::ShowInterstitial(const std::string& adUnitId) {
    Record("ShowInterstitial " + adUnitId);
}

void RecordingAdNetwork::RequestBanner(const std::string& adUnitId, AdBannerPosition position, int width,
                                       int height) {
    Record("RequestBanner " + adUnitId + " " + ToString(position) + " " + std::to_string(width) + "x" +
           std::to_string(height));
}

void RecordingAdNetwork::HideBanner(const std::string& adUnitId) { Record("HideBanner " + adUnitId); }

void RecordingAdNetwork::DestroyBanner(const std::string& adUnitId) { Record("DestroyBanner " + adUnitId); }

void RecordingAdNetwork::Update(double) {
    std::vector<std::function<void(AdNetworkEvents&)>> due;
    // Swapped out first, so an event that queues another does not disturb the loop below.
    due.swap(queued_);
    for (auto& raise : due) raise(events());
}

}  // namespace engine
