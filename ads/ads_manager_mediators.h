// The mediators the ads manager makes by default, per provider id.
#pragma once

#include <memory>

#include "ads/ads_mediator.h"

namespace AdsModule {

// The game's mediator for `providerId`, or nullptr when it has none.
std::unique_ptr<IAdsMediator> MakeDefaultMediator(int providerId);

}  // namespace AdsModule
