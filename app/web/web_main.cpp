// The game as a web page (emscripten): the same screens and services as the
// desktop binary, with the browser's stand-ins for what a page cannot have.
// The page (shell.html, pre.js) has mounted and loaded the data folder from
// IndexedDB before main runs; main sets up the platform and hands the engine
// to the browser's frame loop.
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_settings.h"
#include "app/autoplay.h"
#include "app/data_folder.h"
#include "app/device_facts.h"
#include "app/web/page_probe.h"
#include "app/web/page_rotation.h"
#include "app/web/touch_replay.h"
#include "content/screens.h"
#include "flow/custom_tags.h"
#include "notifications/notifications_scheduler.h"
#include "notifications/session_notifications.h"
#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/sqlite_prefs.h"
#include "platform/web/browser_page.h"
#include "platform/web/synced_prefs.h"
#include "platform/web/web_analytics.h"
#include "platform/web/web_runner.h"

namespace {

// Packed beside the program by the build (--preload-file).
constexpr const char* kPackedContent = "/data";
// The ads module's rotation address setting and the blocks it hands out.
constexpr const char* kTessorHostSetting = "tessor_host";
constexpr const char* kSandboxBlocksResource = "ads/sandbox_blocks";

// The page's services, in the desktop's order: settings, the SQLite store in
// the data folder (copied to IndexedDB after each write), the packed content,
// the device facts, the analytics sinks, the in-page rotation, new tabs, the
// sandbox ad network. Mail and local notifications keep the platform's
// defaults (refused, kept in memory).
engine::Platform WebPlatform(const std::filesystem::path& dataDir) {
    engine::Platform platform;
    engine::Result<engine::SettingValues> settings = engine::Settings::ReadFile(dataDir / "settings.json");
    if (settings) platform.settings = std::move(*settings);
    else engine::LogError(settings.error().message);
    platform.prefs = engine::web::SyncedAfterWrites(std::make_unique<engine::SqlitePreferences>(dataDir));
    platform.resourcesFolder = kPackedContent;
    engine::Log(std::string("Content data: ") + kPackedContent);
    platform.device = app::DesktopDeviceFacts(dataDir);
    engine::web::AddWebAnalytics(platform, dataDir);
    engine::Log("Java bridge: a browser has none; the stand-in writes its calls to analytics.jsonl");
    platform.openUrl = [](const std::string& url) { return engine::web::OpenInNewTab(url); };
    platform.adNetwork = std::make_unique<engine::ads_sandbox::SandboxAdNetwork>(
        engine::ads_sandbox::SandboxAdOptionsFrom(platform.settings));
    engine::Log("Local notifications: a page has none; reminders are kept in memory only");
    engine::Log("Mail: a page has no SMTP; every message is refused");
    return platform;
}

// Points the ads module at the rotation answered inside the page, unless the
// settings name an address themselves.
void StartPageRotation() {
    if (engine::Platform::Current().settings.count(kTessorHostSetting)) return;
    engine::Result<std::string> blocks = engine::Resources::ReadText(kSandboxBlocksResource);
    std::string error = blocks ? "" : blocks.error().message;
    std::unique_ptr<engine::IHttpClient> client = blocks ? app::web::MakePageRotationClient(*blocks, error) : nullptr;
    if (!client) {
        engine::LogError("Page ad rotation not started, the game goes on without ads: " + error);
        return;
    }
    engine::Platform::Current().http = std::move(client);
    engine::Settings::Set(kTessorHostSetting, app::web::kPageRotationHost);
    engine::Log(std::string("Page ad rotation: ") + app::web::kPageRotationHost + " (answered inside the page)");
}

// A whole number from the page's query (?autoplay=2&seed=7); nullopt when
// missing, an error logged when it is not a number.
std::optional<int> QueryNumber(const char* name) {
    const std::string text = engine::web::PageQueryValue(name);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::LogError(std::string("Page address: ") + name + "=" + text + " is not a whole number; ignored");
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main() {
    const std::filesystem::path dataDir = engine::web::kDataFolder;
    app::AttachLogSinks(dataDir / "game.log");
    engine::Log("Data folder: " + dataDir.string() + " (kept in the browser's IndexedDB)");

    Statistics::AnalyticsSettings::Declare();
    engine::DeclareMailSettings();
    engine::ads_sandbox::DeclareSandboxAdSettings();
    engine::Platform::Install(WebPlatform(dataDir));
    // As the desktop's --seed: the same seed plays the same game.
    if (std::optional<int> seed = QueryNumber("seed")) engine::Platform::Current().random.Seed(*seed);
    StartPageRotation();

    auto game = std::make_unique<engine::Engine>();
    engine::Engine& engine = *game;
    content::RegisterScreens(engine);
    // The sandbox's test ads are drawn over this engine's screens, in the canvas.
    if (auto* sandbox = dynamic_cast<engine::ads_sandbox::SandboxAdNetwork*>(&engine::AdNetwork()))
        sandbox->AttachTo(engine, {.blockerTag = CustomTags::StopsWorldInteractions});
    engine.LoadScreen(content::FirstScreen());
    // As on the desktop: the opening reminder is reported and a kept scheduler
    // posts the new set when it starts in the first frame.
    notifications::StartSessionNotifications();
    {
        auto build = engine.BeginBuild();
        engine::GameObject& reminders = engine.CreateObject("NotificationsScheduler");
        reminders.AddComponent<NotificationsScheduler>();
        engine.DontDestroyOnLoad(reminders);
    }

    // As the desktop's --autoplay: the bot plays that many orders, then hands
    // over; it looks before each frame as in the headless run. With touch=1
    // its pointer goes through the browser's touch events (touch_replay.h).
    const int orders = QueryNumber("autoplay").value_or(0);
    app::FrameDriver bot = QueryNumber("touch").value_or(0) == 1 ? app::web::TouchReplayAutoplay(engine, orders)
                                                                 : app::AutoplayDriver(orders);
    // The browser tests look up where the stone and the counters are drawn.
    app::web::ExposeObjectBoxes(engine);
    engine::WindowOptions window;
    window.title = "Jewelry";
    return engine::web::RunInBrowser(std::move(game), window, std::move(bot));
}
