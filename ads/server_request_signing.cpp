/*
 * Computes the signature as a chain of two hashes, the second taking in the first, and pairs the
 * results with their header names.
 */
#include "ads/server_request_signing.h"

namespace AdsModule {

std::vector<std::pair<std::string, std::string>> ServerRequestSignature::Headers() const {
    return {{ServerRequest::DeviceIdHeader, deviceUniqueIdentifier},
            {ServerRequest::HardwareHeader, AuthorizationHardware},
            {ServerRequest::UserHeader, AuthorizationUser}};
}

std::string ServerRequest::Timestamp(std::chrono::system_clock::time_point utcNow) {
    // Rounds towards the past, unlike a duration_cast, which cuts towards zero: 1.9 s gives 1 with
    // both, but -0.5 s gives -1 here and would give 0 there.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(utcNow).time_since_epoch().count();
    return std::to_string(static_cast<std::int64_t>(seconds));
}

ServerRequestSignature ServerRequest::Sign(std::string_view salt, std::string_view deviceUniqueIdentifier,
                                           std::chrono::system_clock::time_point utcNow, const Md5Hex& md5) {
    ServerRequestSignature signature;
    signature.deviceUniqueIdentifier = std::string(deviceUniqueIdentifier);
    // Must be set before the next statement, which hashes this value into the user signature.
    signature.AuthorizationHardware = md5(std::string(salt) + Timestamp(utcNow));
    signature.AuthorizationUser =
        md5(std::string(salt) + std::string(deviceUniqueIdentifier) + signature.AuthorizationHardware);
    return signature;
}

}  // namespace AdsModule
