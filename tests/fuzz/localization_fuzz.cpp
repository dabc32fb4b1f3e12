// Localization tables: the table is read, and each of its texts is filled
// as a template with two arguments, the way labels use them.
#include "tests/fuzz/fuzz_input.h"
#include "ui/localization_format.h"
#include "ui/localization_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    std::string error;
    const auto table = BaseModule::LocalizedData::Parse(text, error);
    if (!table) return 0;
    const BaseModule::LocalizedArgs args{"7", 0.5};
    for (const auto& item : table->items) {
        (void)BaseModule::FormatLocalized(item.value, args);
        (void)BaseModule::FormatLocalized(item.key, {});
    }
    return 0;
}
