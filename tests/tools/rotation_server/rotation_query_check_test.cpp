/*
 * Checks which queries the rotation server answers, what it replies and records, and which options
 * it refuses to start with. Some queries are written by hand to be wrong in a chosen way; others
 * come from the game's BuildRotationUrl, so the server's parsing is tested against the encoding
 * the game uses. Expected blocks come from kBlocks, which StartServer fills in when a test gives
 * none.
 */
#include <nlohmann/json.hpp>

#include "ads/tessor_protocol.h"
#include "tests/tools/rotation_server/rotation_server_fixture.h"

namespace {

using namespace rotation_server_test;

TEST(RotationServerQuery, AnswersOnlyCompleteWellFormedQueries) {
    struct Case {
        const char* query;
        int status;
        const char* error;  // part of the reply's "error"
    };
    // Each missing-parameter row drops exactly one parameter from an otherwise complete query, so
    // the error has to name that one.
    const Case cases[] = {
        {kGoodQuery, 200, ""},
        {"/api/v1/sdk/rotation?user_id=dev&app_id=3&version_app=1.0&placement_id=7", 400,
         "missing parameter token"},
        {"/api/v1/sdk/rotation?token=tok&app_id=3&version_app=1.0&placement_id=7", 400,
         "missing parameter user_id"},
        {"/api/v1/sdk/rotation?token=tok&user_id=dev&version_app=1.0&placement_id=7", 400,
         "missing parameter app_id"},
        {"/api/v1/sdk/rotation?token=tok&user_id=dev&app_id=3&placement_id=7", 400,
         "missing parameter version_app"},
        {"/api/v1/sdk/rotation?token=tok&user_id=dev&app_id=3&version_app=1.0", 400,
         "missing parameter placement_id"},
        {"/api/v1/sdk/rotation?token=tok&user_id=&app_id=3&version_app=1.0&placement_id=7", 400,
         "empty parameter user_id"},
        // What a raw "&" in a token does to a query: a second placement_id.
        {"/api/v1/sdk/rotation?token=t&placement_id=9&user_id=dev&app_id=3&version_app=1.0&placement_id=7",
         400, "parameter given twice: placement_id"},
        {"/api/v1/sdk/rotation?token=tok&user_id=dev&app_id=x3&version_app=1.0&placement_id=7", 400,
         "app_id"},
        {"/api/v1/sdk/rotation?token=tok&user_id=dev&app_id=3&version_app=1.0&placement_id=7.5", 400,
         "placement_id"},
        {"/api/v1/sdk/other?token=tok", 404, "unknown path"},
    };
    auto server = StartServer();
    auto client = ClientFor(*server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto result = client->Get(c.query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        const auto body = nlohmann::json::parse(result->body);
        // The fallback of -1 equals neither expected value, so a reply without ret fails for good
        // and bad queries alike.
        EXPECT_EQ(body.value("ret", -1), c.status == 200 ? 1 : 0);
        // Only part of the message has to match; the app_id row, for example, just needs the
        // parameter's name in it.
        EXPECT_NE(body.value("error", std::string()).find(c.error), std::string::npos) << result->body;
    }
}

TEST(RotationServerQuery, RepliesWithThePlacementsBlocksOrTheDefault) {
    struct Case {
        int placement;
        std::vector<std::string> units;
    };
    // Being listed without blocks differs from not being listed: 8 has an empty list and gets no
    // blocks, while 123 is absent from the placements and gets the default.
    const Case cases[] = {{7, {"r-7", "y-7"}}, {8, {}}, {123, {"b-default"}}};
    auto server = StartServer();
    auto client = ClientFor(*server);
    for (const Case& c : cases) {
        const std::string query = AdsModule::BuildRotationUrl("", {"tok", "dev", 3, "1.0", c.placement});
        const auto result = client->Get(query);
        ASSERT_TRUE(result);
        const auto body = nlohmann::json::parse(result->body);
        std::vector<std::string> units;
        for (const auto& block : body["data"]) units.push_back(block["attributes"]["block_id"]);
        EXPECT_EQ(units, c.units) << c.placement;
    }
}

TEST(RotationServerQuery, EncodedValuesArriveWhole) {
    // These values break a query if sent raw: & and = would start or split parameters, # would cut
    // the rest off, + can be read as a space and %41 as the letter A. The second user id adds
    // bytes outside ASCII.
    const AdsModule::RotationQuery cases[] = {
        {"t&placement_id=9", "dev=1", 3, "1.0 beta#2", 7},
        {"a+b %41", "\xC3\xA9\xC3\xA8", 3, "v?x/y", 7},
    };
    auto server = StartServer();
    auto client = ClientFor(*server);
    for (const auto& q : cases) {
        // Emptied for each case, so the single request expected below is the one just sent.
        server->ClearRequests();
        const auto result = client->Get(AdsModule::BuildRotationUrl("", q));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << result->body;
        const auto seen = server->Requests();
        ASSERT_EQ(seen.size(), 1u);
        // A multimap keeps repeated names. If the & in the first token were not encoded, a second
        // placement_id would appear here and the comparison would fail.
        const std::multimap<std::string, std::string> expected = {{"token", q.token},
                                                                  {"user_id", q.userId},
                                                                  {"app_id", "3"},
                                                                  {"version_app", q.versionApp},
                                                                  {"placement_id", "7"}};
        EXPECT_EQ(seen[0].params, expected);
    }
}

TEST(RotationServerQuery, RecordsEveryRequestWithItsHeaders) {
    // The callback holds references to this list and the mutex, so both are declared before the
    // server and are destroyed after it.
    std::vector<rotation_server::SeenRequest> reported;
    std::mutex mutex;
    rotation_server::Options options;
    options.onRequest = [&](const rotation_server::SeenRequest& r) {
        // The server may call this from a thread of its own while the test thread reads the list,
        // hence the lock here and at the end.
        std::lock_guard lock(mutex);
        reported.push_back(r);
    };
    auto server = StartServer(options);
    auto client = ClientFor(*server);
    ASSERT_TRUE(client->Get(kGoodQuery, {{"X-Probe", "one"}}));
    // The result is true for a 404 as well, since httplib reports only a failed exchange as false.
    // Requests to unknown paths must be recorded too.
    ASSERT_TRUE(client->Get("/nowhere"));
    const auto seen = server->Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/api/v1/sdk/rotation");
    EXPECT_EQ(seen[0].status, 200);
    ASSERT_EQ(seen[0].headers.count("X-Probe"), 1u);
    EXPECT_EQ(seen[0].headers.find("X-Probe")->second, "one");
    EXPECT_EQ(seen[0].headers.count("REMOTE_ADDR"), 0u);  // httplib's own, not sent
    EXPECT_EQ(seen[1].path, "/nowhere");
    EXPECT_EQ(seen[1].status, 404);
    std::lock_guard lock(mutex);
    EXPECT_EQ(reported.size(), 2u);
}

TEST(RotationServerQuery, ListensOnLoopbackOnly) {
    auto server = StartServer();
    EXPECT_EQ(server->BaseUrl(), "http://127.0.0.1:" + std::to_string(server->Port()));
    EXPECT_GT(server->Port(), 0);
}

TEST(RotationServerStart, RefusesBadBlocksAndBadCertificates) {
    struct Case {
        const char* blocks;
        const char* cert;
        const char* error;
    };
    // Each row has a single fault. The certificate row uses valid blocks, so its refusal can only
    // come from the files.
    const Case cases[] = {
        {"not json", "", "not a JSON object"},
        {R"({"default": []})", "", "no \"placements\""},
        {R"({"placements": {"seven": []}})", "", "not a decimal id"},
        {R"({"placements": {"7": [{"id": 1}]}})", "", "without \"provider_id\""},
        {R"({"placements": {}})", "/nonexistent/cert.pem", "cannot load the certificate"},
    };
    for (const Case& c : cases) {
        rotation_server::Options options;
        options.blocksJson = c.blocks;
        options.certFile = c.cert;
        // Tests the first character of the certificate path, so the key is set only in the row
        // that names a certificate.
        options.keyFile = *c.cert ? "/nonexistent/key.pem" : "";
        std::string error;
        // A refused start gives a null server and fills error, whose text shows that the refusal
        // had the intended cause.
        EXPECT_FALSE(rotation_server::RotationServer::Start(options, error)) << c.blocks;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
