// The sandbox's ads drawn by the real renderer over the showcase screen: the
// backdrop darkens the game, the card and its "TEST AD" badge are drawn on
// top. Each case also writes its frame as a PNG, to look at:
//   SDL_VIDEODRIVER=offscreen build/release/tests/platform/ads_sandbox/test_ads_sandbox_render
// leaves sandbox_ad_rewarded.png and sandbox_ad_interstitial.png in the
// folder named by JEWELRY_SCREENSHOT_DIR (default: the system's temp folder).
// JEWELRY_SANDBOX_AD_FRAMES sets how many 1/60 s frames the ad has run when
// drawn (default 80; 320 shows a rewarded ad after its countdown).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/showcase/showcase.h"
#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "platform/engine.h"
#include "platform/fakes/test_platform.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

namespace sandbox = engine::ads_sandbox;
using engine::Color32;
using engine::FrameImage;

int Luma(Color32 c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

std::filesystem::path PictureFolder() {
    const char* dir = std::getenv("JEWELRY_SCREENSHOT_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

class SandboxAdRender : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        sandbox::SandboxAdOptions options;
        options.loadSeconds = 0.1;
        options.adSeconds = 5;
        engine::Platform platform = engine::TestPlatform();
        auto made = std::make_unique<sandbox::SandboxAdNetwork>(options);
        network = made.get();
        platform.adNetwork = std::move(made);
        previous_ = engine::Platform::Install(std::move(platform));

        engine = std::make_unique<engine::Engine>();
        engine::WindowOptions window;
        window.offscreen = true;
        window.vsync = false;
        const engine::Status opened = this->window.Open(*engine, window);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        engine->SetRenderHook([this] { this->window.Render(*engine); });
        engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
        content::RegisterShowcase(*engine);
        engine->LoadScreen(content::kShowcaseScreen);
        network->AttachTo(*engine);
        network->Initialize({"u", ""});
        Run(30);
    }
    void TearDown() override {
        engine->SetRenderHook(nullptr);
        window.Close();
        engine.reset();
        engine::Platform::Install(std::move(previous_));
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
    }
    FrameImage Draw() {
        window.Render(*engine);
        return window.ReadPixels();
    }
    Color32 PixelAt(const FrameImage& image, const char* path, engine::Vector2 offset = {}) {
        engine::Vector2 p;
        EXPECT_TRUE(ui::ScreenCenterOf(*engine, path, p)) << path;
        return image.At(static_cast<int>(p.x + offset.x), static_cast<int>(p.y + offset.y));
    }

    sandbox::SandboxAdNetwork* network = nullptr;
    std::unique_ptr<engine::Engine> engine;
    engine::DesktopWindow window;

private:
    engine::Platform previous_;
};

TEST_P(SandboxAdRender, TheCardIsDrawnOverTheDarkenedGame) {
    const bool rewarded = GetParam();
    const std::string unit = rewarded ? "sandbox-rewarded-1001-a" : "sandbox-interstitial-1010-a";
    const FrameImage before = Draw();
    if (rewarded) network->RequestRewardedVideo(unit);
    else network->RequestInterstitial(unit);
    Run(12);
    if (rewarded) network->ShowRewardedVideo(unit);
    else network->ShowInterstitial(unit);
    const char* frames = std::getenv("JEWELRY_SANDBOX_AD_FRAMES");
    Run(frames && std::atoi(frames) > 0 ? std::atoi(frames) : 80);  // by default a second into the countdown
    ASSERT_TRUE(network->isShowing());
    const FrameImage with = Draw();
    ASSERT_EQ(with.width, before.width);

    // The game around the card is darkened...
    for (auto [x, y] : {std::pair{20, 20}, {700, 20}, {20, 1260}, {700, 1260}})
        EXPECT_LT(Luma(with.At(x, y)) * 2, Luma(before.At(x, y)) + 8) << x << ", " << y;
    // ...the card is a light panel with a yellow badge on it...
    const Color32 card = PixelAt(with, sandbox::kCardPath, {-270, 0});
    EXPECT_GT(Luma(card), 230);
    const Color32 badge = PixelAt(with, "SandboxAd/Card/Badge", {-80, 0});
    EXPECT_GT(badge.r, 200);
    EXPECT_GT(badge.g, 150);
    EXPECT_LT(badge.b, 90);
    // ...and its texts are drawn (dark ink on the light card).
    int inked = 0;
    engine::Vector2 title;
    ASSERT_TRUE(ui::ScreenCenterOf(*engine, sandbox::kTitlePath, title));
    for (int dx = -250; dx <= 250; ++dx)
        if (Luma(with.At(static_cast<int>(title.x) + dx, static_cast<int>(title.y))) < 120) ++inked;
    EXPECT_GT(inked, 20) << "the title's letters";

    const auto picture = PictureFolder() / (rewarded ? "sandbox_ad_rewarded.png" : "sandbox_ad_interstitial.png");
    EXPECT_TRUE(window.SavePng(picture.string())) << picture;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SandboxAdRender, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Rewarded" : "Interstitial"; });

}  // namespace
