// The desktop game never waits on the network inside a frame: with the real
// HTTP client installed, rotation requests to a port that refuses them, to a
// server that takes ten seconds and to one that answers garbage are all
// pending while the game screen keeps stepping and the autoplay bot plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "ads/tessor_protocol.h"
#include "ads/tessor_rotation.h"
#include "app/autoplay.h"
#include "content/screens.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/net/curl_http.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "tests/support/game_harness.h"
#include "tools/rotation_server/rotation_server.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSlowSeconds = 10;
// A client that waited in Send would hold a frame for the slow server's
// whole answer time; half of it is far above any frame of this game, the
// screen loads of a sanitized build on a busy machine included (the loading
// screen now hands over to the game screen inside this loop).
constexpr double kBlockingStepSeconds = kSlowSeconds / 2;

std::string SandboxBlocks() {
    std::ifstream in(std::string(JEWELRY_CONTENT_DATA) + "/ads/sandbox_blocks.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<rotation_server::RotationServer> StartServer(rotation_server::FaultMode fault) {
    rotation_server::Options options;
    options.blocksJson = SandboxBlocks();
    options.fault = fault;
    std::string error;
    auto server = rotation_server::RotationServer::Start(std::move(options), error);
    EXPECT_NE(server, nullptr) << error;
    return server;
}

struct Answer {
    int frame = -1;  // the frame whose start delivered it
    std::optional<engine::HttpResult> result;
};

TEST(FrameLoop, KeepsSteppingWhileRotationRequestsAreRefusedSlowOrGarbage) {
    test_support::GameHarness harness;
    engine::Engine& e = harness.engine();
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    engine::Platform::Current().http = engine::net::MakeCurlHttpClient();

    auto refusing = StartServer({rotation_server::Fault::Down, 0});
    auto slow = StartServer({rotation_server::Fault::Slow, kSlowSeconds});
    auto garbage = StartServer({rotation_server::Fault::NotJson, 0});
    ASSERT_TRUE(refusing && slow && garbage);

    harness.AddScreens(content::RegisterScreens);
    harness.Load(content::FirstScreen());
    e.SetRenderHook([&e] { engine::Camera::RaisePostRenderAll(e); });
    AutoplayBot bot(3, [](const AutoplayBot::OrderReport&, int) {});

    const std::map<std::string, std::string> hosts = {
        {"refused", refusing->BaseUrl()}, {"slow", slow->BaseUrl()}, {"garbage", garbage->BaseUrl()}};
    // Sent from inside a frame, the way the ads manager sends them, so a
    // client that waited in Send would show as a long step too.
    std::map<std::string, Answer> answers;
    int sentFrame = -1;
    int hook = 0;
    hook = e.AddPhaseHook(engine::FramePhase::BeforeUpdate, [&] {
        e.RemovePhaseHook(hook);
        sentFrame = e.frameCount();
        for (const auto& [name, host] : hosts) {
            const AdsModule::RotationQuery query{"token", "device", 7, "1.0", 1001};
            engine::Http().Send({engine::HttpMethod::Get, AdsModule::BuildRotationUrl(host, query)},
                                [&e, &answers, name = name](engine::HttpResult r) {
                                    answers[name].frame = e.frameCount();
                                    answers[name].result.emplace(std::move(r));
                                });
        }
    });

    double longestStep = 0;
    int frames = 0;
    const auto guard = Clock::now() + std::chrono::duration<double>(kSlowSeconds + 4);
    while (answers.size() < hosts.size() && Clock::now() < guard) {
        bot.Tick(e);
        const auto start = Clock::now();
        e.Step(test_support::GameHarness::kFrameSeconds);
        longestStep = std::max(longestStep, std::chrono::duration<double>(Clock::now() - start).count());
        ++frames;
        // Not a busy loop: the orders then last a few seconds of the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // A figure for the record, not a pass mark: the game's own frame cost.
    std::printf("frame loop during the rotation faults: %d frames, longest step %.1f ms\n", frames,
                longestStep * 1000.0);
    EXPECT_LT(longestStep, kBlockingStepSeconds) << "a frame waited on the network";
    ASSERT_EQ(answers.size(), hosts.size())
        << "not every request was answered within " << kSlowSeconds + 4 << " s";
    ASSERT_GE(sentFrame, 0);
    for (const auto& [name, answer] : answers) EXPECT_GT(answer.frame, sentFrame) << name;

    const engine::HttpResult& refused = *answers["refused"].result;
    EXPECT_FALSE(refused) << "status " << refused->status;
    const engine::HttpResult& late = *answers["slow"].result;
    ASSERT_TRUE(late) << late.error().message;
    EXPECT_EQ(AdsModule::ReadRotationReply(1001, late->body, {AdsModule::TessorProtocol::TessorProviderMoPub})
                  .status,
              AdsModule::RotationReplyStatus::Ok);
    const engine::HttpResult& junk = *answers["garbage"].result;
    ASSERT_TRUE(junk) << junk.error().message;
    EXPECT_EQ(AdsModule::ReadRotationReply(1001, junk->body, {AdsModule::TessorProtocol::TessorProviderMoPub})
                  .status,
              AdsModule::RotationReplyStatus::Corrupted);

    // The quick answers came while the slow one was still pending, so the
    // frames went on meanwhile; the slow one came in a frame of its own.
    EXPECT_LT(answers["refused"].frame, answers["slow"].frame);
    EXPECT_LT(answers["garbage"].frame, answers["slow"].frame);
    // And the game itself went on: the bot played orders during the wait.
    EXPECT_FALSE(bot.gaveUp());
    EXPECT_GE(bot.ordersPlayed(), 1) << frames << " frames";

    engine::Platform::Current().http.reset();
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
}

}  // namespace
}  // namespace app
