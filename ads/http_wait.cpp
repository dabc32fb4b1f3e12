/*
 * Sends the request at construction; the completion, the wait condition and this object share
 * ownership of one result record.
 */
#include "ads/http_wait.h"

#include <utility>

namespace AdsModule {

PendingHttp::PendingHttp(engine::HttpRequest request) {
    id_ = engine::Http().Send(std::move(request), [state = state_](engine::HttpResult result) {
        state->result = std::move(result);
    });
}

PendingHttp::~PendingHttp() {
    if (!done()) engine::Http().Cancel(id_);
}

engine::WaitUntil PendingHttp::Wait() const {
    return engine::WaitUntil{[state = state_] { return state->result.has_value(); }};
}

// The moved-from optional still holds a value, so done() stays true and the destructor cancels
// nothing.
engine::HttpResult PendingHttp::Take() { return std::move(*state_->result); }

}  // namespace AdsModule
