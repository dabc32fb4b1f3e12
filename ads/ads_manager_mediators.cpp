#include "ads/ads_manager_mediators.h"

#include "ads/tessor_protocol.h"

namespace AdsModule {

// MoPub (24) is the only network with a mediator. It is not made yet (the
// screens do not carry an ads manager so far); it is switched on here:
//   #include "ads/mopub_mediator.h"
//   if (providerId == TessorProtocol::TessorProviderMoPub) return std::make_unique<MoPubMediator>();
std::unique_ptr<IAdsMediator> MakeDefaultMediator(int providerId) {
    (void)providerId;
    (void)TessorProtocol::TessorProviderMoPub;
    return nullptr;
}

}  // namespace AdsModule
