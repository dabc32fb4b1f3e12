// The desktop's mail sender: libcurl's SMTP over a multi handle advanced
// without blocking each time the engine polls it. The connection must be
// upgraded with STARTTLS (a server that does not offer it fails the
// message), and the server's certificate and host name are always verified;
// the CA-file setting only swaps the trusted roots (tests trust their own
// loopback certificate that way). The password is never logged.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/mail.h"
#include "platform/settings.h"

namespace engine::net {

struct CurlMailOptions {
    std::string host;
    int port = kDefaultSmtpPort;
    std::string mailbox;   // the login
    std::string password;  // empty: no login
    std::string caFile;    // see kSmtpCaFileSetting
    double timeoutSeconds = 60;  // the whole delivery, connecting included
};

// The options given by settings values; none, with one information line in
// the log, when the host or the mailbox is empty (mail is then off). A port
// that is not a number from 1 to 65535 is logged and 587 is used.
std::optional<CurlMailOptions> CurlMailOptionsFrom(const SettingValues& values);

std::unique_ptr<IMailSender> MakeCurlMailSender(CurlMailOptions options);

}  // namespace engine::net
