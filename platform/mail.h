// Outgoing mail of the process: one plain-text message at a time handed to
// the installed sender, delivered asynchronously.
//
// Send checks and composes the message at once and only queues it; the
// frame never waits on the mail server. The engine polls the installed
// sender once per frame (at the start of Engine::Step, beside the HTTP
// client) and the outcome reaches its callback there, on the main thread, in
// a later frame. A sender outlives screens, so a callback must not capture
// objects of a screen.
//
// What the player types is the body only: it is sent base64-encoded, so no
// text in it can start a header line or add a recipient; the subject and the
// addresses may hold no line break (a subject's other control characters
// become spaces, an address with one is refused).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace engine {

struct MailMessage {
    std::string from;     // "box@example.org": the sender's mailbox
    std::string to;       // one recipient mailbox
    std::string subject;  // one line of UTF-8 text
    std::string body;     // UTF-8 text; line breaks of any kind are sent as CRLF
};

using MailCallback = std::function<void(Status)>;

class IMailSender {
public:
    virtual ~IMailSender() = default;
    // Queues the message, or says why it cannot be sent at all (a bad
    // address, mail switched off); then `done` never runs. Otherwise `done`
    // runs once, in a later Poll, with the server's verdict.
    virtual Status Send(MailMessage message, MailCallback done) = 0;
    // Advances the deliveries without blocking and runs the callbacks of the
    // finished ones. Called by the engine once per frame.
    virtual void Poll() = 0;
    // Messages queued whose callbacks have not run yet.
    virtual int pendingCount() const = 0;
};

// The installed platform's sender (platform/platform.h); without one, a sender
// that refuses every message with "Mail is off on this platform".
IMailSender& Mail();

// Settings of the mail account. The mailbox logs in and is the sender; an
// empty host or mailbox leaves mail off.
inline constexpr const char* kSmtpHostSetting = "smtp_host";
inline constexpr const char* kSmtpPortSetting = "smtp_port";          // 587: STARTTLS
inline constexpr const char* kSmtpMailboxSetting = "smtp_mailbox";    // login and sender address
inline constexpr const char* kSmtpPasswordSetting = "smtp_password";  // secret
inline constexpr const char* kSmtpCaFileSetting = "smtp_ca_file";     // tests: trusted roots instead of the system's
inline constexpr int kDefaultSmtpPort = 587;
// Declares the keys above (before the settings file is read).
void DeclareMailSettings();

// Whether `address` is one bare mailbox ("name@host"): no spaces, control
// characters, angle brackets, commas or other characters that would let it
// name a second recipient or break the SMTP command it goes into.
bool IsPlainMailbox(std::string_view address);

// The message as sent over SMTP (RFC 5322 with MIME), lines ending in CRLF:
// Date, From, To, Subject (RFC 2047 base64 when it is not plain ASCII),
// MIME-Version, Content-Type text/plain UTF-8, Content-Transfer-Encoding
// base64, an empty line and the body in base64 lines of 76 characters.
// An error when an address is not a plain mailbox.
Result<std::string> ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point date);

// Standard base64 (RFC 4648) with padding, on one line.
std::string Base64(std::string_view bytes);

}  // namespace engine
