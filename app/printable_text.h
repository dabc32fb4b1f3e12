// Text from a file shown in a message, made safe for a terminal: bytes
// outside printable ASCII become \xNN escapes (a binary file can hold control
// sequences), and a long text is cut with "..." so one line stays one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

std::string PrintableText(std::string_view text, std::size_t maxChars = 40);

}  // namespace app
