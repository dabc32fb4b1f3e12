/*
 * Pins down how ints and lists of ints are written as text, and how a set of small indices is
 * packed into the bits of one int. The list tests check the joined text and the way back
 * separately, so a mistake shared by both directions would still show. A malformed text is refused
 * as a whole with nullopt, not cut to the part that could be read.
 */
#include "player/list_encoding.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace {

using Ints = std::vector<int>;

// Blanks around the number are dropped but not inside it, and one sign is allowed. 2147483648, one
// past INT_MAX, is refused, not clamped.
TEST(ListEncoding, ParseIntAcceptsWhatADecimalIntLooksLike) {
    struct Row {
        const char* text;
        std::optional<int> value;
    } rows[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {" 12\t", 12},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1.5", std::nullopt},
        {"1,2", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ListEncoding::ParseInt(row.text), row.value) << '"' << row.text << '"';
}

TEST(ListEncoding, SpaceListJoinsWithSingleSpacesAndReadsBack) {
    EXPECT_EQ(ListEncoding::JoinSpaceList(Ints{3, 10, 7}), "3 10 7");
    EXPECT_EQ(ListEncoding::JoinSpaceList(Ints{-1}), "-1");
    EXPECT_EQ(ListEncoding::JoinSpaceList(Ints{}), "");
    EXPECT_EQ(ListEncoding::ParseSpaceList("3 10 7"), (Ints{3, 10, 7}));
}

// An empty list joins to "", yet "" reads back as one empty piece, which is no int, so an empty
// space list does not survive the round trip.
TEST(ListEncoding, SpaceListKeepsEmptyPiecesSoTheyFail) {
    for (const char* text : {"", "1  2", " 1", "1 ", "1,2", "1 x"})
        EXPECT_EQ(ListEncoding::ParseSpaceList(text), std::nullopt) << '"' << text << '"';
}

TEST(ListEncoding, CommaListJoinsWithoutSpacesAndTheEmptyStringIsTheEmptyList) {
    EXPECT_EQ(ListEncoding::JoinCommaList(Ints{0, 1, 2, 3, 4}), "0,1,2,3,4");
    EXPECT_EQ(ListEncoding::JoinCommaList(Ints{}), "");
    EXPECT_EQ(ListEncoding::ParseCommaList(""), Ints{});
    EXPECT_EQ(ListEncoding::ParseCommaList("5"), Ints{5});
    EXPECT_EQ(ListEncoding::ParseCommaList("0,1,2,3,4"), (Ints{0, 1, 2, 3, 4}));
    for (const char* text : {",", "1,", ",1", "1,,2", "1 2", "a,b"})
        EXPECT_EQ(ListEncoding::ParseCommaList(text), std::nullopt) << '"' << text << '"';
}

TEST(ListEncoding, BitSetIncludesExactlyTheItemsSet) {
    int bits = 0;
    bits = ListEncoding::BitSetWith(bits, 0);
    bits = ListEncoding::BitSetWith(bits, 2);
    // Bit 31 is the sign bit, so the set is a negative int from here on.
    bits = ListEncoding::BitSetWith(bits, 31);
    EXPECT_TRUE(ListEncoding::BitSetContains(bits, 0));
    EXPECT_FALSE(ListEncoding::BitSetContains(bits, 1));
    EXPECT_TRUE(ListEncoding::BitSetContains(bits, 31));
    EXPECT_EQ(ListEncoding::BitSetItems(bits), (Ints{0, 2, 31}));
    EXPECT_EQ(ListEncoding::BitSetItems(ListEncoding::BitSetWithout(bits, 31)), (Ints{0, 2}));
    EXPECT_EQ(ListEncoding::BitSetWith(5, 0), 5);  // already included
}

TEST(ListEncoding, BitSetIgnoresIndicesOutsideItsRange) {
    for (int index : {-1, 32, 1000}) {
        // -1 has all 32 bits set, so only a range check can make this false.
        EXPECT_FALSE(ListEncoding::BitSetContains(-1, index)) << index;
        EXPECT_EQ(ListEncoding::BitSetWith(6, index), 6) << index;
        EXPECT_EQ(ListEncoding::BitSetWithout(6, index), 6) << index;
    }
}

}  // namespace
