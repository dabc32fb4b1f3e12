/*
 * Puts a local rotation server into its faults and checks what a real HTTP client sees: a status
 * and body, a timeout or a refused connection. Bodies that do arrive are also passed to the game's
 * ReadRotationReply, which ties a fault to its outcome in the game. Faults are set through
 * SetFault, the start options or a /control/fault request. Each test starts its own server, so no
 * fault carries over.
 */
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "ads/tessor_rotation.h"
#include "tests/tools/rotation_server/rotation_server_fixture.h"

namespace {

using namespace rotation_server_test;
using rotation_server::Fault;
using rotation_server::FaultMode;
using Clock = std::chrono::steady_clock;

// Each fault that still answers, and how the game's reading takes the answer.
TEST(RotationServerFaults, AnsweringFaultsAndHowTheGameReadsThem) {
    struct Case {
        Fault fault;
        int status;
        AdsModule::RotationReplyStatus read;
        std::vector<std::string> accepted;
        int duplicates;
    };
    const Case cases[] = {
        {Fault::None, 200, AdsModule::RotationReplyStatus::Ok, {"r-7"}, 0},
        {Fault::Http500, 500, AdsModule::RotationReplyStatus::Corrupted, {}, 0},
        {Fault::NotJson, 200, AdsModule::RotationReplyStatus::Corrupted, {}, 0},
        {Fault::DuplicateIds, 200, AdsModule::RotationReplyStatus::Ok, {"r-7"}, 1},
    };
    auto server = StartServer();
    auto client = ClientFor(*server);
    for (const Case& c : cases) {
        SCOPED_TRACE(rotation_server::FaultName(c.fault));
        server->SetFault({c.fault, 0});
        const auto result = client->Get(kGoodQuery);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // Placement 7 holds r-7 from provider 24 and y-7 from provider 1. With 24 the only
        // provider passed in, just r-7 is accepted.
        const auto reply = AdsModule::ReadRotationReply(7, result->body, {24});
        EXPECT_EQ(reply.status, c.read);
        std::vector<std::string> accepted;
        for (const auto& block : reply.blocks) accepted.push_back(block.AdUnitId);
        EXPECT_EQ(accepted, c.accepted);
        int duplicates = 0;
        // A repeated block shows up in the walk with its own verdict but not a second time in the
        // accepted blocks, so the two are checked separately.
        for (const auto& outcome : reply.walk)
            duplicates += outcome.verdict == AdsModule::BlockVerdict::Duplicate;
        EXPECT_EQ(duplicates, c.duplicates);
    }
    // ReadRotationReply gets the body without the HTTP status, so a 500 has to be recognisable
    // from its content: valid JSON with ret at 0.
    server->SetFault({Fault::Http500, 0});
    const auto body = nlohmann::json::parse(client->Get(kGoodQuery)->body);
    EXPECT_EQ(body["ret"], 0);
}

TEST(RotationServerFaults, SlowAnswersAfterTheDelay) {
    auto server = StartServer();
    server->SetFault({Fault::Slow, 0.4});
    // This client gives up after 0.1 seconds, well before the 0.4 second delay ends, while the one
    // below waits up to 3 seconds.
    auto impatient = ClientFor(*server, 0.1);
    EXPECT_FALSE(impatient->Get(kGoodQuery));
    auto patient = ClientFor(*server, 3);
    const auto start = Clock::now();
    const auto result = patient->Get(kGoodQuery);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // The bound sits 50 ms under the configured delay to leave room for timing tolerance.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(350));
}

TEST(RotationServerFaults, DownRefusesConnectionsUntilLifted) {
    auto server = StartServer();
    const int port = server->Port();
    server->SetFault({Fault::Down, 0});
    const auto refused = ClientFor(*server)->Get(kGoodQuery);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), httplib::Error::Connection);
    server->SetFault({});
    // The port must survive the outage, or a client that was given the old one could not
    // reconnect.
    EXPECT_EQ(server->Port(), port);
    const auto back = ClientFor(*server)->Get(kGoodQuery);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
}

TEST(RotationServerFaults, StartsDownWhenAsked) {
    rotation_server::Options options;
    options.fault = {Fault::Down, 0};
    auto server = StartServer(options);
    EXPECT_GT(server->Port(), 0);
    EXPECT_FALSE(ClientFor(*server)->Get(kGoodQuery));
}

TEST(RotationServerFaults, ControlRequestSetsTheFault) {
    struct Case {
        const char* control;
        int status;
        Fault after;
    };
    // One server takes these rows in order. The none row clears slow before the refused requests,
    // so None after a 400 shows that the request changed nothing.
    const Case cases[] = {
        {"/control/fault?mode=http500", 200, Fault::Http500},
        {"/control/fault?mode=slow&seconds=0.2", 200, Fault::Slow},
        {"/control/fault?mode=none", 200, Fault::None},
        {"/control/fault?mode=broken", 400, Fault::None},
        {"/control/fault?mode=slow&seconds=-1", 400, Fault::None},
        {"/control/fault?mode=down", 400, Fault::None},  // nothing could lift it
    };
    auto server = StartServer();
    auto client = ClientFor(*server);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const auto result = client->Post(c.control);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(server->CurrentFault().fault, c.after);
    }
}

TEST(RotationServerFaults, TimedDownFromAControlRequestComesBack) {
    auto server = StartServer();
    const auto result = ClientFor(*server)->Get("/control/fault?mode=down&seconds=0.3");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // The server goes down just after answering.
    bool wentDown = false;
    // The wait is shorter than the 0.3 second outage, so polling every 10 ms has to catch the
    // server while it is still down.
    const auto deadline = Clock::now() + std::chrono::milliseconds(250);
    while (!wentDown && Clock::now() < deadline) {
        wentDown = !ClientFor(*server)->Get(kGoodQuery);
        if (!wentDown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(wentDown);
    // Longer than the whole outage, so the server is due back even if the loop saw it go down at
    // the very start.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto back = ClientFor(*server)->Get(kGoodQuery);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    EXPECT_EQ(server->CurrentFault().fault, Fault::None);
}

}  // namespace
