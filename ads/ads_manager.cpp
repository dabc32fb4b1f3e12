/*
 * Carries an ad request from a placement to a mediator's show call. Awake claims the instance,
 * loads the configuration, creates the mediators and starts the rotation request, whose answer
 * reaches OnAdBlocks; that fills _adBlocks and initializes the mediators. Show calls by name
 * resolve to an id and then join the calls by id in ShowAd, which reads _adBlocks and either shows
 * a ready block or asks for loads. Before the answer arrives, or when the configuration failed to
 * load, the table is empty and a show request ends in NoLoadedBlocks.
 */
#include "ads/ads_manager.h"

#include "ads/mopub_mediator.h"

#include <algorithm>
#include <utility>

#include "ads/ad_statistic_service.h"
#include "ads/ads_manager_mediators.h"
#include "ads/mopub_mediator.h"
#include "platform/resources.h"

namespace AdsModule {

namespace {

// Calling an empty std::function throws, and callers may pass no callback.
void Answer(const AdCallback& callback, AdStatus status) {
    if (callback) callback(status);
}

}  // namespace

// The unique_ptr members rule out a generated copy constructor. The members not listed here start
// empty, as in a new manager.
AdsManager::AdsManager(const AdsManager& other)
    : engine::ComponentOf<AdsManager>(other),
      IAdsManager(other),
      AllowedAdsMediatorTypes(other.AllowedAdsMediatorTypes) {}

AdsManager::~AdsManager() = default;

// ---- creation ----

void AdsManager::Awake() {
    if (Instance() && Instance() != this) {
        engine().Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<AdsManager>(this);
    // Registered before the configuration is read, so that even after a failed load the screens
    // reach a manager that answers their show requests.
    AdsManagerLink::Register(*this, *this);
    engine().DontDestroyOnLoad(gameObject());

    LoadConfig();
    // Without a configuration there is no rotation client and no mediator, and the block table
    // stays empty for the manager's life.
    if (!_config) return;
    _tessorService = std::make_unique<TessorService>(_config->TessorAppId(), _config->TessorToken());
    CreateMediators();

    std::vector<int> placementIds;
    for (const AdsConfig::AdPlacement& placement : _config->placements)
        placementIds.push_back(placement.GetId());
    // The mediators are made before this starts, because OnAdBlocks looks them up to hand out the
    // blocks.
    StartCoroutine(_tessorService->GetAdBlocks(std::move(placementIds), AllowedAdsMediatorTypes,
                                               [this](std::vector<AdBlock> blocks) { OnAdBlocks(blocks); }));
}

void AdsManager::OnDestroy() {
    // A later manager that destroyed itself in Awake also comes through here; it must not clear
    // the registration of the one still in use.
    if (_instance.get() != this) return;
    AdsManagerLink::Unregister(*this);
    _instance = engine::Ref<AdsManager>();
}

void AdsManager::LoadConfig() {
    engine::Result<std::string> text = engine::Resources::ReadText(ConfigResource);
    // A read error is carried over into the parse result, so both kinds of failure share the one
    // branch below.
    engine::Result<AdsConfig> parsed =
        text ? AdsConfig::Parse(*text) : engine::Result<AdsConfig>(text.error());
    if (!parsed) {
        engine::LogError(ConfigErrorMessage);
        engine::LogError("AdManager " + parsed.error().message);
        return;
    }
    _config = std::move(*parsed);
}

void AdsManager::CreateMediators() {
    const MediatorMaker& factory = MediatorFactory.value();
    for (const int providerId : AllowedAdsMediatorTypes) {
        // An id listed twice in AllowedAdsMediatorTypes gets one mediator.
        if (_mediators.count(providerId)) continue;
        std::unique_ptr<IAdsMediator> mediator =
            factory ? factory(providerId) : MakeDefaultMediator(providerId);
        // A provider without a mediator gets no entry, so Mediator() returns nullptr for it and
        // ShowAd passes over its blocks.
        if (!mediator) continue;
        // Banners span the screen; the manager's object lives for the run.
        if (auto* mopub = dynamic_cast<MoPubMediator*>(mediator.get()))
            mopub->SetScreenWidth([self = engine::Ref<AdsManager>(this)] {
                // The width is looked up when the mediator asks, not fixed at creation; once the
                // manager is gone the default Screen width stands in.
                return self ? self->engine().screen().width : engine::Screen{}.width;
            });
        _mediators.emplace(providerId, std::move(mediator));
    }
}

void AdsManager::OnAdBlocks(const std::vector<AdBlock>& received) {
    AdBlockTable table = MakeAdBlockTable(received);
    if (!table.duplicates.empty()) {
        std::string ids;
        for (const AdBlock& duplicate : table.duplicates) {
            // Two repeats give, for example, "u1 (placement 7), u2 (placement 9)", where the
            // placement is that of the dropped block.
            ids += (ids.empty() ? "" : ", ") + duplicate.AdUnitId + " (placement " +
                   std::to_string(duplicate.PlacementId) + ")";
        }
        engine::LogError("AdManager Ad unit ids given more than once, the first block of each kept: " + ids);
    }
    _adBlocks = std::move(table.blocks);

    // Each network's mediator gets its own blocks, networks in the order they first appear.
    std::vector<int> providers;
    for (const AdBlock& block : received) {
        if (std::find(providers.begin(), providers.end(), block.ProviderId) == providers.end())
            providers.push_back(block.ProviderId);
    }
    // Networks come from the received list but blocks from the table, so a network whose blocks
    // were all dropped as repeats is still initialized, with an empty map.
    for (const int providerId : providers) {
        IAdsMediator* mediator = Mediator(providerId);
        if (!mediator) continue;
        std::map<std::string, AdBlock> own;
        for (const auto& [unitId, block] : _adBlocks) {
            if (block.ProviderId == providerId) own.emplace(unitId, block);
        }
        mediator->Initilalize(own, *_config);
    }
}

IAdsMediator* AdsManager::Mediator(int providerId) const {
    const auto it = _mediators.find(providerId);
    return it == _mediators.end() ? nullptr : it->second.get();
}

// ---- by name ----

int AdsManager::GetPlacementId(const std::string& placementName) const {
    if (!_config) {
        engine::LogError("There is no loaded config");
        return -1;
    }
    const std::optional<int> id = _config->FindPlacementId(placementName);
    if (!id) {
        engine::LogError(placementName + " placement not found in config");
        return -1;
    }
    return *id;
}

// The callback is answered here only on failure. When an id is returned it is still unanswered,
// and the caller passes it on to the show by id.
std::optional<int> AdsManager::ResolveForShow(const std::string& placementName, const char* warning,
                                              const AdCallback& callback) const {
    const int placementId = GetPlacementId(placementName);
    if (placementId != -1) return placementId;
    engine::LogWarning(warning + placementName + " in config.");
    Answer(callback, AdStatus::NoLoadedBlocks);
    return std::nullopt;
}

void AdsManager::ShowReward(const std::string& placementName, AdCallback callback) {
    if (auto id = ResolveForShow(placementName, "Show reward: No ", callback))
        ShowReward(*id, std::move(callback));
}

void AdsManager::ShowInterstitial(const std::string& placementName, AdCallback callback) {
    if (auto id = ResolveForShow(placementName, "Show Interstitial: No ", callback))
        ShowInterstitial(*id, std::move(callback));
}

void AdsManager::ShowBanner(const std::string& placementName, AdCallback callback) {
    if (auto id = ResolveForShow(placementName, "Show banner: No ", callback))
        ShowBanner(*id, std::move(callback));
}

void AdsManager::CancelReward(const std::string& placementName) {
    const int placementId = GetPlacementId(placementName);
    // A cancel carries no callback, so an unknown name ends with the log alone.
    if (placementId == -1) {
        engine::LogWarning("Cancel reward: No " + placementName + " in config.");
        return;
    }
    CancelReward(placementId);
}

void AdsManager::CancelInterstitial(const std::string& placementName) {
    const int placementId = GetPlacementId(placementName);
    if (placementId == -1) {
        engine::LogWarning("Cancel Interstitial: No " + placementName + " in config.");
        return;
    }
    CancelInterstitial(placementId);
}

// ---- by id ----

void AdsManager::ShowReward(int placementId, AdCallback callback) {
    engine::Log("AdManager ShowReward " + std::to_string(placementId));
    ShowAd(placementId, TessorProtocol::AdTypeRewarded, callback);
}

void AdsManager::ShowInterstitial(int placementId, AdCallback callback) {
    engine::Log("AdManager ShowInterstitial " + std::to_string(placementId));
    ShowAd(placementId, TessorProtocol::AdTypeInterstitial, callback);
}

void AdsManager::ShowBanner(int placementId, AdCallback callback) {
    engine::Log("AdManager ShowBanner " + std::to_string(placementId));
    ShowAd(placementId, TessorProtocol::AdTypeBanner, callback);
}

// The manager keeps no record of which mediator took a request, so a cancel goes to all of them.
void AdsManager::CancelReward(int placementId) {
    for (auto& [providerId, mediator] : _mediators) mediator->CancelReward(placementId);
}

void AdsManager::CancelInterstitial(int placementId) {
    for (auto& [providerId, mediator] : _mediators) mediator->CancelInterstitial(placementId);
}

// ---- showing ----

bool AdsManager::IsReady(IAdsMediator& mediator, const AdBlock& block) const {
    if (block.Type == TessorProtocol::AdTypeRewarded) return mediator.HasReward(block.AdUnitId);
    if (block.Type == TessorProtocol::AdTypeInterstitial) return mediator.HasInterstitial(block.AdUnitId);
    if (block.Type == TessorProtocol::AdTypeBanner) return mediator.HasBanner(block.AdUnitId);
    return false;
}

void AdsManager::ShowAd(int placementId, const std::string& adType, const AdCallback& callback) {
    engine::Log("AdManager ShowAd " + adType);
    // Blocks are immutable values, so the candidates are pointers into the table.
    std::vector<const AdBlock*> candidates;
    // The table is walked in unit id order, and the stable sort keeps that order among equal Order
    // values: blocks a (1), b (0) and c (1) are tried as b, a, c.
    for (const auto& [unitId, block] : _adBlocks) {
        if (block.PlacementId == placementId && block.Type == adType) candidates.push_back(&block);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const AdBlock* a, const AdBlock* b) { return a->Order < b->Order; });
    // This is also the outcome of a request made before the rotation has answered.
    if (candidates.empty()) {
        engine::LogWarning("AdManager No Loaded Blocks for " + adType);
        Answer(callback, AdStatus::NoLoadedBlocks);
        return;
    }

    // Takes the first ready block in server order. A block with no mediator or not yet loaded is
    // logged and passed over, so a later ready one is preferred to waiting for an earlier one to
    // load.
    for (const AdBlock* candidate : candidates) {
        const AdBlock& block = *candidate;
        IAdsMediator* mediator = Mediator(block.ProviderId);
        if (!mediator) {
            engine::LogWarning("Mediator with id: " + std::to_string(block.ProviderId) +
                               " not implemented yet!");
            continue;
        }
        if (!IsReady(*mediator, block)) {
            engine::LogWarning("AdManager skip block for " + adType);
            continue;
        }
        if (adType == TessorProtocol::AdTypeRewarded) {
            // Reported before the show call, so the report goes out ahead of anything the mediator
            // does with the callback.
            AdStatisticService::AdClicked(placementId, "", block.AdUnitId);
            mediator->ShowReward(block.AdUnitId, callback);
        } else if (adType == TessorProtocol::AdTypeInterstitial) {
            mediator->ShowInterstitial(block.AdUnitId, callback);
        } else {
            // The three show methods by id pass one of three types, so what remains here is a
            // banner.
            mediator->ShowBanner(block.AdUnitId, callback);
        }
        // One request shows one block; from here on answering the callback is the mediator's task.
        return;
    }

    // None is ready: every candidate loads and the first to load plays (the
    // mediator answers the request once). Banners are not loaded on demand.
    // With no mediator for any candidate nothing could ever answer, so the
    // caller hears NoLoadedBlocks now rather than waiting for good.
    engine::Log("AdManager no ad Block Founded for " + adType + ".");
    bool requested = false;
    for (const AdBlock* candidate : candidates) {
        // Candidates are asked in the same server order as above, each with the same callback.
        const AdBlock& block = *candidate;
        IAdsMediator* mediator = Mediator(block.ProviderId);
        if (!mediator) continue;
        requested = true;
        if (adType == TessorProtocol::AdTypeRewarded)
            mediator->PrefetchReward(block, true, callback);
        else if (adType == TessorProtocol::AdTypeInterstitial)
            mediator->PrefetchInterstitial(block, true, callback);
    }
    if (!requested) Answer(callback, AdStatus::NoLoadedBlocks);
}

}  // namespace AdsModule
