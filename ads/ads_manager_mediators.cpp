#include "ads/ads_manager_mediators.h"

#include "ads/mopub_mediator.h"
#include "ads/tessor_protocol.h"

namespace AdsModule {

// MoPub (24) is the only network with a mediator; it talks to the installed
// platform's ad network SDK.
std::unique_ptr<IAdsMediator> MakeDefaultMediator(int providerId) {
    if (providerId == TessorProtocol::TessorProviderMoPub) return std::make_unique<MoPubMediator>();
    return nullptr;
}

}  // namespace AdsModule
