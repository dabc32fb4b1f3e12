#include "ads/ads_settings.h"

#include "platform/settings.h"

namespace AdsModule {

namespace {
// Declared before main() reads the settings file, like the other features' keys.
const bool declared = (AdsSettings::Declare(), true);
}  // namespace

std::string AdsSettings::Host() { return engine::Settings::GetString(TessorHost); }

std::string AdsSettings::Salt() { return engine::Settings::GetString(RequestSalt); }

void AdsSettings::Declare() {
    (void)declared;
    using engine::Settings;
    Settings::Declare(
        {TessorHost, "", false,
         "Scheme and host of the ad rotation server, no trailing slash; empty turns the ads off"});
    Settings::Declare({RequestSalt, "", true, "Salt of the signed server requests, shared with the server"});
}

}  // namespace AdsModule
