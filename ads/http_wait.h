// One HTTP request that a routine sends and then waits for without blocking
// the frame:
//
//   PendingHttp pending({engine::HttpMethod::Get, url});
//   co_await pending.Wait();
//   engine::HttpResult result = pending.Take();
//
// The completion only writes into a small shared record, never into the
// routine's frame, and a routine stopped while waiting (its owner died)
// destroys the PendingHttp, which cancels the request. So a completion that
// arrives late touches no freed memory.
#pragma once

#include <memory>
#include <optional>

#include "platform/http.h"
#include "platform/routine.h"

namespace AdsModule {

class PendingHttp {
  public:
    explicit PendingHttp(engine::HttpRequest request);
    ~PendingHttp();
    PendingHttp(const PendingHttp&) = delete;
    PendingHttp& operator=(const PendingHttp&) = delete;

    bool done() const { return state_->result.has_value(); }
    // Resumes the routine in the first frame after the completion arrived.
    engine::WaitUntil Wait() const;
    // The outcome; only once done().
    engine::HttpResult Take();

  private:
    struct State {
        std::optional<engine::HttpResult> result;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    int id_ = 0;
};

}  // namespace AdsModule
