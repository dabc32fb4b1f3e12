// TessorService with the desktop's HTTP client against the loopback rotation
// server, over HTTP and HTTPS: what the server saw and each of its faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "ads/ads_settings.h"
#include "ads/tessor_service.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/fakes/test_platform.h"
#include "platform/net/curl_http.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tools/rotation_server/rotation_server.h"

namespace {

using AdsModule::AdBlock;
using rotation_server::Fault;

// Values that would add, end or cut a query parameter if sent unencoded.
constexpr const char* kToken = "to&ken= #1";
// Sent raw, this would reach the server as user_id "dev=ice" plus a stray parameter starting with
// "id", and everything from the # on would be lost as a fragment.
constexpr const char* kDeviceId = "dev=ice&id #2";

// In placement 7 a block of provider 1 sits between two of provider 24, so filtering by provider
// leaves a visible gap in the order numbers.
const char* kBlocks = R"({
  "placements": {
    "7": [
      {"id": 1, "provider_id": 24, "attributes": {"type": "rewarded", "native_template_id": 0, "block_id": "r-7"}},
      {"id": 2, "provider_id": 1, "attributes": {"type": "rewarded", "native_template_id": 0, "block_id": "y-7"}},
      {"id": 3, "provider_id": 24, "attributes": {"type": "rewarded", "native_template_id": 0, "block_id": "r-7b"}}
    ],
    "8": [
      {"id": 4, "provider_id": 24, "attributes": {"type": "interstitial", "native_template_id": 0, "block_id": "i-8"}}
    ]
  },
  "default": []
})";

