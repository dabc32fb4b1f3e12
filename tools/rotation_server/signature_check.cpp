/*
 * Recomputes both signatures from the salt and the received headers and compares the hex text. The
 * hardware signature is settled first, by trying each second of the window; the user signature is
 * then checked against that received value, so it holds only together with it.
 */
#include "tools/rotation_server/signature_check.h"

#include "platform/md5.h"

#include <strings.h>

namespace rotation_server {

namespace {

const std::string* Header(const std::multimap<std::string, std::string>& headers, const char* name) {
    // Scans linearly because the map's own lookup is case-sensitive. The pointer refers into
    // `headers`.
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name) == 0) return &value;
    }
    return nullptr;
}

}  // namespace


std::optional<std::string> CheckSignature(std::string_view salt,
                                          const std::multimap<std::string, std::string>& headers,
                                          std::int64_t nowSeconds, int windowSeconds) {
    const std::string* device = Header(headers, "deviceUniqueIdentifier");
    const std::string* hardware = Header(headers, "AuthorizationHardware");
    const std::string* user = Header(headers, "AuthorizationUser");
    if (!device || !hardware || !user)
        return std::string(
            "missing header deviceUniqueIdentifier, AuthorizationHardware or AuthorizationUser");
    bool timeMatches = false;
    // Stops at the first match. A window of 120 means at most 241 hashes, and a negative one tries
    // none and rejects.
    for (std::int64_t t = nowSeconds - windowSeconds; t <= nowSeconds + windowSeconds && !timeMatches; ++t)
        timeMatches = engine::Md5Hex(std::string(salt) + std::to_string(t)) == *hardware;
    if (!timeMatches) return std::string("AuthorizationHardware matches no second near the server's clock");
    if (engine::Md5Hex(std::string(salt) + *device + *hardware) != *user)
        return std::string("AuthorizationUser is wrong");
    return std::nullopt;
}

}  // namespace rotation_server
