/*
 * Keeps a table of results keyed by method and URL. Send only parks a request; Poll looks up each
 * parked one, moves it with its result to the completion queue and delivers. Because the lookup
 * waits for Poll, a route set after Send still counts.
 */
#include "platform/fakes/fake_http.h"

#include <algorithm>

namespace engine {

void FakeHttpClient::Answer(HttpMethod method, std::string url, HttpResponse response) {
    SetRoute(method, std::move(url), std::move(response));
}

void FakeHttpClient::Fail(HttpMethod method, std::string url, std::string message) {
    SetRoute(method, std::move(url), Error{std::move(message)});
}

// Overwrites in place, so a method and URL pair has at most one route.
void FakeHttpClient::SetRoute(HttpMethod method, std::string url, HttpResult result) {
    for (Route& route : routes_) {
        if (route.method == method && route.url == url) {
            route.result = std::move(result);
            return;
        }
    }
    routes_.push_back({method, std::move(url), std::move(result)});
}

std::string FakeHttpClient::NoAnswerText(const HttpRequest& request) {
    return std::string("No fake answer for ") + ToString(request.method) + " " + request.url;
}

HttpResult FakeHttpClient::AnswerFor(const HttpRequest& request) const {
    // Without a '?' find gives npos and substr keeps the whole URL.
    const std::string address = request.url.substr(0, request.url.find('?'));
    const Route* byAddress = nullptr;
    for (const Route& route : routes_) {
        if (route.method != request.method) continue;
        if (route.url == request.url) return route.result;
        // Only remembered, since an exact match may still follow in the table.
        if (route.url == address && route.url.find('?') == std::string::npos) byAddress = &route;
    }
    if (byAddress) return byAddress->result;
    return Error{NoAnswerText(request)};
}

int FakeHttpClient::Send(HttpRequest request, HttpCallback done) {
    sent_.push_back(request);
    waiting_.push_back({++lastId_, std::move(request), std::move(done)});
    return lastId_;
}

void FakeHttpClient::Cancel(int id) {
    if (queue_.Remove(id)) return;
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
}

void FakeHttpClient::Poll() {
    if (hold) return;
    // Answers are fixed now: a callback that changes the table affects only
    // requests it sends itself.
    for (Waiting& w : waiting_) queue_.Push(w.id, std::move(w.done), AnswerFor(w.request));
    // Emptied before delivery, so a request sent by a callback stays parked for the next Poll.
    waiting_.clear();
    queue_.DeliverAll();
}

}  // namespace engine
