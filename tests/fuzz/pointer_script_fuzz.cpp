// Pointer scripts: any bytes give commands or "line N: ...", never a crash;
// the numbers of a script that parses are finite.
#include <cmath>
#include <cstdlib>

#include "app/pointer_script.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    engine::Result<app::PointerScript> script = app::ParsePointerScript(text);
    if (!script) return 0;
    for (const app::PointerCommand& c : script->commands) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.amount) || c.amount < 0) std::abort();
    }
    return 0;
}