// A self-signed certificate for 127.0.0.1 made with the openssl tool.
struct Certificate {
    Certificate() {
        folder = std::filesystem::temp_directory_path() /
                 ("ads-cert-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        // The key is left without a passphrase so that it can be loaded unattended. The address is
        // also given as a subjectAltName, which is where TLS clients look when they check an IP
        // address.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
            "/CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            (folder / "key.pem").string() + "' -out '" + (folder / "cert.pem").string() + "' >/dev/null 2>&1";
        // The tool's output is discarded, so the exit status is the only sign of failure. The
        // HTTPS runs alone check it; the HTTP runs pass without openssl.
        made = std::system(command.c_str()) == 0;
    }
    ~Certificate() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    bool made = false;
};

// An empty component, needed because a coroutine has to be started on one.
struct Owner : engine::ComponentOf<Owner> {};

// The parameter picks the transport: true for HTTPS, false for HTTP.
class TessorLoopback : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Logger::ClearRecords();
        rotation_server::Options options;
        options.blocksJson = kBlocks;
        engine::net::CurlHttpOptions http;
        if (GetParam()) {
            ASSERT_TRUE(certificate.made) << "openssl could not make a test certificate";
            options.certFile = (certificate.folder / "cert.pem").string();
            options.keyFile = (certificate.folder / "key.pem").string();
            // A self-signed certificate is its own issuer, so naming it as the CA file lets the
            // client verify the server with checking left on.
            http.caFile = options.certFile;
        }
        std::string error;
        server = rotation_server::RotationServer::Start(options, error);
        ASSERT_TRUE(server) << error;
        engine::Platform::Install(engine::TestPlatform());
        // Has to follow Install, which puts a whole new platform in place and would discard a
        // client set earlier.
        engine::Platform::Current().http = engine::net::MakeCurlHttpClient(http);
        // The address comes from the running server, so this cannot move above Start.
        engine::Settings::Set(AdsModule::AdsSettings::TessorHost, server->BaseUrl());
        engine::Device::SetDeviceUniqueIdentifier(kDeviceId);
        engine::Device::SetAppVersion("1.2 beta");
    }
    void TearDown() override {
        // The engine goes first, so that its coroutines end while the platform they use is still
        // installed.
        engine_.reset();
        engine::Platform::Install(engine::TestPlatform());
        engine::Device::Reset();
        engine::ProcessState::ResetAll();
    }

    // Runs the rotation for `placements`, stepping frames until it calls
    // back (or ten seconds pass); `frames` counts the frames it took.
    std::optional<std::vector<AdBlock>> Rotate(std::vector<int> placements) {
        auto& owner = engine_->CreateObject("Owner").AddComponent<Owner>();
        std::optional<std::vector<AdBlock>> got;
        // `got` stays empty until the callback runs, which keeps a timeout (nullopt) apart from a
        // rotation that finished without blocks (an empty vector).
        owner.StartCoroutine(service.GetAdBlocks(
            std::move(placements), {24}, [&got](std::vector<AdBlock> blocks) { got = std::move(blocks); }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        frames = 0;
        while (!got && std::chrono::steady_clock::now() < deadline) {
            engine_->Step(1.0f / 60.0f);
            ++frames;
            // The engine is told 1/60 s per step, but the socket needs real time, which this pause
            // gives it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }
    static std::vector<std::string> Units(const std::vector<AdBlock>& blocks) {
        std::vector<std::string> out;
        // Joins unit and order, so that "r-7b@2" checks both at once.
        for (const AdBlock& b : blocks) out.push_back(b.AdUnitId + "@" + std::to_string(b.Order));
        return out;
    }
    static int Warnings(const std::string& text) {
        return engine::Logger::Count(engine::LogLevel::Warning, text);
    }

    Certificate certificate;
    std::unique_ptr<rotation_server::RotationServer> server;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    AdsModule::TessorService service{3, kToken};
    int frames = 0;
};

TEST_P(TessorLoopback, ServerSeesEachPlacementWithItsValuesIntact) {
    const auto got = Rotate({7, 8});
    ASSERT_TRUE(got);
    // Order is the position in the reply before filtering: r-7 is 0, the dropped y-7 was 1, r-7b
    // stays 2. It starts again at 0 for placement 8.
    EXPECT_EQ(Units(*got), (std::vector<std::string>{"r-7@0", "r-7b@2", "i-8@0"}));
    EXPECT_EQ(Warnings("Placement: 7, Provider_id: 1"), 1);

    const auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 2u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& params = seen[i].params;
        EXPECT_EQ(seen[i].path, "/api/v1/sdk/rotation");
        // An unencoded & in the token or the device id would add a parameter and push this above
        // five.
        EXPECT_EQ(params.size(), 5u);
        // Checks that the key occurs exactly once, and returns an empty string for an absent one
        // so that the remaining checks still run.
        auto one = [&params](const char* key) {
            EXPECT_EQ(params.count(key), 1u) << key;
            auto it = params.find(key);
            return it == params.end() ? std::string() : it->second;
        };
        EXPECT_EQ(one("token"), kToken);
        EXPECT_EQ(one("user_id"), kDeviceId);
        EXPECT_EQ(one("app_id"), "3");
        EXPECT_EQ(one("version_app"), "1.2 beta");
        EXPECT_EQ(one("placement_id"), i == 0 ? "7" : "8");
        EXPECT_EQ(seen[i].status, 200);
    }
}

TEST_P(TessorLoopback, EachFaultOfTheServer) {
    struct Case {
        Fault fault;
        double seconds;
        std::vector<std::string> units;
        const char* warning;  // logged once per placement
    };
    // Slow and DuplicateIds expect the same units as a healthy server, since waiting loses nothing
    // and a repeated id is dropped in favour of the first. The other faults yield a finished but
    // empty result.
    const Case cases[] = {
        {Fault::Slow, 0.3, {"r-7@0", "r-7b@2", "i-8@0"}, nullptr},
        {Fault::Down, 0, {}, "AdManager Failed to load Placements"},
        {Fault::Http500, 0, {}, "AdManager Received corrupted data from Tessor to placement"},
        {Fault::NotJson, 0, {}, "AdManager Received corrupted data from Tessor to placement"},
        {Fault::DuplicateIds, 0, {"r-7@0", "r-7b@2", "i-8@0"}, "AdManager Duplicate ad unit id from Tessor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rotation_server::FaultName(c.fault));
        engine::Logger::ClearRecords();
        server->SetFault({c.fault, c.seconds});
        const auto got = Rotate({7, 8});
        ASSERT_TRUE(got);
        EXPECT_EQ(Units(*got), c.units);
        if (c.warning) {
            // One warning for each of placements 7 and 8, so a failure on the first does not stop
            // the second from being asked.
            EXPECT_EQ(Warnings(c.warning), 2) << c.warning;
        }
        if (c.fault == Fault::Slow) {
            // With pauses of about 2 ms, a 0.3 s delay leaves room for far more than ten frames. A
            // client that blocked inside Step would get through only a few.
            EXPECT_GT(frames, 10);  // the frames went on while the server waited
        }
    }
    server->SetFault({});
}

// Runs every test above twice, once per transport.
INSTANTIATE_TEST_SUITE_P(Transport, TessorLoopback, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Without this function the two runs would be named by index, 0 and
                             // 1.
                             return info.param ? "Https" : "Http";
                         });

}  // namespace
