/*
 * Checks how a request signature is built from a salt, a device id and a time. The hash is passed
 * in as a function, so one test puts in a tracer that shows the hashed text, while others use real
 * MD5 to pin digests and to see when they change. The second signature hashes the first one along
 * with the device id, so both depend on the second of the request.
 */
#include "ads/server_request_signing.h"

#include <gtest/gtest.h>

#include "platform/md5.h"

#include <chrono>
#include <string>

namespace {

using AdsModule::ServerRequest;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// Takes milliseconds since the Unix epoch; negative values are times before 1970.
system_clock::time_point At(long long ms) { return system_clock::time_point(milliseconds(ms)); }

// Shows what was hashed, so the fields and their order are visible.
std::string Traced(std::string_view text) { return "md5(" + std::string(text) + ")"; }


TEST(ServerRequestSigning, HashesSaltThenSecondThenSaltDeviceAndHardwareSignature) {
    const auto signature = ServerRequest::Sign("SALT", "dev-1", At(1700000000123), Traced);
    EXPECT_EQ(signature.deviceUniqueIdentifier, "dev-1");
    EXPECT_EQ(signature.AuthorizationHardware, "md5(SALT1700000000)");
    EXPECT_EQ(signature.AuthorizationUser, "md5(SALTdev-1md5(SALT1700000000))");
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"deviceUniqueIdentifier", "dev-1"},
        {"AuthorizationHardware", "md5(SALT1700000000)"},
        {"AuthorizationUser", "md5(SALTdev-1md5(SALT1700000000))"},
    };
    // Compares vectors, so the order of the headers is pinned as well as their content.
    EXPECT_EQ(signature.Headers(), headers);
}

TEST(ServerRequestSigning, RealMd5GivesLowerCaseHexOfTheAsciiText) {
    // Pinned with `printf ... | openssl md5`.
    const auto signature =
        ServerRequest::Sign("Ab3dE5gH7jK9mN1p", "device-42", At(1700000000000), engine::Md5Hex);
    EXPECT_EQ(signature.AuthorizationHardware, "66c4f80aa9ef98ce624e5770df58f58e");
    EXPECT_EQ(signature.AuthorizationUser, "60c34878e4b359e3d248874d1c684164");
}

TEST(ServerRequestSigning, HardwareSignatureChangesOnlyAcrossASecond) {
    struct Case {
        long long firstMs, secondMs;
        bool same;
    };
    const Case cases[] = {
        {1700000000000, 1700000000999, true},  // within one second
        {1700000000500, 1700000000500, true},
        {1700000000999, 1700000001000, false},  // across the boundary by a millisecond
        {1700000000000, 1700000002000, false},
        {-1500, -1001, true},  // before 1970 a second still rounds down
        {-1, 0, false},
    };
    // Salt and device are equal in both calls, so only the second can make a difference. -1500 and
    // -1001 both floor to second -2, while -1 floors to -1 and differs from 0.
    for (const Case& c : cases) {
        const auto a = ServerRequest::Sign("salt", "dev", At(c.firstMs), engine::Md5Hex);
        const auto b = ServerRequest::Sign("salt", "dev", At(c.secondMs), engine::Md5Hex);
        EXPECT_EQ(a.AuthorizationHardware == b.AuthorizationHardware, c.same)
            << c.firstMs << " " << c.secondMs;
        EXPECT_EQ(a.AuthorizationUser == b.AuthorizationUser, c.same) << c.firstMs << " " << c.secondMs;
    }
}

TEST(ServerRequestSigning, TimestampIsWholeSecondsInDecimal) {
    EXPECT_EQ(ServerRequest::Timestamp(At(0)), "0");
    EXPECT_EQ(ServerRequest::Timestamp(At(1700000000999)), "1700000000");
    // Cutting toward zero would give "0" here and merge the last second before 1970 with the first
    // one after it.
    EXPECT_EQ(ServerRequest::Timestamp(At(-1)), "-1");
}

}  // namespace
