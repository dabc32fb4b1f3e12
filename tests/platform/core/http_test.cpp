// The HTTP API every client shares: completions in a later frame through the
// engine's poll, cancellation, the table-driven fake, and the URL and form
// helpers.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/fakes/fake_http.h"
#include "platform/fakes/test_platform.h"
#include "platform/http.h"
#include "platform/platform.h"
#include "tests/platform/core/probe.h"

using namespace engine;

namespace {

// A fake client installed in a new test platform, and an engine to poll it.
struct HttpFixture : ::testing::Test {
    HttpFixture() {
        Platform platform = TestPlatform();
        auto client = std::make_unique<FakeHttpClient>();
        fake = client.get();
        platform.http = std::move(client);
        Platform::Install(std::move(platform));
    }
    ~HttpFixture() override { Platform::Install(TestPlatform()); }

    FakeHttpClient* fake = nullptr;
    Engine engine;
};

HttpResponse Ok(std::string body) { return HttpResponse{200, {{"Content-Type", "text/plain"}}, std::move(body)}; }

}  // namespace

TEST_F(HttpFixture, ARequestSentInAFrameIsAnsweredInTheNextOneNeverInsideSend) {
    fake->Answer(HttpMethod::Get, "https://a.test/x", Ok("hello"));
    int sentInFrame = -1, answeredInFrame = -1;
    std::string body;
    testutil::Probe& probe = engine.CreateObject("sender").AddComponent<testutil::Probe>();
    probe.onUpdate = [&](testutil::Probe& self) {
        self.onUpdate = nullptr;
        sentInFrame = engine.frameCount();
        Http().Send({HttpMethod::Get, "https://a.test/x"}, [&](HttpResult r) {
            answeredInFrame = engine.frameCount();
            ASSERT_TRUE(r.ok());
            body = r->body;
        });
        EXPECT_EQ(answeredInFrame, -1) << "never inside Send";
    };
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    ASSERT_GT(sentInFrame, 0);
    EXPECT_EQ(answeredInFrame, sentInFrame + 1);
    EXPECT_EQ(body, "hello");
    EXPECT_EQ(fake->pendingCount(), 0);
}

TEST_F(HttpFixture, TheFakeAnswersFromItsTableAndRecordsEveryRequest) {
    fake->Answer(HttpMethod::Get, "https://a.test/rotation", Ok("any query"));
    fake->Answer(HttpMethod::Get, "https://a.test/rotation?placement_id=2", Ok("placement 2"));
    fake->Answer(HttpMethod::Post, "https://a.test/form", Ok("posted"));
    fake->Fail(HttpMethod::Get, "https://down.test/", "Could not resolve host: down.test");
    struct Case {
        HttpMethod method;
        std::string url;
        std::string body;   // expected body, or
        std::string error;  // expected failure text
    };
    const std::vector<Case> cases = {
        {HttpMethod::Get, "https://a.test/rotation?placement_id=1", "any query", ""},
        {HttpMethod::Get, "https://a.test/rotation?placement_id=2", "placement 2", ""},
        {HttpMethod::Get, "https://a.test/rotation", "any query", ""},
        {HttpMethod::Post, "https://a.test/form", "posted", ""},
        {HttpMethod::Get, "https://a.test/form", "", "No fake answer for GET https://a.test/form"},
        {HttpMethod::Post, "https://a.test/rotation", "", "No fake answer for POST https://a.test/rotation"},
        {HttpMethod::Get, "https://down.test/", "", "Could not resolve host: down.test"},
    };
    std::vector<std::string> got(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        HttpRequest request{cases[i].method, cases[i].url, {{"X-Case", std::to_string(i)}}, "b" + std::to_string(i)};
        Http().Send(request, [&got, i](HttpResult r) { got[i] = r ? "body:" + r->body : "error:" + r.error().message; });
    }
    engine.Step(0.02f);
    ASSERT_EQ(fake->sent().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(got[i], cases[i].error.empty() ? "body:" + cases[i].body : "error:" + cases[i].error);
        EXPECT_EQ(fake->sent()[i].url, cases[i].url);
        EXPECT_EQ(fake->sent()[i].body, "b" + std::to_string(i));
        EXPECT_EQ(fake->sent()[i].headers, (HttpHeaders{{"X-Case", std::to_string(i)}}));
    }
}

