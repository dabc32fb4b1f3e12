// ASCII lower-casing for names used as keys (sprite names, ids).
#pragma once

#include <string>
#include <string_view>

namespace BaseModule {

inline std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace BaseModule
