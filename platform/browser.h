// The system's web browser: opens an address outside the game (the store
// page, for one). The installed platform supplies the opener (the desktop
// uses SDL's); without one nothing opens and the address is logged.
#pragma once

#include <string>

namespace engine {

// Opens `url` in the system browser; false (logged) when it cannot.
bool OpenInBrowser(const std::string& url);

}  // namespace engine
