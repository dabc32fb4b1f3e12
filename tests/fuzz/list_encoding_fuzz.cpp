// Stored lists of the preferences (int arrays, id lists): any text parses or
// gives nullopt, and what parses joins back to a text that parses the same.
#include <cstdlib>

#include "player/list_encoding.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    (void)ListEncoding::ParseInt(text);
    if (const auto list = ListEncoding::ParseSpaceList(text)) {
        if (ListEncoding::ParseSpaceList(ListEncoding::JoinSpaceList(*list)) != list) std::abort();
    }
    if (const auto list = ListEncoding::ParseCommaList(text)) {
        if (ListEncoding::ParseCommaList(ListEncoding::JoinCommaList(*list)) != list) std::abort();
    }
    return 0;
}
