/*
 * Builds the rotation request's address by appending parameters in a fixed order. Values, numbers
 * included, pass through PercentEncode, while names and separators are written as they are.
 */
#include "ads/tessor_protocol.h"

namespace AdsModule {

namespace {

// Compares plain ranges, so the answer does not depend on the locale, as that of std::isalnum can.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendParam(std::string& url, const char* separator, const char* name, std::string_view value) {
    url += separator;
    url += name;
    url += '=';
    url += PercentEncode(value);
}

}  // namespace

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // A plain char may be signed, and a byte such as 0xE9 would then give a negative index
        // into kHex. As unsigned, its high half is 14 and its low half 9, which gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string BuildRotationUrl(std::string_view host, const RotationQuery& query) {
    std::string url(host);
    url += TessorProtocol::TessorRotationUrl;
    AppendParam(url, "?", TessorProtocol::TokenParam, query.token);
    AppendParam(url, "&", TessorProtocol::UserIdParam, query.userId);
    AppendParam(url, "&", TessorProtocol::AppIdParam, std::to_string(query.appId));
    AppendParam(url, "&", TessorProtocol::VersionAppParam, query.versionApp);
    AppendParam(url, "&", TessorProtocol::PlacementIdParam, std::to_string(query.placementId));
    return url;
}

}  // namespace AdsModule
