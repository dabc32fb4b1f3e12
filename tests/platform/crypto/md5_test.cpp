// MD5 against the test suite of RFC 1321 (appendix A.5) and a few texts
// around the 64-byte block boundary, where padding mistakes show.
#include <gtest/gtest.h>

#include <string>

#include "platform/md5.h"

// Compares Md5Hex with published digests, first for ordinary texts and then for lengths where the
// padding changes shape. The expected strings are lowercase, so the case of the hex digits is
// checked as well.
TEST(Md5, GivesTheDigestsOfTheReferenceSuiteInLowercaseHex) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(engine::Md5Hex(text), digest) << '"' << text << '"';
}

// Padding adds one marker byte and an 8-byte length. With 55 bytes that makes exactly 64, one
// block; with 56 it spills into a second, and a text of 64 gets a whole block of padding. The
// explicit length of 3 keeps the zero byte inside the string, so hashing that stopped there would
// give the digest of "a" instead.
TEST(Md5, PadsTextsAroundTheBlockBoundaryAndHashesEveryByte) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(engine::Md5Hex(text), digest) << text.size() << " bytes";
}
