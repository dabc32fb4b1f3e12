// The rotation client's routine against a scripted HTTP client, and the
// signed GET and POST.
#include "ads/tessor_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "ads/ads_settings.h"
#include "ads/server_request_signing.h"
#include "platform/clock.h"
#include "platform/md5.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tests/ads/ads_fixture.h"

namespace ads_test {
namespace {

using AdsModule::AdBlock;
using AdsModule::ServerRequest;
using AdsModule::TessorService;
using engine::LogLevel;

// "unit@order" of each block, placements in request order.
std::vector<std::string> Describe(const std::vector<AdBlock>& blocks) {
    // A result such as "1:r-b@2" reads as placement 1, unit r-b, index 2 in that placement's
    // reply.
    std::vector<std::string> out;
    for (const AdBlock& b : blocks)
        out.push_back(std::to_string(b.PlacementId) + ":" + b.AdUnitId + "@" + std::to_string(b.Order));
    return out;
}

// Adds to AdsTest a service, an owner component to run its routines on, and helpers that script
// replies for one placement. StartCoroutine runs a routine up to its first wait, and the frames
// stepped afterwards carry it further, so tests control progress by the number of steps.
class TessorServiceTest : public AdsTest {
  public:
    // Runs GetAdBlocks for `placements` on an object of the scene; nullopt
    // when the callback did not come within the frames.
    std::optional<std::vector<AdBlock>> Rotate(std::vector<int> placements, int frames = 20) {
        auto& owner = E().CreateObject("Owner").AddComponent<OwnerComponent>();
        // The optional keeps apart a callback with an empty list and a callback that never came.
        std::optional<std::vector<AdBlock>> got;
        owner.StartCoroutine(service.GetAdBlocks(
            std::move(placements), {24}, [&got](std::vector<AdBlock> blocks) { got = std::move(blocks); }));
        // Stops at the first frame that brings the callback. With frames 0 the loop does not run,
        // so the callback must have come from within StartCoroutine.
        for (int i = 0; i < frames && !got; ++i) Step();
        return got;
    }
    // Scripts a request that gets no HTTP reply at all, unlike Raw, where a server answers with
    // whatever status and body the test wants.
    void Fail(int placementId) {
        http->Fail(engine::HttpMethod::Get, RotationUrl(placementId), "Could not connect");
    }
    void Raw(int placementId, int status, std::string body) {
        http->Answer(engine::HttpMethod::Get, RotationUrl(placementId), {status, {}, std::move(body)});
    }

