// The multi handle holds every transfer in flight. Poll runs
// curl_multi_perform once (it does the work that is ready and returns at
// once) and collects the finished transfers; their callbacks then run from
// the completion queue, so a callback may send or cancel freely.
#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/net/curl_http.h"
#include "platform/net/curl_transfer.h"

namespace engine::net {
namespace {

// Each request sits in one of two places: transfers_ while curl works on it, then queue_ until its
// callback runs. Cancel and pendingCount therefore look at both.
class CurlHttpClient final : public IHttpClient {
public:
    explicit CurlHttpClient(CurlHttpOptions options) : options_(std::move(options)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        if (!multi_) LogError("Could not start the HTTP client; every request will fail");
    }

    // Every easy handle must leave the multi handle before clear() destroys its transfer, and the
    // multi handle goes after them all. If multi_ is null, transfers_ is empty, because Send
    // stores a transfer only once it has been added. Requests still in flight are dropped without
    // a callback.
    ~CurlHttpClient() override {
        for (auto& transfer : transfers_) curl_multi_remove_handle(multi_, transfer->easy());
        transfers_.clear();
        if (multi_) curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    // Always returns a new id, counting up from 1, even when the request cannot start. Such a
    // failure goes through the queue like any other result, so the caller has the id before Poll
    // delivers the error.
    int Send(HttpRequest request, HttpCallback done) override {
        const int id = ++lastId_;
        auto transfer = std::make_unique<CurlTransfer>(id, std::move(request), std::move(done));
        Status prepared = multi_ ? transfer->Prepare(options_) : Status(Error{"The HTTP client did not start"});
        // Reached only when Prepare succeeded, since before that there may be no easy handle to
        // add.
        if (prepared && curl_multi_add_handle(multi_, transfer->easy()) != CURLM_OK)
            prepared = Error{"Could not queue the HTTP request"};
        if (!prepared) {
            Fail(*transfer, prepared.error());
            return id;
        }
        transfers_.push_back(std::move(transfer));
        return id;
    }

    // Looks first among finished requests, then among those in flight. An id found in neither
    // place, such as one already delivered, does nothing.
    void Cancel(int id) override {
        if (queue_.Remove(id)) return;
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if ((*it)->id() != id) continue;
            // Erasing destroys the transfer and with it the easy handle, so curl has to let go of
            // the handle first.
            curl_multi_remove_handle(multi_, (*it)->easy());
            transfers_.erase(it);
            return;
        }
    }

    void Poll() override {
        if (multi_ && !transfers_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                // Both values are read from the message before Complete runs, because curl does
                // not keep a message valid after its handle is removed from the multi handle.
                if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
            }
        }
        // Runs even with nothing in flight: a request that failed inside Send has its result
        // waiting here.
        queue_.DeliverAll();
    }

    int pendingCount() const override { return static_cast<int>(transfers_.size()) + queue_.size(); }

private:
    // Takes the transfer out of the vector before erasing its slot, so that its request, response
    // and callback outlive the erase. The easy handle is freed at the return, after it has left
    // the multi handle.
    void Complete(CURL* easy, CURLcode code) {
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if ((*it)->easy() != easy) continue;
            std::unique_ptr<CurlTransfer> transfer = std::move(*it);
            transfers_.erase(it);
            curl_multi_remove_handle(multi_, easy);
            HttpResult result = transfer->Finish(code);
            if (!result) Fail(*transfer, result.error());
            else queue_.Push(transfer->id(), transfer->TakeCallback(), std::move(result));
            return;
        }
    }

    // Logged once, here, without the query: it may carry tokens.
    void Fail(CurlTransfer& transfer, const Error& error) {
        LogWarning(std::string("HTTP ") + ToString(transfer.request().method) + " " +
                   UrlForLog(transfer.request().url) + " failed: " + error.message);
        queue_.Push(transfer.id(), transfer.TakeCallback(), error);
    }

    CurlHttpOptions options_;
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<CurlTransfer>> transfers_;  // in flight, in the multi handle
    HttpCompletionQueue queue_;                             // finished, callbacks not yet run
    int lastId_ = 0;
};

// The comma expression gives the call a value to initialise the constant with, so the settings are
// declared during static initialisation.
const bool declared = (DeclareHttpSettings(), true);

}  // namespace

void DeclareHttpSettings() {
    Settings::Declare({kHttpCaFileSetting, "", false,
                       "PEM file of trusted certificates used instead of the system's (for tests); "
                       "empty keeps the system's"});
}

CurlHttpOptions CurlHttpOptionsFrom(const SettingValues& values) {
    (void)declared;
    CurlHttpOptions options;
    // A missing key leaves caFile empty, and Prepare then keeps curl's default trusted roots.
    if (auto it = values.find(kHttpCaFileSetting); it != values.end()) options.caFile = it->second;
    return options;
}

std::unique_ptr<IHttpClient> MakeCurlHttpClient(CurlHttpOptions options) {
    return std::make_unique<CurlHttpClient>(std::move(options));
}

}  // namespace engine::net
