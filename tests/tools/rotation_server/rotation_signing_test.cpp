/*
 * Starts rotation servers and sends them requests over local connections, to check request
 * signatures and TLS. The signing tests read the verdict from the status code: 200 when a request
 * is served, 401 when its signature is refused. The HTTPS fixture makes its key and certificate
 * before the test body runs, because the server takes both as file paths in its options, and the
 * client then trusts that same certificate file.
 */
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ads/server_request_signing.h"
#include "platform/md5.h"
#include "tests/tools/rotation_server/rotation_server_fixture.h"

namespace {

using namespace rotation_server_test;
using AdsModule::ServerRequest;
using std::chrono::system_clock;

constexpr const char* kSalt = "Ab3dE5gH7jK9mN1p";


// Copies the signed name and value pairs into httplib's header map, so a request can carry a
// signature made for any moment.
httplib::Headers SignedAt(system_clock::time_point when, const std::string& device = "dev") {
    httplib::Headers headers;
    for (const auto& [name, value] : ServerRequest::Sign(kSalt, device, when, engine::Md5Hex).Headers())
        headers.emplace(name, value);
    return headers;
}

TEST(RotationServerSigning, AcceptsTheGamesSignatureWithinTheWindowOnly) {
    const auto now = system_clock::now();
    // Starts as a valid signature for "dev"; changing just the device header leaves the time and
    // the signature genuine, so the mismatch alone must cause the 401.
    httplib::Headers tampered = SignedAt(now);
    tampered.find("deviceUniqueIdentifier")->second = "other-device";
    // Same time and device as the accepted case, so the salt is the one difference.
    httplib::Headers wrongSalt;
    for (const auto& [name, value] : ServerRequest::Sign("wrong-salt-00000", "dev", now, engine::Md5Hex).Headers())
        wrongSalt.emplace(name, value);
    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
    };
    const Case cases[] = {
        {"signed now", SignedAt(now), 200},
        {"signed a second ago", SignedAt(now - std::chrono::seconds(1)), 200},
        {"signed a little ahead", SignedAt(now + std::chrono::seconds(5)), 200},
        {"signed an hour ago", SignedAt(now - std::chrono::hours(1)), 401},
        {"unsigned", {}, 401},
        {"device id changed after signing", tampered, 401},
        {"another salt", wrongSalt, 401},
    };
    rotation_server::Options options;
    options.salt = kSalt;
    // With a window of 30 seconds, 1 second old and 5 seconds ahead pass, while 3600 seconds old
    // is far outside. The wide margins keep a slow test run from changing a verdict.
    options.signatureWindowSeconds = 30;
    auto server = StartServer(options);
    auto client = ClientFor(*server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = client->Get(kGoodQuery, c.headers);
        // Stops here when no response came, since the next line dereferences the result.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status) << result->body;
    }
}

TEST(RotationServerSigning, WithoutASaltNoSignatureIsAsked) {
    // No salt is set, so a request without signature headers is served; with a salt the "unsigned"
    // case above gets 401.
    auto server = StartServer();
    const auto result = ClientFor(*server)->Get(kGoodQuery);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

// A self-signed certificate for 127.0.0.1, made by the openssl program.
class RotationServerHttps : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("rotation_https_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            Key() + " -out " + Cert() + " >/dev/null 2>&1";
        // The output of openssl is discarded, so the command is printed instead. A fatal failure
        // in SetUp also keeps the test body from running without a certificate.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Cert() const { return (dir_ / "cert.pem").string(); }
    std::string Key() const { return (dir_ / "key.pem").string(); }

    std::filesystem::path dir_;
};

TEST_F(RotationServerHttps, ServesTheRotationOverTls) {
    rotation_server::Options options;
    options.certFile = Cert();
    options.keyFile = Key();
    auto server = StartServer(options);
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->Https());
    EXPECT_EQ(server->BaseUrl(), "https://127.0.0.1:" + std::to_string(server->Port()));

    httplib::SSLClient client("127.0.0.1", server->Port());
    // A self-signed certificate is its own issuer, so giving it as the CA file lets verification
    // succeed.
    client.set_ca_cert_path(Cert());
    client.enable_server_certificate_verification(true);
    const auto result = client.Get(kGoodQuery);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);

    // A client that does not know the certificate refuses it.
    httplib::SSLClient stranger("127.0.0.1", server->Port());
    stranger.enable_server_certificate_verification(true);
    stranger.set_ca_cert_path("/nonexistent");
    EXPECT_FALSE(stranger.Get(kGoodQuery));

    // Plain HTTP gets no answer.
    httplib::Client plain("127.0.0.1", server->Port());
    // The TLS side may go on waiting for a handshake, so the read is limited to one second.
    plain.set_read_timeout(1, 0);
    const auto plainResult = plain.Get(kGoodQuery);
    // Either no response or a refusal will do; what must not happen is the rotation being served.
    EXPECT_TRUE(!plainResult || plainResult->status != 200);
}

}  // namespace
