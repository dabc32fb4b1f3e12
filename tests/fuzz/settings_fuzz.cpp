// The settings file: any bytes give values or a failure, never a crash.
#include "platform/settings.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    engine::Result<engine::SettingValues> values = engine::Settings::ParseJson(text, "fuzz-settings.json");
    if (values) {
        for (const auto& [key, value] : *values) (void)(key.size() + value.size());
    }
    return 0;
}
