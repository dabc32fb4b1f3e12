// Checks the signing headers of a request: the hardware signature is the MD5
// of salt + a UTC second near the server's clock (the second itself is not
// sent, so the seconds of a window are tried), the user signature the MD5 of
// salt + device id + hardware signature. Computed here with OpenSSL on its
// own, so a test against this server cross-checks the game's signing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rotation_server {

// nullopt when valid, else what is wrong. `headers` as received (the names
// are compared without regard to case, as HTTP does).
std::optional<std::string> CheckSignature(std::string_view salt,
                                          const std::multimap<std::string, std::string>& headers,
                                          std::int64_t nowSeconds, int windowSeconds);

}  // namespace rotation_server
