// Pointer scripts drive the game without a person: one command a line.
//
//   press X Y        press the pointer at screen pixel (X, Y), origin bottom left
//   move X Y         move the pointer (held or not)
//   release          release the pointer where it is
//   wait N           let N frames pass
//   wait Ss          let S simulated seconds pass (for example "wait 0.5s")
//   key escape       press and release the back key
//   # ...            a comment; blank lines are skipped
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/result.h"

namespace app {

struct PointerCommand {
    enum class Kind { Press, Move, Release, WaitFrames, WaitSeconds, BackKey };
    Kind kind;
    float x = 0, y = 0;
    double amount = 0;  // frames or seconds for the waits
};

struct PointerScript {
    std::vector<PointerCommand> commands;
};

// The script, or "line N: ..." naming the first bad line.
// Text from the script (commands, numbers) appears in messages as printable
// text only.
engine::Result<PointerScript> ParsePointerScript(const std::string& text);

// The script in the file at `path`, or why not: "cannot read script PATH",
// "script PATH is not a regular file" (a folder, a device), or
// "PATH: line N: ..." for a bad line.
engine::Result<PointerScript> ReadPointerScriptFile(const std::string& path);

}  // namespace app
