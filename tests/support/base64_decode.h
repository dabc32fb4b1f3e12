// Base64 decoding for tests that read mails back: the standard alphabet,
// padding and line breaks skipped. Kept apart from the code under test so a
// fault in the game's encoder cannot hide in a shared decoder.
#pragma once

#include <string>

namespace test_support {

inline std::string Decoded64(const std::string& text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const auto v = kAlphabet.find(c);
        if (v == std::string::npos) continue;  // padding and line breaks
        bits = bits << 6 | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

}  // namespace test_support
