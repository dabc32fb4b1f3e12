// Dbg: the game's debug logger. Its messages are for a developer's build
// only; in the game every message is discarded.
#pragma once

#include <string_view>

namespace cutting {

struct Dbg {
    static void Log(std::string_view message) { (void)message; }
};

}  // namespace cutting
