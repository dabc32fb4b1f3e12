// The desktop game's own ad-rotation server: so that a player sees ads out of
// the box, the game runs the loopback rotation server (tools/rotation_server)
// in-process with the sandbox blocks and points the ads module's rotation
// address at it, unless the settings file names that address itself.
#pragma once

#include <memory>

#include "tools/rotation_server/rotation_server.h"

namespace app {

// Bool, default true: start the in-process rotation server.
inline constexpr const char* kAdRotationInProcessSetting = "ad_rotation_in_process";
// The rotation server's address (scheme and host, no trailing slash; empty
// turns ads off). The ads module declares and reads it; the app only sets it,
// so it names the key itself rather than linking the ads module for it.
inline constexpr const char* kTessorHostSetting = "tessor_host";
// The sandbox blocks document the server hands out.
inline constexpr const char* kSandboxBlocksResource = "ads/sandbox_blocks";

// Declares kAdRotationInProcessSetting (before the settings file is read).
void DeclareAdRotationSettings();

// With the installed platform's settings and resources: when
// kAdRotationInProcessSetting is on and the settings do not name
// kTessorHostSetting, starts the server on 127.0.0.1 (a free port, plain
// HTTP, no signing salt) with the sandbox blocks, sets kTessorHostSetting to
// its address and logs that address. Null when it was not asked for, or when
// it could not start (one error logged; the game goes on without ads). The
// caller keeps the server for the run.
std::unique_ptr<rotation_server::RotationServer> StartInProcessRotation();

}  // namespace app