TEST_F(HttpFixture, HeldRequestsStayPendingWhileFramesGoOnAndCancelledOnesNeverCallBack) {
    fake->Answer(HttpMethod::Get, "https://a.test/", Ok("x"));
    fake->hold = true;
    int calls = 0;
    const int kept = Http().Send({HttpMethod::Get, "https://a.test/"}, [&](HttpResult) { ++calls; });
    const int dropped = Http().Send({HttpMethod::Get, "https://a.test/"}, [&](HttpResult) { calls += 100; });
    EXPECT_NE(kept, dropped);
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fake->pendingCount(), 2);
    Http().Cancel(dropped);
    Http().Cancel(12345);  // unknown: nothing
    fake->hold = false;
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fake->pendingCount(), 0);
}

TEST_F(HttpFixture, ACallbackMayCancelALaterCompletionOfTheSameFrameOrSendANewRequest) {
    fake->Answer(HttpMethod::Get, "https://a.test/", Ok("x"));
    std::vector<std::string> order;
    int second = 0;
    Http().Send({HttpMethod::Get, "https://a.test/"}, [&](HttpResult) {
        order.push_back("first@" + std::to_string(engine.frameCount()));
        Http().Cancel(second);
        Http().Send({HttpMethod::Get, "https://a.test/"},
                    [&](HttpResult) { order.push_back("third@" + std::to_string(engine.frameCount())); });
    });
    second = Http().Send({HttpMethod::Get, "https://a.test/"}, [&](HttpResult) { order.push_back("second"); });
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"first@1", "third@2"}));
}

TEST_F(HttpFixture, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    fake->Answer(HttpMethod::Get, "https://a.test/", Ok("x"));
    bool later = false;
    Http().Send({HttpMethod::Get, "https://a.test/"}, [](HttpResult) { throw std::runtime_error("boom"); });
    Http().Send({HttpMethod::Get, "https://a.test/"}, [&](HttpResult) { later = true; });
    Logger::ClearRecords();
    engine.Step(0.02f);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "HTTP completion threw: boom"));
    engine.Step(0.02f);
    EXPECT_TRUE(later) << "the completions after the failing one run in the next frame";
}

TEST(Http, WithoutAnInstalledClientEveryRequestFailsInALaterFrame) {
    Platform::Install(TestPlatform());
    Engine engine;
    std::string error;
    Http().Send({HttpMethod::Get, "https://a.test/"}, [&](HttpResult r) {
        ASSERT_FALSE(r.ok());
        error = r.error().message;
    });
    EXPECT_EQ(error, "");
    engine.Step(0.02f);
    EXPECT_EQ(error, "No HTTP client on this platform");
}

TEST(Http, ResponseHeadersAreFoundWhateverTheCaseOfTheirName) {
    HttpResponse response{200, {{"Content-Type", "text/html"}, {"X-Two", "a"}, {"x-two", "b"}}, ""};
    ASSERT_NE(response.FindHeader("content-type"), nullptr);
    EXPECT_EQ(*response.FindHeader("CONTENT-TYPE"), "text/html");
    EXPECT_EQ(*response.FindHeader("x-TWO"), "a") << "the first of that name";
    EXPECT_EQ(response.FindHeader("Content"), nullptr);
    EXPECT_EQ(response.FindHeader("Content-Type-X"), nullptr);
}

TEST(Http, UrlForLogDropsQueryFragmentAndCredentials) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://ads.test/api/v1/sdk/rotation?token=SECRET&user_id=u", "https://ads.test/api/v1/sdk/rotation"},
        {"https://ads.test/path#frag?x", "https://ads.test/path"},
        {"https://user:pass@ads.test:8443/p?q=1", "https://ads.test:8443/p"},
        {"https://ads.test/a@b/c", "https://ads.test/a@b/c"},
        {"http://127.0.0.1:80", "http://127.0.0.1:80"},
        {"no scheme?token=x", "no scheme"},
        {"", ""},
    };
    for (const auto& [url, logged] : cases) EXPECT_EQ(UrlForLog(url), logged) << url;
}

TEST(Http, FormEncodeJoinsFieldsInKeyOrderWithEscapes) {
    const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases = {
        {{}, ""},
        {{{"b", "2"}, {"a", "1"}}, "a=1&b=2"},
        {{{"text", "x y&z=w"}}, "text=x+y%26z%3Dw"},
        {{{"safe", "AZaz09-._~"}, {"k+", "%/?\xD0\x96"}}, "k%2B=%25%2F%3F%D0%96&safe=AZaz09-._~"},
        {{{"empty", ""}}, "empty="},
    };
    for (const auto& [fields, body] : cases) EXPECT_EQ(FormEncode(fields), body);
}
