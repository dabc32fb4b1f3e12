// AdsManager: the one entry point through which the game asks for an ad.
// Callers name a placement; the manager resolves it to a placement id by the
// ads configuration ("Ads/config"), picks the blocks the rotation server
// assigned to it, and asks the mediator of a block's network to show it.
// The outcome comes back as one AdStatus through the caller's callback.
//
// A scene component. The first one created becomes the instance (and is
// registered with AdsManagerLink, which is how the screens reach it); its
// object is kept across screen loads. A later one destroys its object and
// changes nothing.
//
// Lifetimes:
//   scene    AllowedAdsMediatorTypes (filled by the scene builder)
//   run      the configuration, the rotation client, the mediators and the
//            block table: made at creation (the table when the rotation
//            answers) and kept until the manager goes; no refresh
//   process  the instance and the mediator factory (a process reset clears them)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_block.h"
#include "ads/ads_config.h"
#include "ads/ads_manager_link.h"
#include "ads/ads_mediator.h"
#include "ads/tessor_protocol.h"
#include "ads/tessor_service.h"
#include "platform/engine.h"

namespace AdsModule {

class AdsManager : public engine::ComponentOf<AdsManager>, public IAdsManager {
  public:
    // The resource the configuration is read from, and its error text.
    static constexpr const char* ConfigResource = "Ads/config";
    static constexpr const char* ConfigErrorMessage = "Can`t load ad config. Check configuration";

    // Provider ids accepted from the rotation server and given mediators.
    std::vector<int> AllowedAdsMediatorTypes{TessorProtocol::TessorProviderMoPub};

    template <class V>
    void Fields(V& v) {
        v("AllowedAdsMediatorTypes", AllowedAdsMediatorTypes);
    }

    // Makes the mediator of a provider id (nullptr: none). Empty: the game's
    // own (MakeDefaultMediator). Tests put scripted mediators in here.
    using MediatorMaker = std::function<std::unique_ptr<IAdsMediator>(int providerId)>;
    static inline engine::ProcessLocal<MediatorMaker> MediatorFactory;

    AdsManager() = default;
    // Copies the settings only; a copy builds its own state when it wakes.
    AdsManager(const AdsManager& other);
    ~AdsManager() override;

    static AdsManager* Instance() { return _instance.get(); }

    // The loaded configuration; empty when it failed to load.
    const std::optional<AdsConfig>& Config() const { return _config; }
    // The block table keyed by unit id; empty until the rotation answers.
    const std::map<std::string, AdBlock>& AdBlocks() const { return _adBlocks; }
    // The mediator of a provider id, or nullptr.
    IAdsMediator* Mediator(int providerId) const;

    // ---- by placement name (IAdsManager) ----
    // A name missing from the configuration is logged and answered with
    // NoLoadedBlocks, so a caller waiting with a disabled button gets it back.
    void ShowReward(const std::string& placementName, AdCallback callback) override;
    void ShowInterstitial(const std::string& placementName, AdCallback callback) override;
    void ShowBanner(const std::string& placementName, AdCallback callback);
    void CancelReward(const std::string& placementName) override;
    void CancelInterstitial(const std::string& placementName) override;

    // ---- by placement id ----
    void ShowReward(int placementId, AdCallback callback);
    void ShowInterstitial(int placementId, AdCallback callback);
    void ShowBanner(int placementId, AdCallback callback);
    void CancelReward(int placementId);
    void CancelInterstitial(int placementId);

    // The id of the placement of that name by the configuration's debug
    // switch; -1 (and a logged error) when there is no configuration or no
    // such placement.
    int GetPlacementId(const std::string& placementName) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void LoadConfig();
    void CreateMediators();
    void OnAdBlocks(const std::vector<AdBlock>& received);
    // Shows a ready block of the placement and type, or asks every candidate
    // to load and play on load.
    void ShowAd(int placementId, const std::string& adType, const AdCallback& callback);
    bool IsReady(IAdsMediator& mediator, const AdBlock& block) const;
    // Resolves a name for a show; on failure logs `warning` + name + " in config."
    // and answers NoLoadedBlocks.
    std::optional<int> ResolveForShow(const std::string& placementName, const char* warning,
                                      const AdCallback& callback) const;

    std::optional<AdsConfig> _config;
    std::unique_ptr<TessorService> _tessorService;
    std::map<int, std::unique_ptr<IAdsMediator>> _mediators;
    std::map<std::string, AdBlock> _adBlocks;

    static inline engine::ProcessLocal<engine::Ref<AdsManager>> _instance;
};

}  // namespace AdsModule
