// The desktop HTTP client with the real libcurl against servers on
// 127.0.0.1: what goes over the wire, TLS verification, failures and
// time-outs, and that the frame loop never waits on the network.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/engine.h"
#include "platform/fakes/test_platform.h"
#include "platform/log.h"
#include "platform/net/curl_http.h"
#include "platform/platform.h"
#include "tests/platform/net/loopback_server.h"

using namespace engine;
using nettest::LoopbackServer;

namespace {

struct CurlFixture : ::testing::Test {
    // Installs a platform whose client is the libcurl one with `options`.
    void UseClient(net::CurlHttpOptions options = {}) {
        Platform platform = TestPlatform();
        platform.http = net::MakeCurlHttpClient(std::move(options));
        Platform::Install(std::move(platform));
    }
    void SetUp() override {
        UseClient();
        Logger::ClearRecords();
    }
    void TearDown() override { Platform::Install(TestPlatform()); }

    // Sends and steps frames until the answer arrives (bounded by a generous
    // wall-clock guard so a broken client fails instead of hanging).
    HttpResult Fetch(HttpRequest request) {
        std::optional<HttpResult> got;
        Http().Send(std::move(request), [&](HttpResult r) { got.emplace(std::move(r)); });
        StepUntil([&] { return got.has_value(); });
        if (!got) return Error{"no answer within the test's guard"};
        return std::move(*got);
    }
    template <class Done>
    int StepUntil(Done done) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < guard) {
            engine.Step(1.0f / 60.0f);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    Engine engine;
};

}  // namespace

TEST_F(CurlFixture, GetAndPostCarryTheirHeadersAndBodyBothWays) {
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    struct Case {
        HttpMethod method;
        std::string target;
        HttpHeaders headers;
        std::string body;
    };
    const std::vector<Case> cases = {
        {HttpMethod::Get, "/echo?token=t&placement_id=3", {{"deviceUniqueIdentifier", "dev-1"}}, ""},
        {HttpMethod::Post, "/echo", {{"Content-Type", kFormContentType}, {"AuthorizationUser", "abc"}},
         FormEncode({{"b", "x y"}, {"a", "1"}})},
        {HttpMethod::Post, "/echo", {{"Content-Type", "application/json"}, {"X-Empty", ""}}, R"({"k":[1,2]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " " + c.body);
        const std::size_t before = server.seen().size();
        HttpResult result = Fetch({c.method, server.Url(c.target), c.headers, c.body, 5.0});
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, "got:" + c.body);
        ASSERT_NE(result->FindHeader("x-reply"), nullptr);
        EXPECT_EQ(*result->FindHeader("x-reply"), "yes");

        const std::vector<nettest::SeenRequest> seen = server.seen();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().method, ToString(c.method));
        EXPECT_EQ(seen.back().target, c.target);
        EXPECT_EQ(seen.back().body, c.body);
        for (const auto& [name, value] : c.headers) EXPECT_EQ(seen.back().Header(name), value) << name;
    }
    EXPECT_EQ(server.seen()[1].body, "a=1&b=x+y");
    EXPECT_EQ(Logger::Count(LogLevel::Warning, "HTTP"), 0);
}

TEST_F(CurlFixture, AnHttpErrorStatusIsAResponseNotAFailure) {
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    HttpResult result = Fetch({HttpMethod::Get, server.Url("/status/418")});
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result->status, 418);
    EXPECT_EQ(result->body, "teapot");
    EXPECT_EQ(Logger::Count(LogLevel::Warning, "HTTP"), 0);
}

TEST_F(CurlFixture, HttpsTrustsOnlyTheConfiguredCertificateAndChecksTheHostName) {
    nettest::TestCertificate certificate;
    ASSERT_TRUE(certificate.made) << "the openssl tool could not make a certificate";
    LoopbackServer server(&certificate);
    ASSERT_TRUE(server.started());

    // The system's roots do not know the test certificate: refused.
    HttpResult untrusted = Fetch({HttpMethod::Get, server.Url("/echo"), {}, "", 5.0});
    ASSERT_FALSE(untrusted.ok());
    EXPECT_EQ(untrusted.error().code, CURLE_PEER_FAILED_VERIFICATION) << untrusted.error().message;

    // Trusted through the setting, as a settings file would give it.
    UseClient(net::CurlHttpOptionsFrom({{net::kHttpCaFileSetting, certificate.certFile.string()}}));
    HttpResult trusted = Fetch({HttpMethod::Get, server.Url("/echo?x=1"), {}, "", 5.0});
    ASSERT_TRUE(trusted.ok()) << trusted.error().message;
    EXPECT_EQ(trusted->status, 200);

    // The same trusted certificate under a name it was not made for: refused.
    HttpResult wrongHost = Fetch({HttpMethod::Get, server.Url("/echo", "localhost"), {}, "", 5.0});
    ASSERT_FALSE(wrongHost.ok());
    EXPECT_EQ(wrongHost.error().code, CURLE_PEER_FAILED_VERIFICATION) << wrongHost.error().message;

    ASSERT_EQ(server.seen().size(), 1u) << "only the verified connection reached the server";
    EXPECT_EQ(server.seen()[0].target, "/echo?x=1");
}

