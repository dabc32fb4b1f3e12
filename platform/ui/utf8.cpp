// UTF-8 decoding and the case maps of the scripts the game's languages use.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/ui_text.h"

namespace ui {

// Does not fail on bad input: a malformed sequence gives U+FFFD and the decoder moves on by one
// byte, so it finds the next good character. The bytes E2 82 41 give U+FFFD, U+FFFD and 'A'.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is an upper limit.
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        char32_t cp;
        int extra;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // Reached by a continuation byte without a lead, or by a byte from 0xF8 up.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Must come before the loop, which reads up to p[i + extra].
        if (i + static_cast<std::size_t>(extra) >= n) {  // cut short at the end
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = p[i + static_cast<std::size_t>(k)];
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of extra bytes. C0 80 decodes to 0, below the 0x80 that a
        // two-byte form must reach, so it is refused.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Surrogates and values past U+10FFFF become U+FFFD, so the output is well-formed UTF-8. As an
// example, 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Returns the byte length left after the last character is dropped, and 0 for empty text. It steps
// back over continuation bytes to the lead, at most four bytes from the end: for 61 C3 A9 it
// returns 1.
std::size_t Utf8DropLast(std::string_view s) {
    if (s.empty()) return 0;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && s.size() - i < 4) --i;
    return i;
}

namespace {

// Ignores ASCII case and takes a full language name or a code. The code must end there or be
// followed by '-' or '_', so "tr-TR" matches and "trx" does not.
bool IsTurkic(std::string_view language) {
    std::string l;
    for (char c : language) l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    auto starts = [&](std::string_view p) {
        return l.size() >= p.size() && l.compare(0, p.size(), p) == 0 &&
               (l.size() == p.size() || l[p.size()] == '-' || l[p.size()] == '_');
    };
    return l == "turkish" || l == "azerbaijani" || starts("tr") || starts("az");
}

// Ranges where case pairs alternate, each starting with an upper-case letter.
struct PairRange {
    char32_t first, last;
};
// Both ends are inclusive and each range holds whole pairs. Upper and Lower go by the offset from
// first, so a range must begin on an upper-case letter, whether its code is even or odd, and end
// on a lower-case one.
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F},
};

// Maps one code point to one, so a letter whose upper-case form needs two, such as U+00DF, stays
// as it is. Letters outside the listed ranges also pass through.
char32_t Upper(char32_t c, bool turkic) {
    if (c >= 'a' && c <= 'z') return turkic && c == 'i' ? char32_t(0x0130) : c - 32;
    if (c < 0x80) return c;
    // U+00F7 is the division sign, which sits among the letters but has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x0178;
    if (c == 0x0131) return 'I';
    if (c == 0x017F) return 'S';
    // The final sigma, U+03C2, shares its capital with U+03C3; subtracting 32 would give the
    // unassigned U+03A2.
    if (c >= 0x03B1 && c <= 0x03C9) return c == 0x03C2 ? char32_t(0x03A3) : c - 32;
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return c - 37;
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD || c == 0x03CE) return c - 63;
    if (c >= 0x0430 && c <= 0x044F) return c - 32;
    if (c >= 0x0450 && c <= 0x045F) return c - 80;
    if (c == 0x04CF) return 0x04C0;
    // An odd offset marks the lower-case letter: 0x0107 is 7 past 0x0100, so it becomes 0x0106.
    for (const PairRange& r : kPairs)
        if (c >= r.first && c <= r.last) return (c - r.first) % 2 == 0 ? c : c - 1;
    return c;
}

// Mostly the reverse of Upper, but not a full round trip: U+03A3 always becomes U+03C3, even at
// the end of a word, and U+0130 becomes a plain 'i' in every language.
char32_t Lower(char32_t c, bool turkic) {
    if (c >= 'A' && c <= 'Z') return turkic && c == 'I' ? char32_t(0x0131) : c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x0178) return 0xFF;
    if (c == 0x0130) return 'i';
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 32;
    if (c == 0x0386) return 0x03AC;
    if (c >= 0x0388 && c <= 0x038A) return c + 37;
    if (c == 0x038C) return 0x03CC;
    if (c == 0x038E || c == 0x038F) return c + 63;
    if (c >= 0x0410 && c <= 0x042F) return c + 32;
    if (c >= 0x0400 && c <= 0x040F) return c + 80;
    if (c == 0x04C0) return 0x04CF;
    for (const PairRange& r : kPairs)
        if (c >= r.first && c <= r.last) return (c - r.first) % 2 == 0 ? c + 1 : c;
    return c;
}

}  // namespace

// Keeps the number of code points but not always of bytes: a Turkish 'i' takes one byte and its
// capital U+0130 two. Malformed input comes out as U+FFFD.
std::string ToUpper(std::string_view utf8, std::string_view language) {
    bool turkic = IsTurkic(language);
    std::u32string s = DecodeUtf8(utf8);
    for (char32_t& c : s) c = Upper(c, turkic);
    return EncodeUtf8(s);
}

std::string ToLower(std::string_view utf8, std::string_view language) {
    bool turkic = IsTurkic(language);
    std::u32string s = DecodeUtf8(utf8);
    for (char32_t& c : s) c = Lower(c, turkic);
    return EncodeUtf8(s);
}

}  // namespace ui
