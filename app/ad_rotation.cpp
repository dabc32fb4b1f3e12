/*
 * Decides whether the game serves its own ads and, if so, starts the server and redirects the ads
 * module to it through a setting. The on/off switch and an address already in the settings are
 * checked first, then the sandbox blocks are read, then the server starts. Each early exit returns
 * null; a failed read or start also logs its reason.
 */
#include "app/ad_rotation.h"

#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/settings.h"

namespace app {

void DeclareAdRotationSettings() {
    engine::Settings::Declare({kAdRotationInProcessSetting, "true", false,
                               "Start the sandbox ad-rotation server inside the game and point " +
                                   std::string(kTessorHostSetting) +
                                   " at it (unless the settings file names " + kTessorHostSetting + ")"});
}

std::unique_ptr<rotation_server::RotationServer> StartInProcessRotation() {
    if (!engine::Settings::GetBool(kAdRotationInProcessSetting, true)) return nullptr;
    // An address in the settings (an empty one included: ads off) is the
    // player's or the developer's choice; the in-process server would hide it.
    const engine::SettingValues& values = engine::Platform::Current().settings;
    if (values.count(kTessorHostSetting)) return nullptr;

    const char* const failure = "In-process ad rotation server not started, the game goes on without ads: ";
    engine::Result<std::string> blocks = engine::Resources::ReadText(kSandboxBlocksResource);
    if (!blocks) {
        engine::LogError(failure + blocks.error().message);
        return nullptr;
    }
    rotation_server::Options options;
    // Port 0 lets the system choose a free port, so the address is unknown until Start returns.
    options.port = 0;
    options.blocksJson = std::move(*blocks);
    std::string error;
    std::unique_ptr<rotation_server::RotationServer> server =
        rotation_server::RotationServer::Start(std::move(options), error);
    if (!server) {
        engine::LogError(failure + error);
        return nullptr;
    }
    // Set only once the server exists: BaseUrl() then has the real port, and a failed start leaves
    // the setting as it was.
    engine::Settings::Set(kTessorHostSetting, server->BaseUrl());
    engine::Log("In-process ad rotation server: " + server->BaseUrl());
    return server;
}

}  // namespace app
