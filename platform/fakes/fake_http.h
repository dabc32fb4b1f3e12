// An HTTP client for tests that answers from a table and records every
// request. Like the real one it answers in the poll after the request (the
// next frame of an engine); while `hold` is set nothing is answered, so a
// test can look at a request in flight.
//
//   auto http = std::make_unique<engine::FakeHttpClient>();
//   http->Answer(engine::HttpMethod::Get, "https://ads.test/api/v1/sdk/rotation", {200, {}, R"({"ret":1})"});
//   engine::FakeHttpClient& fake = *http;
//   platform.http = std::move(http);
#pragma once

#include <string>
#include <vector>

#include "platform/http.h"

namespace engine {

class FakeHttpClient final : public IHttpClient {
public:
    // The answer to requests of `method` for `url`. A URL without "?" matches
    // every query of that address; one with "?" only that exact URL, and wins
    // over the first kind. A later answer for the same key replaces the older.
    void Answer(HttpMethod method, std::string url, HttpResponse response);
    // A transport failure with `message` instead of a response.
    void Fail(HttpMethod method, std::string url, std::string message);

    // Every request sent, in order (cancelled ones too).
    const std::vector<HttpRequest>& sent() const { return sent_; }
    bool hold = false;  // while true, Poll answers nothing

    int Send(HttpRequest request, HttpCallback done) override;
    void Cancel(int id) override;
    void Poll() override;
    int pendingCount() const override { return static_cast<int>(waiting_.size()) + queue_.size(); }

    // Text of the failure for a request without an answer in the table.
    static std::string NoAnswerText(const HttpRequest& request);

private:
    struct Route {
        HttpMethod method;
        std::string url;
        HttpResult result;
    };
    struct Waiting {
        int id;
        HttpRequest request;
        HttpCallback done;
    };
    void SetRoute(HttpMethod method, std::string url, HttpResult result);
    HttpResult AnswerFor(const HttpRequest& request) const;

    std::vector<Route> routes_;
    std::vector<HttpRequest> sent_;
    std::vector<Waiting> waiting_;  // sent, not yet answered
    HttpCompletionQueue queue_;
    int lastId_ = 0;
};

}  // namespace engine
