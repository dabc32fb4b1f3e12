/*
 * Supplies the shared parts of HTTP support: a fallback client, a queue of finished requests, and
 * helpers for headers, logged URLs and form bodies. Http() hands out the platform's client and
 * installs the fallback if there is none. The fallback's Send only queues an error, and Poll later
 * runs the callback, so the caller has the request id before its callback runs.
 */
#include "platform/http.h"

#include <algorithm>
#include <memory>

#include "platform/platform.h"

namespace engine {
namespace {

// Folds ASCII letters only, whatever the locale; names of different length never match.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The client of a platform without network: every request fails, in the
// poll after it was sent, as a real transport failure would.
class UnavailableHttpClient final : public IHttpClient {
public:
    int Send(HttpRequest, HttpCallback done) override {
        queue_.Push(++lastId_, std::move(done), Error{"No HTTP client on this platform"});
        return lastId_;
    }
    void Cancel(int id) override { queue_.Remove(id); }
    void Poll() override { queue_.DeliverAll(); }
    int pendingCount() const override { return queue_.size(); }

private:
    HttpCompletionQueue queue_;
    int lastId_ = 0;
};

}  // namespace

const char* ToString(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

// The first match wins when a header is repeated. The result points into headers, so it must not
// outlive the response.
const std::string* HttpResponse::FindHeader(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return &value;
    return nullptr;
}

void HttpCompletionQueue::Push(int id, HttpCallback done, HttpResult result) {
    items_.push_back({nextSeq_++, id, std::move(done), std::move(result)});
}

bool HttpCompletionQueue::Remove(int id) {
    return std::erase_if(items_, [id](const Item& item) { return item.id == id; }) > 0;
}

void HttpCompletionQueue::DeliverAll() {
    // Fixes the end before any callback runs. Results pushed by callbacks wait for the next call,
    // so a callback that keeps retrying cannot hold the loop forever.
    const std::uint64_t end = nextSeq_;
    while (!items_.empty() && items_.front().seq < end) {
        // Taken off the queue before the call, so the callback may itself push or remove items.
        Item item = std::move(items_.front());
        items_.pop_front();
        if (item.done) item.done(std::move(item.result));
    }
}

IHttpClient& Http() {
    auto& client = Platform::Current().http;
    if (!client) client = std::make_unique<UnavailableHttpClient>();
    return *client;
}

// Drops the query, the fragment and any user info: user:pw@host/a?k=1 becomes host/a.
std::string UrlForLog(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const auto scheme = url.find("://");
    const auto hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const auto hostEnd = url.find('/', hostStart);
    // Searches only up to the first slash after the host, so an @ in the path is kept.
    const auto at = url.substr(0, hostEnd).rfind('@');
    if (at == std::string_view::npos || at < hostStart) return std::string(url);
    return std::string(url.substr(0, hostStart)) + std::string(url.substr(at + 1));
}

// Fields come out in key order, as the map sorts them. A value of "a b&c" becomes a+b%26c.
std::string FormEncode(const std::map<std::string, std::string>& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto append = [](std::string& out, const std::string& text) {
        // Unsigned, so that bytes above 127 give a valid index into kHex.
        for (unsigned char c : text) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '-' || c == '.' || c == '_' || c == '~';
            if (plain) out += static_cast<char>(c);
            else if (c == ' ') out += '+';
            else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
    };
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body += '&';
        append(body, key);
        body += '=';
        append(body, value);
    }
    return body;
}

}  // namespace engine
