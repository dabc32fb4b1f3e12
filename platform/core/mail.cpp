/*
 * Builds plain-text messages and hands out the sender that carries them. Mail() returns the
 * current platform's sender or, where there is none, one that refuses everything. ComposeMail()
 * turns a message into complete mail text: it checks both addresses, flattens the subject to one
 * line and encodes it if needed, then makes the body's line breaks CRLF and writes it as Base64.
 * The SMTP settings are declared separately by DeclareMailSettings().
 */
#include "platform/mail.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"
#include "platform/settings.h"

namespace engine {
namespace {

// The sender of a platform without mail: every message is refused at once.
class MailOff final : public IMailSender {
public:
    // The callback is dropped without being called, so the caller learns of the refusal only from
    // the returned status.
    Status Send(MailMessage, MailCallback) override { return Error{"Mail is off on this platform"}; }
    void Poll() override {}
    int pendingCount() const override { return 0; }
};

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Control characters (CR and LF among them) would end the header line; a
// subject is one line, so they become spaces.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

// RFC 2047 encoded words of at most 75 characters each, cut between UTF-8
// characters, folded onto continuation lines.
std::string EncodedSubject(std::string_view subject) {
    std::string out;
    std::size_t start = 0;
    while (start < subject.size()) {
        std::size_t end = std::min(subject.size(), start + 45);  // 45 bytes -> 60 base64 characters
        // If the cut falls inside a character, it moves back to that character's first byte: 23
        // two-byte characters (46 bytes) split into 44 and 2 bytes, not 45 and 1. Stopping at
        // start + 1 keeps the outer loop advancing even on malformed text.
        while (end < subject.size() && end > start + 1 && (static_cast<unsigned char>(subject[end]) & 0xC0) == 0x80)
            --end;
        // Decoders drop the folding whitespace between neighbouring encoded words, so the subject
        // gains no spaces.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(subject.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

// Every line break of the player's text (CRLF, lone CR, lone LF) as CRLF.
std::string CrlfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Swallows the LF of a CRLF pair so that the pair counts as one break.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string DateHeader(std::chrono::system_clock::time_point date) {
    using namespace std::chrono;
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // floor rounds down before 1970 too, so the time of day is never negative: one second before
    // the epoch gives "Wed, 31 Dec 1969 23:59:59 +0000".
    const auto day = floor<days>(date);
    const year_month_day ymd(day);
    const hh_mm_ss time(floor<seconds>(date - day));
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02u %s %d %02d:%02d:%02d +0000", kDays[weekday(day).c_encoding()],
                  static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                  static_cast<int>(ymd.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace

IMailSender& Mail() {
    if (IMailSender* sender = Platform::Current().mail.get()) return *sender;
    static MailOff off;
    return off;
}

void DeclareMailSettings() {
    Settings::Declare({kSmtpHostSetting, "", false, "SMTP server of the review mail; empty turns the mail off"});
    Settings::Declare({kSmtpPortSetting, std::to_string(kDefaultSmtpPort), false,
                       "SMTP port; the connection is upgraded with STARTTLS"});
    Settings::Declare({kSmtpMailboxSetting, "", false,
                       "mailbox that logs in to the SMTP server and sends the mail; empty turns the mail off"});
    Settings::Declare({kSmtpPasswordSetting, "", true, "password of that mailbox"});
    Settings::Declare({kSmtpCaFileSetting, "", false,
                       "PEM file of trusted certificates used instead of the system's (for tests); "
                       "empty keeps the system's"});
}

// Accepts exactly one '@' with text on both sides, and no spaces, control characters or address
// punctuation. An empty string fails for want of an '@'; bytes from 0x80 up pass.
bool IsPlainMailbox(std::string_view address) {
    const auto at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos)
        return false;
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F) return false;
        if (std::string_view("<>()[],;:\\\"").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

// Each three bytes become four characters of six bits: "Man" gives "TWFu". One or two bytes left
// over are filled up with zero bits and padded with '=': "M" gives "TQ==".
std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Result<std::string> ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point date) {
    // Both addresses go into the headers unchanged, so these checks are what keeps a line break in
    // one of them from starting another header.
    if (!IsPlainMailbox(message.from)) return Error{"The sender is not a plain mail address"};
    if (!IsPlainMailbox(message.to)) return Error{"The recipient is not a plain mail address"};
    const std::string subject = OneLine(message.subject);
    std::string text;
    text += "Date: " + DateHeader(date) + "\r\n";
    text += "From: <" + message.from + ">\r\n";
    text += "To: <" + message.to + ">\r\n";
    // A long ASCII subject is encoded too, because only the encoded form is folded; 900 stays
    // below the 998 characters a mail line may hold.
    text += "Subject: " + (IsAscii(subject) && subject.size() <= 900 ? subject : EncodedSubject(subject)) + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n";
    text += "\r\n";
    const std::string body = Base64(CrlfLines(message.body));
    // 76 is the MIME limit for a Base64 line; 100 characters give lines of 76 and 24, and an empty
    // body gives none.
    for (std::size_t i = 0; i < body.size(); i += 76) text += body.substr(i, 76) + "\r\n";
    return text;
}

}  // namespace engine
