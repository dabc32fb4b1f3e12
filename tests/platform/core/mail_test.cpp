// The composed review mail: headers, the base64 body, and that nothing the
// player types (or a bad address) can add a header line or a recipient.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mail.h"
#include "tests/support/base64_decode.h"

namespace engine {
namespace {

using test_support::Decoded64;

// A composed mail cut at its first blank line, so tests can check headers by position and decode
// the body on its own.
struct Parts {
    std::vector<std::string> headers;  // one entry per header line, folded lines joined
    std::string body;                  // as sent, CRLF lines
};

// The mail must hold a blank line, and each header line must end in CRLF, because the offsets
// below are computed from the results of find without checking for npos.
Parts Split(const std::string& mail) {
    Parts p;
    const auto end = mail.find("\r\n\r\n");
    // Adding 2 keeps the CRLF of the last header, so the loop finds a line end for that one too.
    // The body starts 4 past the match, after both line breaks.
    std::string head = mail.substr(0, end + 2);
    p.body = mail.substr(end + 4);
    for (std::size_t at = 0; at < head.size();) {
        const auto eol = head.find("\r\n", at);
        std::string line = head.substr(at, eol - at);
        // A line that starts with a space continues the header before it. Joining them keeps a
        // long folded subject in one entry, so the index of each header stays fixed.
        if (!line.empty() && line[0] == ' ' && !p.headers.empty()) p.headers.back() += line;
        else p.headers.push_back(line);
        at = eol + 2;
    }
    return p;
}

// A Saturday with a one-digit day, minute and second, so the expected "09 Mar" and "14:05:07" also
// check the zero padding.
const auto kDate = std::chrono::sys_days{std::chrono::year{2024} / 3 / 9} + std::chrono::hours{14} +
                   std::chrono::minutes{5} + std::chrono::seconds{7};

// The rows cover both padding lengths, no padding and empty input. The bytes FF FE must give
// "//4=", which fails if chars are widened as signed values.
TEST(Base64, MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> rows[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (const auto& [in, out] : rows) EXPECT_EQ(Base64(in), out) << in;
}

TEST(ComposeMail, GivesTheHeadersAndTheBodyInBase64) {
    Result<std::string> mail = ComposeMail({"box@studio.test", "team@studio.test", "Review 3 stars", "Кольцо\nкрасивое"},
                                           kDate);
    ASSERT_TRUE(mail) << mail.error().message;
    const Parts p = Split(*mail);
    // The whole list is compared, so order counts too. Other tests here read the subject as
    // headers[3].
    EXPECT_EQ(p.headers, (std::vector<std::string>{
                             "Date: Sat, 09 Mar 2024 14:05:07 +0000", "From: <box@studio.test>",
                             "To: <team@studio.test>", "Subject: Review 3 stars", "MIME-Version: 1.0",
                             "Content-Type: text/plain; charset=UTF-8", "Content-Transfer-Encoding: base64"}));
    EXPECT_EQ(Decoded64(p.body), "Кольцо\r\nкрасивое");
}

TEST(ComposeMail, NoTypedTextAddsAHeaderOrARecipient) {
    const std::string long_text(500, 'x');
    // The bodies mix CRLF, lone CR, lone LF, a blank line and a lone dot. The last is 510 bytes
    // once its break is CRLF, which makes 680 base64 characters and so needs at least nine lines
    // of 76.
    const std::vector<std::string> bodies = {"ok\r\nBcc: x@y", "\r\n\r\nBcc: x@y\r\n.\r\nRCPT TO:<x@y>",
                                             "line\rBcc: x@y\nTo: z@w", long_text + "\nBcc: x@y"};
    for (const std::string& body : bodies) {
        Result<std::string> mail = ComposeMail({"box@studio.test", "team@studio.test", "Review\r\nBcc: x@y", body}, kDate);
        ASSERT_TRUE(mail);
        const Parts p = Split(*mail);
        EXPECT_EQ(p.headers.size(), 7u) << *mail;
        // rfind with position 0 matches only at the start of the string, so "Bcc" inside the
        // subject's own text is allowed.
        for (const std::string& h : p.headers) EXPECT_NE(h.rfind("Bcc", 0), 0u) << h;
        // Every body line is base64 of at most 76 characters: nothing for a
        // server to read as a command or a header.
        for (std::size_t at = 0; at < p.body.size();) {
            const auto eol = p.body.find("\r\n", at);
            const std::string line = p.body.substr(at, eol - at);
            EXPECT_LE(line.size(), 76u);
            EXPECT_EQ(line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                      std::string::npos) << line;
            // This steps past the CRLF, so the last body line must end in one as well for the loop
            // to finish.
            at = eol + 2;
        }
        std::string expected;  // every kind of line break arrives as CRLF
        for (std::size_t i = 0; i < body.size(); ++i) {
            // The CR of a CRLF pair is dropped and its LF then adds the full pair, so "\r\n"
            // counts as one break while a lone CR or LF also becomes one.
            if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
            expected += body[i] == '\r' || body[i] == '\n' ? std::string("\r\n") : std::string(1, body[i]);
        }
        EXPECT_EQ(Decoded64(p.body), expected);
        // CR and LF are each replaced by a space, hence the two spaces before "Bcc".
        EXPECT_EQ(p.headers[3], "Subject: Review  Bcc: x@y") << "a subject stays one line";
    }
}

TEST(ComposeMail, ANonAsciiSubjectIsEncodedInWholeCharacters) {
    const std::string subject = "Отзыв: " + std::string(40, 'a') + " кольцо с рубином и изумрудом";
    Result<std::string> mail = ComposeMail({"box@studio.test", "team@studio.test", subject, ""}, kDate);
    ASSERT_TRUE(mail);
    const std::string header = Split(*mail).headers[3];
    ASSERT_EQ(header.rfind("Subject: =?UTF-8?B?", 0), 0u) << header;
    std::string decoded;
    // The prefix "=?UTF-8?B?" is 10 characters long. Base64 has no question mark, so the next "?="
    // closes the word, and the spaces between words are skipped by the search.
    for (std::size_t at = 0; (at = header.find("=?UTF-8?B?", at)) != std::string::npos;) {
        const auto end = header.find("?=", at + 10);
        const std::string word = Decoded64(header.substr(at + 10, end - at - 10));
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 just
        // for them. A word starting with one would mean a two-byte Cyrillic letter was split.
        EXPECT_NE(static_cast<unsigned char>(word.front()) & 0xC0, 0x80u) << "a word starts on a character";
        decoded += word;
        at = end + 2;
    }
    EXPECT_EQ(decoded, subject);
}

TEST(ComposeMail, RefusesAddressesThatAreNotOnePlainMailbox) {
    // Each bad address is tried as recipient and as sender, with a good one in the other place, so
    // a refusal can come only from the bad one.
    for (const char* bad : {"", "nobody", "a@b,c@d", "a@b>\r\nRCPT TO:<c@d", "a b@c", "<a@b>", "a@b@c", "@b", "a@"}) {
        EXPECT_FALSE(IsPlainMailbox(bad)) << bad;
        EXPECT_FALSE(ComposeMail({"box@studio.test", bad, "s", "b"}, kDate)) << bad;
        EXPECT_FALSE(ComposeMail({bad, "box@studio.test", "s", "b"}, kDate)) << bad;
    }
    EXPECT_TRUE(IsPlainMailbox("first.last+tag@mail.studio-test.org"));
}

}  // namespace
}  // namespace engine