    // Has no behaviour of its own; it exists so a scene object can run coroutines, and destroying
    // that object ends them.
    struct OwnerComponent : engine::ComponentOf<OwnerComponent> {};
    // Built with the fixture object, before SetUp runs, and kept while the table test below
    // replaces the process state and the HTTP client.
    TessorService service{kAppId, kToken};
};

TEST_F(TessorServiceTest, EachPlacementReplyContributesItsAcceptedBlocksOrIsReported) {
    struct Case {
        const char* name;
        // Runs only after the case's own HTTP client is installed; answers scripted earlier would
        // stay on the client that is replaced. It gets the fixture as a parameter because the
        // table's lambdas capture nothing.
        std::function<void(TessorServiceTest&)> arrange;
        std::vector<std::string> blocks;
        std::vector<std::pair<LogLevel, std::string>> logs;
        // One entry for each expected report, repeats included, because the number of entries is
        // also the expected total.
        std::vector<std::string> events;  // parameters of the "ads_manager_group" reports
    };
    const Case cases[] = {
        {"second placement unreachable: first and third still come",
         [](TessorServiceTest& t) {
             t.AnswerRotation(1, {{24, "rewarded", "r-1"}});
             t.Fail(2);
             t.AnswerRotation(3, {{24, "banner", "b-3"}});
         },
         {"1:r-1@0", "3:b-3@0"},
         {{LogLevel::Warning, "AdManager Failed to load Placements : 2 from Tessor"}},
         {"ads_manager_group_failed_to_load_placement_from_tessor_2"}},
        {"HTTP 500 with ret 0 is a corrupted reply, not a transport failure",
         [](TessorServiceTest& t) {
             t.Raw(1, 500, R"({"ret":0,"error":"Internal Server Error","data":[]})");
             t.AnswerRotation(2, {});
             t.AnswerRotation(3, {});
         },
         {},
         {{LogLevel::Warning, "AdManager Received corrupted data from Tessor to placement 1"}},
         {"ads_manager_group_failed_to_load_placement_from_tessor_1"}},
        {"a body that is not JSON is corrupted and the next placement is asked",
         [](TessorServiceTest& t) {
             t.Raw(1, 200, "<html>oops</html>");
             t.AnswerRotation(2, {{24, "rewarded", "r-2"}});
             t.AnswerRotation(3, {});
         },
         {"2:r-2@0"},
         {{LogLevel::Warning, "AdManager Received corrupted data from Tessor to placement 1"}},
         {"ads_manager_group_failed_to_load_placement_from_tessor_1"}},
        {"a network outside the allowed ones is left out and reported per block",
         [](TessorServiceTest& t) {
             // The rejected blocks keep their places in the count, so r-b is third and comes out
             // with order 2. The two rejected blocks share one event name but have separate
             // warnings.
             t.AnswerRotation(1, {{24, "rewarded", "r-a"},
                                  {1, "rewarded", "y-a"},
                                  {24, "rewarded", "r-b"},
                                  {2, "rewarded", "t-a"}});
             t.AnswerRotation(2, {});
             t.AnswerRotation(3, {});
         },
         {"1:r-a@0", "1:r-b@2"},
         {{LogLevel::Warning, "Placement: 1, Provider_id: 1"},
          {LogLevel::Warning, "Placement: 1, Provider_id: 2"}},
         {"ads_manager_group_get_not_allowed_mediation_type_in_placement_1",
          "ads_manager_group_get_not_allowed_mediation_type_in_placement_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters from here on. State is reset first, the hub is made and started by one
        // frame, the HTTP client is replaced, the replies are scripted, and the recorder is
        // cleared last, so that calls from the hub's start are not counted as reports of this
        // case.
        harness->NewProcess();
        engine::Logger::ClearRecords();
        MakeHub();
        Step();
        auto client = std::make_unique<engine::FakeHttpClient>();
        // The raw pointer has to be taken before the move below gives the client to the platform.
        // A new client for each case also starts with an empty list of sent requests.
        http = client.get();
        engine::Platform::Current().http = std::move(client);
        c.arrange(*this);
        recorder->Clear();
        const auto got = Rotate({1, 2, 3});
        ASSERT_TRUE(got);
        EXPECT_EQ(Describe(*got), c.blocks);
        // Three requests in each case: neither a failed nor a corrupted reply may keep the later
        // placements from being asked.
        EXPECT_EQ(http->sent().size(), 3u);
        for (const auto& [level, text] : c.logs) EXPECT_EQ(Logged(level, text), 1) << text;
        int reports = 0;
        for (const std::string& event : c.events) {
            // At least one, because a case may list the same event twice, and each of the two
            // checks then finds both reports. The total compared after the loops fixes the exact
            // number.
            EXPECT_GE(Reports("\"" + event + "\""), 1)
                << event << ::testing::PrintToString(recorder->Summaries(true));
        }
        // Counts reports of the group whatever their parameter, so an unexpected extra report
        // fails the case too.
        for (const std::string& line : recorder->Summaries(true))
            if (line.find("AppMetrica.ReportEvent(\"ads_manager_group\"") != std::string::npos) ++reports;
        EXPECT_EQ(reports, static_cast<int>(c.events.size()));
    }
}

TEST_F(TessorServiceTest, RequestsAreSentOneAfterAnother) {
    AnswerRotation(1, {});
    AnswerRotation(2, {});
    // Holding the answers keeps the first request in flight. Five frames without a second request
    // then show that placement 2 waits for the reply to placement 1.
    http->hold = true;
    auto& owner = E().CreateObject("Owner").AddComponent<OwnerComponent>();
    bool done = false;
    owner.StartCoroutine(service.GetAdBlocks({1, 2}, {24}, [&done](std::vector<AdBlock>) { done = true; }));
    Step(5);
    EXPECT_EQ(http->sent().size(), 1u);
    http->hold = false;
    // These frames must cover the first reply, the sending of the second request, its reply and
    // the callback.
    Step(6);
    EXPECT_EQ(http->sent().size(), 2u);
    EXPECT_TRUE(done);
}

TEST_F(TessorServiceTest, NoPlacementsOrNoHostCallBackAtOnceWithoutARequest) {
    EXPECT_EQ(Describe(*Rotate({}, 0)), std::vector<std::string>{});
    // An empty host switches rotation off. The caller still gets its callback, with an empty list,
    // so code waiting for the blocks is not left hanging.
    engine::Settings::Set(AdsModule::AdsSettings::TessorHost, "");
    const auto off = Rotate({1, 2}, 0);
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->empty());
    EXPECT_TRUE(http->sent().empty());
    // Two placements but one message: the host is reported once for the call, not once per
    // placement.
    EXPECT_EQ(Logged(LogLevel::Info, "No tessor_host setting"), 1);
}

TEST_F(TessorServiceTest, OwnerDestroyedWhileWaitingCancelsTheRequestAndNeverCallsBack) {
    http->hold = true;
    AnswerRotation(1, {{24, "rewarded", "r-1"}});
    auto& owner = E().CreateObject("Owner").AddComponent<OwnerComponent>();
    bool called = false;
    owner.StartCoroutine(service.GetAdBlocks({1}, {24}, [&called](std::vector<AdBlock>) { called = true; }));
    Step();
    // Shows that a request really is in flight; without this the zero at the end would prove
    // nothing.
    ASSERT_EQ(http->pendingCount(), 1);
    E().Destroy(owner.gameObject());
    Step();
    // Answers are released only after the owner is gone. If the request had survived, r-1 would
    // arrive within the next three frames and set the flag.
    http->hold = false;
    Step(3);
    EXPECT_EQ(http->pendingCount(), 0);
    EXPECT_FALSE(called);
}

TEST_F(TessorServiceTest, LogsTheAppIdButNotTheToken) {
    // Constructing the service is enough to produce the app id record. The token must be absent
    // from every record, whatever its level.
    TessorService logged(4242, "secret-token-value");
    EXPECT_EQ(Logged(LogLevel::Info, "4242"), 1);
    for (const auto& record : engine::Logger::Records())
        EXPECT_EQ(record.message.find("secret-token-value"), std::string::npos);
}

// Covers the three ends of a single request: a usable reply, an HTTP 200 whose ret is 0, and no
// connection. The last two both go to the error callback, so a caller needs no check of ret in the
// success callback.
TEST_F(TessorServiceTest, SinglePlacementGivesTheReplyOrTheError) {
    AnswerRotation(1, {{24, "rewarded", "r-1"}});
    Raw(2, 200, R"({"ret":0,"error":"nope"})");
    Fail(3);
    auto& owner = E().CreateObject("Owner").AddComponent<OwnerComponent>();
    std::vector<std::string> outcomes;
    for (int placement : {1, 2, 3}) {
        // The three routines run side by side on one owner. Each lambda copies the placement,
        // since the loop variable is gone by the time the replies come.
        owner.StartCoroutine(service.GetAdBlock(
            placement,
            [&outcomes, placement](const AdsModule::TessorRotation& r) {
                outcomes.push_back(std::to_string(placement) + " ok " + r.data.at(0).attributes.block_id);
            },
            [&outcomes, placement](const std::string&) {
                outcomes.push_back(std::to_string(placement) + " error");
            }));
    }
    Step(4);
    // The routines are independent, so the order in which they finish is not part of what is
    // checked.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"1 ok r-1", "2 error", "3 error"}));
}

// ---- signed requests ----

class SignedRequestTest : public TessorServiceTest {
  protected:
    // The salt and the fixed second are set after the base class has done its own setup.
    // ExpectedSignature repeats both values, so a change here must be made there too.
    void SetUp() override {
        TessorServiceTest::SetUp();
        engine::Settings::Set(AdsModule::AdsSettings::RequestSalt, "S4ltS4ltS4ltS4lt");
        engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)));
    }
    void TearDown() override {
        // The clock is shared by the whole process; left fixed, it would carry over into later
        // tests.
        engine::Clock::UseSystem();
        TessorServiceTest::TearDown();
    }
    // Computes the signature with ServerRequest::Sign itself, so these tests check that requests
    // carry it with the right salt, device id and second. The format of the signature is pinned by
    // the signing tests.
    engine::HttpHeaders ExpectedSignature() const {
        return ServerRequest::Sign("S4ltS4ltS4ltS4lt", kDeviceId,
                                   std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)),
                                   [](std::string_view t) { return engine::Md5Hex(t); })
            .Headers();
    }
    // Collects both kinds of callback in one list, which shows which one ran, how often and in
    // what order. The callbacks keep a pointer to this object, so it must stay in place until the
    // routines have ended.
    struct Outcome {
        std::vector<std::string> got;
        ServerRequest::BodyCallback Body() {
            return [this](const std::string& body) { got.push_back("body " + body); };
        }
        ServerRequest::ErrorCallback Error() {
            return [this](const std::string& error) { got.push_back("error " + error); };
        }
    };
};

