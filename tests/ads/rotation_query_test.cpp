/*
 * Pins the rotation request's URL from three sides: the encoding of single values, the exact text
 * for plain values, and what a server gets back when values contain query syntax. The last check
 * does not compare URL text. It splits and decodes the URL with the local helpers and compares
 * name and value pairs in order, so an encoding gap shows up as a split, cut or extra parameter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ads/tessor_protocol.h"

namespace {

using AdsModule::BuildRotationUrl;
using AdsModule::PercentEncode;
using AdsModule::RotationQuery;

TEST(PercentEncode, KeepsUnreservedAndEncodesEveryOtherByte) {
    struct Case {
        std::string value, encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c#d", "a%26b%3Dc%23d"},
        {"+/?%", "%2B%2F%3F%25"},
        {"\xC3\xA9", "%C3%A9"},  // UTF-8 bytes one by one, upper-case hex
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.value), c.encoded) << c.value;
}

TEST(RotationUrl, PlainValuesGiveTheServersFormat) {
    const RotationQuery query{"tok123", "device-1", 42, "1.0.3", 7};
    EXPECT_EQ(BuildRotationUrl("https://rotation.example", query),
              "https://rotation.example/api/v1/sdk/"
              "rotation?token=tok123&user_id=device-1&app_id=42&version_app=1.0.3"
              "&placement_id=7");
}

std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign, so a cut-off escape such as "%4" at the end
        // is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits the query the way a server does: "&" between parameters, the first
// "=" between name and value, "#" ends the URL.
std::vector<std::pair<std::string, std::string>> ServerView(const std::string& url) {
    std::string query = url.substr(url.find('?') + 1);
    query = query.substr(0, query.find('#'));
    std::vector<std::pair<std::string, std::string>> params;
    std::size_t start = 0;
    // With <= an empty last part still counts: "a=1&" gives ("a","1") and then ("",""), so a stray
    // separator makes the comparison fail.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        // A part without "=" leaves npos here; the whole part then becomes the name, with an empty
        // value.
        const std::size_t eq = part.find('=');
        params.emplace_back(Decode(part.substr(0, eq)),
                            eq == std::string::npos ? "" : Decode(part.substr(eq + 1)));
        start = end + 1;
    }
    return params;
}

TEST(RotationUrl, ValuesWithQueryCharactersStayOneValueEach) {
    // Unencoded, the first token would add a sixth parameter, and "%41" would arrive as "A" unless
    // its percent sign is itself encoded.
    const RotationQuery cases[] = {
        {"t&placement_id=999", "dev", 1, "1.0", 5},
        {"tok", "id=with=equals", 1, "1.0", 5},
        {"tok", "dev#fragment", 1, "1.0 beta", 5},
        {"a b+c", "%41", 1, "v&v", 5},
        {"", "", 0, "", 0},
    };
    for (const RotationQuery& q : cases) {
        const std::string url = BuildRotationUrl("http://127.0.0.1:8080", q);
        SCOPED_TRACE(url);
        EXPECT_EQ(url.find('#'), std::string::npos);
        EXPECT_EQ(url.find(' '), std::string::npos);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"token", q.token},
            {"user_id", q.userId},
            {"app_id", std::to_string(q.appId)},
            {"version_app", q.versionApp},
            {"placement_id", std::to_string(q.placementId)},
        };
        EXPECT_EQ(ServerView(url), expected);
    }
}

}  // namespace
