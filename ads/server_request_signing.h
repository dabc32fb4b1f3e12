// The signing of server requests: two MD5 signatures over a shared salt, the
// current UTC second and the device id, sent as three headers. The timestamp
// itself is not sent, so the server tries the seconds around its own clock.
//
// The MD5 function is handed in (the platform supplies it), so Sign stays a
// pure calculation and the time is a parameter, not a clock read. Get and
// Post (ads/server_request.cpp) send signed requests with the platform's
// HTTP client, MD5, device id and clock, and the "request_salt" setting.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/routine.h"

namespace AdsModule {

// MD5 of a string's bytes as 32 lower-case hexadecimal digits.
using Md5Hex = std::function<std::string(std::string_view)>;

struct ServerRequestSignature {
    std::string deviceUniqueIdentifier;
    std::string AuthorizationHardware;  // MD5 of salt + timestamp
    std::string AuthorizationUser;      // MD5 of salt + device id + hardware signature

    // The three headers in the order they are sent.
    std::vector<std::pair<std::string, std::string>> Headers() const;
};

struct ServerRequest {
    static constexpr const char* DeviceIdHeader = "deviceUniqueIdentifier";
    static constexpr const char* HardwareHeader = "AuthorizationHardware";
    static constexpr const char* UserHeader = "AuthorizationUser";

    // Whole seconds since 1970-01-01 UTC in decimal; a time within a second
    // gives that second (earlier times round down too).
    static std::string Timestamp(std::chrono::system_clock::time_point utcNow);

    // `salt` is the build's RequestSalt setting.
    static ServerRequestSignature Sign(std::string_view salt, std::string_view deviceUniqueIdentifier,
                                       std::chrono::system_clock::time_point utcNow, const Md5Hex& md5);

    using BodyCallback = std::function<void(const std::string& body)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    // Routines (started by the caller on its component) that send a signed
    // GET, or a signed form POST of `postData` (fields in key order), wait
    // for it without blocking the frame, then call `onError` with the
    // transport failure's text or `onSuccess` with the body; an HTTP error
    // status counts as success and delivers its body. Either callback may be
    // empty. Stopping the routine cancels the request.
    static engine::Routine Get(std::string url, BodyCallback onSuccess, ErrorCallback onError);
    static engine::Routine Post(std::string url, std::map<std::string, std::string> postData,
                                BodyCallback onSuccess, ErrorCallback onError);
};

}  // namespace AdsModule