TEST_F(SignedRequestTest, GetAndPostCarryTheSignatureAndPostTheForm) {
    http->Answer(engine::HttpMethod::Get, "https://api.test/get", {200, {}, "fine"});
    http->Answer(engine::HttpMethod::Post, "https://api.test/post", {500, {}, "server says no"});
    auto& owner = E().CreateObject("Owner").AddComponent<OwnerComponent>();
    Outcome outcome;
    owner.StartCoroutine(ServerRequest::Get("https://api.test/get", outcome.Body(), outcome.Error()));
    owner.StartCoroutine(ServerRequest::Post("https://api.test/post", {{"b", "x y&z"}, {"a", "1"}},
                                             outcome.Body(), outcome.Error()));
    Step(3);
    ASSERT_EQ(http->sent().size(), 2u);
    const engine::HttpRequest& get = http->sent()[0];
    EXPECT_EQ(get.method, engine::HttpMethod::Get);
    EXPECT_EQ(get.headers, ExpectedSignature());
    EXPECT_TRUE(get.body.empty());

    const engine::HttpRequest& post = http->sent()[1];
    EXPECT_EQ(post.method, engine::HttpMethod::Post);
    // The form's content type comes after the signature headers, and the comparison depends on
    // that order. The GET above must carry the signature alone.
    engine::HttpHeaders expected = ExpectedSignature();
    expected.emplace_back("Content-Type", engine::kFormContentType);
    EXPECT_EQ(post.headers, expected);
    // The fields come out sorted by name although "b" was given first. Form encoding writes a
    // space as "+", unlike the rotation URL, where it becomes "%20".
    EXPECT_EQ(post.body, "a=1&b=x+y%26z");
    // An HTTP error status still delivers its body.
    EXPECT_EQ(outcome.got, (std::vector<std::string>{"body fine", "body server says no"}));
}

TEST_F(SignedRequestTest, TransportFailureGivesTheErrorText) {
    http->Fail(engine::HttpMethod::Get, "https://api.test/get", "Could not resolve host");
    auto& owner = E().CreateObject("Owner").AddComponent<OwnerComponent>();
    Outcome outcome;
    owner.StartCoroutine(ServerRequest::Get("https://api.test/get", outcome.Body(), outcome.Error()));
    owner.StartCoroutine(ServerRequest::Get("https://api.test/get", nullptr, nullptr));  // no callbacks: fine
    Step(3);
    // Both requests fail, but only the first has a callback to tell, so there is a single entry.
    EXPECT_EQ(outcome.got, (std::vector<std::string>{"error Could not resolve host"}));
}

}  // namespace
}  // namespace ads_test
