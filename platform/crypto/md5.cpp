/*
 * Turns a text into the 32 lowercase hex digits of its MD5 digest using OpenSSL; on failure it
 * logs an error and returns an empty string.
 */
#include "platform/md5.h"

#include <openssl/evp.h>

#include "platform/log.h"

namespace engine {

std::string Md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    std::size_t size = 0;
    if (!EVP_Q_digest(nullptr, "MD5", nullptr, text.data(), text.size(), digest, &size) || size != 16) {
        LogError("MD5 is not available from OpenSSL");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half comes first, so byte 0x0A gives "0a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

}  // namespace engine
