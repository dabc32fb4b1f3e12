// The HTTP(S) client of the process: GET and POST with headers, a body and a
// time-out, answered asynchronously.
//
// Send only queues the request; the frame never waits on the network. The
// engine polls the installed client once per frame (at the start of
// Engine::Step), and completions are handed to their callbacks there, on the
// main thread, in a frame after the one that sent them — never inside Send,
// even when the request fails at once. A cancelled request's callback never
// runs. A callback that captures objects of a screen must be cancelled when
// they go (OnDestroy), since the client outlives screens.
//
//   int id = engine::Http().Send({engine::HttpMethod::Get, url}, [this](engine::HttpResult r) {
//       if (!r) { engine::LogWarning(r.error().message); return; }
//       Use(r->status, r->body);
//   });
//
// An HTTP error status (404, 500, ...) is a response, not a failure; a
// failure is a transport error (no connection, DNS, TLS, time-out) whose
// message is the text to show or log.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace engine {

enum class HttpMethod { Get, Post };
const char* ToString(HttpMethod method);  // "GET", "POST"

// Name and value pairs in the order given (names compared without case).
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(HttpMethod method_, std::string url_, HttpHeaders headers_ = {}, std::string body_ = {},
                double timeoutSeconds_ = kDefaultTimeoutSeconds)
        : method(method_), url(std::move(url_)), headers(std::move(headers_)), body(std::move(body_)),
          timeoutSeconds(timeoutSeconds_) {}

    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;                                  // sent with POST
    double timeoutSeconds = kDefaultTimeoutSeconds;    // the whole exchange, connecting included

    static constexpr double kDefaultTimeoutSeconds = 30.0;
};

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int status_, HttpHeaders headers_ = {}, std::string body_ = {})
        : status(status_), headers(std::move(headers_)), body(std::move(body_)) {}

    int status = 0;       // 200, 404, ...
    HttpHeaders headers;  // of the final response, as received
    std::string body;

    // The value of the first header of that name (any case); null when none.
    const std::string* FindHeader(std::string_view name) const;
};

// A response, or the transport failure (Error::code is the client's own code).
using HttpResult = Result<HttpResponse>;
using HttpCallback = std::function<void(HttpResult)>;

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Queues the request; returns its id (never 0). `done` runs once, in a
    // later Poll, unless the request is cancelled first.
    virtual int Send(HttpRequest request, HttpCallback done) = 0;
    // Drops a request still pending; its callback never runs. Unknown or
    // finished ids do nothing.
    virtual void Cancel(int id) = 0;
    // Advances the transfers without blocking and runs the callbacks of the
    // finished ones. Called by the engine once per frame.
    virtual void Poll() = 0;
    // Requests sent and neither delivered nor cancelled.
    virtual int pendingCount() const = 0;
};

// For clients: completions waiting for their callbacks, in order. A
// completion removed before its turn (Cancel) is dropped; one pushed while
// DeliverAll runs (by a callback) waits for the next DeliverAll, so no
// callback runs in the frame of its own request.
class HttpCompletionQueue {
public:
    void Push(int id, HttpCallback done, HttpResult result);
    bool Remove(int id);  // whether it was there
    void DeliverAll();
    int size() const { return static_cast<int>(items_.size()); }

private:
    struct Item {
        std::uint64_t seq;
        int id;
        HttpCallback done;
        HttpResult result;
    };
    std::deque<Item> items_;
    std::uint64_t nextSeq_ = 0;
};

// The installed platform's client (platform/platform.h); without one, a client
// made on first use that fails every request (in a later frame).
IHttpClient& Http();

// The URL without its query and fragment, nor user name and password: the
// form that may be logged (queries may carry tokens).
std::string UrlForLog(std::string_view url);

// The body of a form POST (application/x-www-form-urlencoded), fields in
// key order, spaces as "+" and other bytes outside A-Z a-z 0-9 - . _ ~ as
// %XX: "a=1&b=x+y%26z".
std::string FormEncode(const std::map<std::string, std::string>& fields);
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

}  // namespace engine
