/*
 * Copies printable ASCII and writes other bytes as four-character escapes until the output limit
 * is reached.
 */
#include "app/printable_text.h"

#include <cstdio>

namespace app {

std::string PrintableText(std::string_view text, std::size_t maxChars) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Counts output characters, so an escape begun at 39 of 40 ends at 43 before the "...".
        if (out.size() >= maxChars) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        // A backslash is escaped too, so one in the text can't pass for an escape.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

}  // namespace app
