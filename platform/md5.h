// MD5 (RFC 1321) of a text, for request signatures: not for secrecy.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The digest of the text's bytes as 32 lowercase hexadecimal digits, two per
// byte in digest order. Empty, with a logged error, when the crypto library
// offers no MD5 (a FIPS-only build).
std::string Md5Hex(std::string_view text);

}  // namespace engine
