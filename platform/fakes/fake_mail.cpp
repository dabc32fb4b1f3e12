/*
 * Validates and stores outgoing messages, then reports one common outcome to the waiting callbacks
 * when polled.
 */
#include "platform/fakes/fake_mail.h"

#include <chrono>

namespace engine {

Status FakeMailSender::Send(MailMessage message, MailCallback done) {
    if (!refuseWith.empty()) return Error{refuseWith};
    // Composed only to get its error; the text is dropped, so a fixed time will do.
    if (Result<std::string> composed = ComposeMail(message, std::chrono::system_clock::time_point{}); !composed)
        return composed.error();
    sent_.push_back(std::move(message));
    waiting_.push_back(std::move(done));
    return Status::Ok();
}

void FakeMailSender::Poll() {
    if (hold) return;
    std::vector<MailCallback> due = std::move(waiting_);
    // Guarantees an empty list before callbacks send again.
    waiting_.clear();
    for (MailCallback& done : due)
        if (done) done(failWith.empty() ? Status::Ok() : Status(Error{failWith}));
}

}  // namespace engine
