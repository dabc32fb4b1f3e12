// A mail sender for tests that records every message. Like the real one it
// checks the addresses at once (ComposeMail) and answers in the poll after
// the message was sent; `failWith` makes every later delivery fail with that
// text, `refuseWith` refuses the messages at Send, and while `hold` is set
// nothing is answered.
//
//   auto mail = std::make_unique<engine::FakeMailSender>();
//   engine::FakeMailSender& fake = *mail;
//   platform.mail = std::move(mail);
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/mail.h"

namespace engine {

class FakeMailSender final : public IMailSender {
public:
    // Messages accepted by Send, in order.
    const std::vector<MailMessage>& sent() const { return sent_; }
    bool hold = false;
    std::string failWith;    // non-empty: deliveries fail with this message
    std::string refuseWith;  // non-empty: Send refuses with this message

    Status Send(MailMessage message, MailCallback done) override;
    void Poll() override;
    int pendingCount() const override { return static_cast<int>(waiting_.size()); }

private:
    std::vector<MailMessage> sent_;
    std::vector<MailCallback> waiting_;
};

}  // namespace engine
