// The desktop's HTTP(S) client: libcurl's multi interface, advanced without
// blocking each time the engine polls it. Certificates and host names are
// always verified; the CA-file setting only swaps the trusted roots (tests
// trust their own loopback certificate that way).
#pragma once

#include <memory>
#include <string>

#include "platform/http.h"
#include "platform/settings.h"

namespace engine::net {

// A PEM file of trusted certificates used instead of the system's; empty
// keeps the system's.
inline constexpr const char* kHttpCaFileSetting = "http_ca_file";
// Declares the key above (before the settings file is read).
void DeclareHttpSettings();

struct CurlHttpOptions {
    std::string caFile;  // see kHttpCaFileSetting
};

// The options given by settings values (the platform's, before it is installed).
CurlHttpOptions CurlHttpOptionsFrom(const SettingValues& values);

std::unique_ptr<IHttpClient> MakeCurlHttpClient(CurlHttpOptions options = {});

}  // namespace engine::net