TEST_F(CurlFixture, ARefusedConnectionFailsInALaterFrameAndIsLoggedOnceWithoutTheQuery) {
    int port = 0;
    {
        LoopbackServer closed;  // a port that was just free, now closed again
        ASSERT_TRUE(closed.started());
        port = closed.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/rotation?token=SECRET-TOKEN";
    std::optional<HttpResult> got;
    Http().Send({HttpMethod::Get, url, {}, "", 5.0}, [&](HttpResult r) { got.emplace(std::move(r)); });
    EXPECT_FALSE(got) << "never inside Send";
    StepUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got);
    ASSERT_FALSE(got->ok());
    EXPECT_EQ(got->error().code, CURLE_COULDNT_CONNECT) << got->error().message;
    EXPECT_FALSE(got->error().message.empty());

    const std::string logged = "HTTP GET http://127.0.0.1:" + std::to_string(port) + "/api/rotation failed: ";
    EXPECT_EQ(Logger::Count(LogLevel::Warning, logged), 1);
    for (const LogRecord& record : Logger::Records())
        EXPECT_EQ(record.message.find("SECRET"), std::string::npos) << record.message;
}

TEST_F(CurlFixture, ABadRequestFailsInALaterFrameWithAClearMessage) {
    struct Case {
        HttpRequest request;
        std::string messagePart;
    };
    const std::vector<Case> cases = {
        {{HttpMethod::Get, "http://127.0.0.1:1/", {{"X-Bad", "a\r\nInjected: 1"}}}, "Invalid HTTP header"},
        {{HttpMethod::Get, "ftp://127.0.0.1/file"}, "ftp"},
        {{HttpMethod::Get, "not a url"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.url);
        std::optional<HttpResult> got;
        Http().Send(c.request, [&](HttpResult r) { got.emplace(std::move(r)); });
        EXPECT_FALSE(got);
        StepUntil([&] { return got.has_value(); });
        ASSERT_TRUE(got);
        ASSERT_FALSE(got->ok());
        EXPECT_NE(got->error().message.find(c.messagePart), std::string::npos) << got->error().message;
    }
}

TEST_F(CurlFixture, AServerThatNeverAnswersGivesATimeOut) {
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    HttpResult result = Fetch({HttpMethod::Get, server.Url("/hang"), {}, "", 1.0});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, CURLE_OPERATION_TIMEDOUT) << result.error().message;
    EXPECT_EQ(Logger::Count(LogLevel::Warning, "HTTP GET " + server.Url("/hang") + " failed: "), 1);
}

TEST_F(CurlFixture, FramesGoOnWhileARequestHangsAndItsAnswerArrivesLater) {
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    std::optional<HttpResult> got;
    Http().Send({HttpMethod::Get, server.Url("/hang"), {}, "", 30.0}, [&](HttpResult r) { got.emplace(std::move(r)); });

    // The server holds the answer until released, so however slow the
    // machine, every one of these frames must come back with it pending.
    StepUntil([&] { return !server.seen().empty(); });
    ASSERT_EQ(server.seen().size(), 1u);
    constexpr int kFramesWhileHanging = 50;
    for (int i = 0; i < kFramesWhileHanging; ++i) {
        engine.Step(1.0f / 60.0f);
        ASSERT_FALSE(got) << "frame " << i;
    }
    EXPECT_EQ(Http().pendingCount(), 1);

    server.Release();
    const int frameBefore = engine.frameCount();
    StepUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got);
    ASSERT_TRUE(got->ok()) << got->error().message;
    EXPECT_EQ((*got)->body, "late");
    EXPECT_GT(engine.frameCount(), frameBefore);
}

TEST_F(CurlFixture, ACancelledRequestNeverCallsBack) {
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    bool called = false;
    std::string answer;
    const int id = Http().Send({HttpMethod::Get, server.Url("/hang"), {}, "", 30.0}, [&](HttpResult r) {
        called = true;
        answer = r ? "status " + std::to_string(r->status) : r.error().message;
    });
    StepUntil([&] { return !server.seen().empty(); });
    ASSERT_FALSE(called) << "answered before the server saw it: " << answer;
    Http().Cancel(id);
    EXPECT_EQ(Http().pendingCount(), 0);
    server.Release();
    // A fresh request after it shows the server answered and the client moved on.
    HttpResult after = Fetch({HttpMethod::Get, server.Url("/echo"), {}, "", 5.0});
    ASSERT_TRUE(after.ok()) << after.error().message;
    for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(called);
}
