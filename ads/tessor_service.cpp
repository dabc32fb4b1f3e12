/*
 * Runs the rotation requests as coroutines and sorts their outcomes. GetAdBlocks asks placement
 * after placement, treats a failed one as a gap to be reported and skipped, and answers once at
 * the end with what it gathered. GetAdBlock asks for a single placement and hands over the parsed
 * reply as it is, without the checks for allowed networks and duplicates, and it sends no
 * statistics events.
 */
#include "ads/tessor_service.h"

#include <utility>

#include "ads/ad_statistic_service.h"
#include "ads/ads_settings.h"
#include "ads/http_wait.h"
#include "ads/tessor_protocol.h"
#include "platform/device.h"
#include "platform/log.h"

namespace AdsModule {

namespace {

// Used for transport failures and corrupted replies alike, so the statistics do not tell the two
// apart; the log lines do.
void ReportPlacementFailure(int placementId) {
    AdStatisticService::SendEvent(
        AdStatisticEvents::AdsManagerGroup,
        AdStatisticEvents::AdsManagerGroupFailedToLoadPlacementFromTessor + std::to_string(placementId));
}

void LogTransportFailure(int placementId, const engine::Error& error) {
    engine::LogWarning("AdManager Failed to load Placements : " + std::to_string(placementId) +
                       " from Tessor");
    engine::Log("AdManager Rotation request failed: " + error.message);
}

void LogAdsOff() { engine::Log("AdManager No tessor_host setting: ads are off, the rotation is not asked"); }

}  // namespace

TessorService::TessorService(int tessorAppId, std::string tessorToken)
    : _tessorAppId(tessorAppId), _tessorToken(std::move(tessorToken)) {
    engine::Log("AdManager TessorService app id " + std::to_string(_tessorAppId));
}

// Settings and device values are read on each call. GetAdBlock relies on the empty result to
// recognise that the ads are off.
std::string TessorService::RotationUrlFor(int placementId) const {
    const std::string host = AdsSettings::Host();
    if (host.empty()) return {};
    RotationQuery query;
    query.token = _tessorToken;
    query.userId = engine::Device::deviceUniqueIdentifier();
    query.appId = _tessorAppId;
    query.versionApp = engine::Device::appVersion();
    query.placementId = placementId;
    return BuildRotationUrl(host, query);
}

// The lists and the callback are taken by value, so the coroutine owns them while it is suspended.
// The service itself is not kept alive by it: RotationUrlFor reads the members again for each
// later placement, so the service must outlive the routine.
engine::Routine TessorService::GetAdBlocks(std::vector<int> placements,
                                           std::vector<int> allowedAdsMediatorTypes,
                                           BlocksCallback callback) {
    std::vector<AdBlock> blocks;
    if (AdsSettings::Host().empty()) {
        LogAdsOff();
        // Emptying the list instead of returning lets the routine reach its end, so the callback
        // still runs, with no blocks, and the caller is not left waiting.
        placements.clear();
    }
    for (const int placementId : placements) {
        PendingHttp pending({engine::HttpMethod::Get, RotationUrlFor(placementId)});
        co_await pending.Wait();
        const engine::HttpResult result = pending.Take();
        if (!result) {
            LogTransportFailure(placementId, result.error());
            ReportPlacementFailure(placementId);
            continue;
        }
        // An HTTP error status is read like any reply: its body decides.
        const RotationReply reply = ReadRotationReply(placementId, result->body, allowedAdsMediatorTypes);
        LogRotationReply(placementId, reply);
        if (reply.status == RotationReplyStatus::Corrupted) {
            ReportPlacementFailure(placementId);
            continue;
        }
        // One event is sent per refused block, so two refused blocks in a reply send the same
        // event twice. Duplicates appear in the log only.
        for (const RotationBlockOutcome& outcome : reply.walk) {
            if (outcome.verdict == BlockVerdict::NotAllowed)
                AdStatisticService::SendEvent(
                    AdStatisticEvents::AdsManagerGroup,
                    AdStatisticEvents::AdsManagerGroupGetNotAllowedMediationTypeInPlacement +
                        std::to_string(placementId));
        }
        // Unit ids have been compared within one reply only, so the gathered list can still hold
        // the same id from two placements.
        for (const AdBlock& block : reply.blocks) blocks.push_back(block);
    }
    if (callback) callback(std::move(blocks));
}

engine::Routine TessorService::GetAdBlock(int placementId, RotationCallback onSuccess,
                                          ErrorCallback onError) {
    const std::string url = RotationUrlFor(placementId);
    if (url.empty()) {
        LogAdsOff();
        if (onError) onError("no tessor_host setting");
        co_return;
    }
    PendingHttp pending({engine::HttpMethod::Get, url});
    co_await pending.Wait();
    const engine::HttpResult result = pending.Take();
    if (!result) {
        LogTransportFailure(placementId, result.error());
        if (onError) onError(result.error().message);
        co_return;
    }
    TessorRotation rotation;
    std::string parseError;
    // Applies the same test for a usable reply as ReadRotationReply; a change to one belongs in
    // the other too.
    if (!ParseTessorRotation(result->body, rotation, parseError) || rotation.ret != 1) {
        engine::LogWarning("AdManager Received corrupted data from Tessor to placement " +
                           std::to_string(placementId));
        // An empty parseError means the body was a JSON object but its ret was not 1, so the
        // reason is built from the number, for example "ret 0".
        if (onError) onError(parseError.empty() ? "ret " + std::to_string(rotation.ret) : parseError);
        co_return;
    }
    if (onSuccess) onSuccess(rotation);
}

}  // namespace AdsModule
