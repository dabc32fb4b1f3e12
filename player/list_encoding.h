// The text and bit forms in which the game keeps lists of ints in the
// preferences store:
//   space list  "3 10 7"   Storage's int arrays; the empty array is ""
//   comma list  "0,1,2"    the id lists of the catalogues; "" is the empty list
//   bit set     0b101      one int, bit i set when item i is included
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ListEncoding {
  public:
    // A decimal 32-bit int: optional white space around it, an optional sign,
    // then digits. Anything else, or a value out of range, gives nullopt.
    static std::optional<int> ParseInt(std::string_view text);

    // Values joined by one space; parsing splits at every space and keeps empty
    // pieces, so "" and "1  2" do not parse (nullopt).
    static std::string JoinSpaceList(std::span<const int> values);
    static std::optional<std::vector<int>> ParseSpaceList(std::string_view text);

    // Values joined by ","; "" is the empty list, any piece that is not an int
    // (including an empty piece, as in "1,,2") makes the whole text nullopt.
    static std::string JoinCommaList(std::span<const int> values);
    static std::optional<std::vector<int>> ParseCommaList(std::string_view text);

    // Bit sets over items 0 to 31. An index outside that range is never
    // included and leaves a set unchanged.
    static constexpr int kBitSetCapacity = 32;
    static bool BitSetContains(int bits, int index);
    static int BitSetWith(int bits, int index);
    static int BitSetWithout(int bits, int index);
    static std::vector<int> BitSetItems(int bits);  // included indices, ascending
};
