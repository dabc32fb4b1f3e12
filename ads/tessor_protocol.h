// The rotation server's protocol: its address parts, the ad types and the
// server's numbering of ad networks, and the request that asks it for the ad
// blocks of one placement.
#pragma once

#include <string>
#include <string_view>

namespace AdsModule {

struct TessorProtocol {
    static constexpr const char* TessorRotationUrl = "/api/v1/sdk/rotation";

    static constexpr const char* AdTypeInterstitial = "interstitial";
    static constexpr const char* AdTypeRewarded = "rewarded";
    static constexpr const char* AdTypeBanner = "banner";

    static constexpr int TessorProviderYandex = 1;
    static constexpr int TessorProviderMyTarger = 2;
    static constexpr int TessorProviderAdMob = 20;
    static constexpr int TessorProviderFacebook = 23;
    static constexpr int TessorProviderMoPub = 24;  // the only network with a mediator in the game

    // Query parameter names, in the order the request carries them.
    static constexpr const char* TokenParam = "token";
    static constexpr const char* UserIdParam = "user_id";
    static constexpr const char* AppIdParam = "app_id";
    static constexpr const char* VersionAppParam = "version_app";
    static constexpr const char* PlacementIdParam = "placement_id";
};

// The values of one rotation request.
struct RotationQuery {
    std::string token;       // the game's access token on the rotation server
    std::string userId;      // the device's unique identifier
    int appId = 0;           // the game's application id on the rotation server
    std::string versionApp;  // the application's version string
    int placementId = 0;
};

// RFC 3986 percent-encoding: unreserved characters (letters, digits, "-",
// ".", "_", "~") stay, every other byte becomes %XX (upper-case hex).
std::string PercentEncode(std::string_view value);

// host + TessorRotationUrl + "?token=..&user_id=..&app_id=..&version_app=..&placement_id=..".
// `host` is the scheme and host without a trailing slash. Every value is
// percent-encoded, so a token, device id or version holding "&", "=", "#" or
// a space stays one value and cannot add, end or cut off a parameter.
std::string BuildRotationUrl(std::string_view host, const RotationQuery& query);

}  // namespace AdsModule
