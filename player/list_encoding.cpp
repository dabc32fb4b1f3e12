/*
 * Turns lists of ints into text or single bits and back. Both text forms share Join and Split and
 * differ in the separator and in how they read an empty text; Split hands each piece to ParseInt,
 * and one bad piece fails the whole list. The bit set functions check the index before they shift.
 */
#include "player/list_encoding.h"

#include <charconv>

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Join(std::span<const int> values, char separator) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += separator;
        text += std::to_string(values[i]);
    }
    return text;
}

// For "3,10" the first round cuts at 1 and keeps 3, the second finds no separator, takes the rest
// as 10 and returns. At least one piece is parsed, so an empty text fails here.
std::optional<std::vector<int>> Split(std::string_view text, char separator) {
    std::vector<int> values;
    for (;;) {
        std::size_t cut = text.find(separator);
        auto value = ListEncoding::ParseInt(text.substr(0, cut));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (cut == std::string_view::npos) return values;
        text.remove_prefix(cut + 1);
    }
}

// The shift is unsigned so that index 31 can use the top bit; an index of 32 or more would be
// undefined, so callers test InRange first.
unsigned Bit(int index) { return 1u << static_cast<unsigned>(index); }
bool InRange(int index) { return index >= 0 && index < ListEncoding::kBitSetCapacity; }

}  // namespace

std::optional<int> ListEncoding::ParseInt(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-1"
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "12x", where from_chars itself succeeds
    // with 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string ListEncoding::JoinSpaceList(std::span<const int> values) { return Join(values, ' '); }

std::optional<std::vector<int>> ListEncoding::ParseSpaceList(std::string_view text) {
    return Split(text, ' ');
}

std::string ListEncoding::JoinCommaList(std::span<const int> values) { return Join(values, ','); }

std::optional<std::vector<int>> ListEncoding::ParseCommaList(std::string_view text) {
    // Split would refuse the empty text, which here stands for a list without items.
    if (text.empty()) return std::vector<int>{};
    return Split(text, ',');
}

bool ListEncoding::BitSetContains(int bits, int index) {
    return InRange(index) && (static_cast<unsigned>(bits) & Bit(index)) != 0;
}

int ListEncoding::BitSetWith(int bits, int index) {
    if (!InRange(index)) return bits;
    return static_cast<int>(static_cast<unsigned>(bits) | Bit(index));
}

int ListEncoding::BitSetWithout(int bits, int index) {
    if (!InRange(index)) return bits;
    // Bits 5 without index 2 gives 5 & ~4 = 1; a bit that is already clear stays clear.
    return static_cast<int>(static_cast<unsigned>(bits) & ~Bit(index));
}

std::vector<int> ListEncoding::BitSetItems(int bits) {
    std::vector<int> items;
    for (int i = 0; i < kBitSetCapacity; ++i)
        if (BitSetContains(bits, i)) items.push_back(i);
    return items;
}
