// The services of the process, held in one place: the preferences store, the
// wall clock, the random source, the loaded settings, the resource folder,
// the device facts, the analytics SDKs, the Java bridge, the HTTP client, the
// mail sender, the system browser, the ad network SDK, the local
// notifications and the sound output.
//
// The runner builds the desktop platform and installs it with one call; tests
// install a fake one (platform/fakes/test_platform.h). Game code reaches the
// services through their own headers (Prefs(), Clock::NowUtc(),
// Random::Shared(), Settings::GetString(), ...), which read the installed
// platform. A process reset (ProcessState::ResetAll) leaves it alone: it is
// wiring, not game state.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ad_network.h"
#include "platform/analytics_sdk.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/http.h"
#include "platform/java_bridge.h"
#include "platform/mail.h"
#include "platform/notifications.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/settings.h"

namespace engine {

struct Platform {
    std::unique_ptr<IPreferences> prefs;  // null: an in-memory store, made on first use
    WallClock clock;                      // the system clock until fixed
    Random random;                        // the shared generator (Random::Shared())
    SettingValues settings;               // values read from the settings file, by key
    std::filesystem::path resourcesFolder = Resources::DefaultFolder;
    DeviceFacts device;
    AnalyticsSinks analytics;              // a null member drops that SDK's calls
    std::unique_ptr<IJavaBridge> javaBridge;  // null: classes that accept every call and do nothing
    std::unique_ptr<IHttpClient> http;        // null: every request fails; made on first use
    std::unique_ptr<IMailSender> mail;        // null: mail is off, every message is refused
    std::function<bool(const std::string&)> openUrl;  // the system browser; null: nothing opens (logged)
    std::unique_ptr<IAdNetwork> adNetwork;    // null: a network with no fill; made on first use
    std::unique_ptr<IMobileNotifications> notifications;  // null: keeps nothing; made on first use
    std::unique_ptr<IAudioDevice> audio;      // null: no sound (headless, tests, no audio device)

    // The installed platform. Its address never changes, so a reference to
    // one of its services stays valid across Install (it then sees the new one).
    static Platform& Current();
    // Makes `next` the process's platform; returns the one it replaces.
    static Platform Install(Platform next);
};

}  // namespace engine
