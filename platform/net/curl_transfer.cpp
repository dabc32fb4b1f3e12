/*
 * Turns one HttpRequest into a configured curl easy handle and gathers the reply into a response.
 * Prepare comes first and hands curl pointers to this object, its header list, its error buffer
 * and the request body, so the object must stay at one address until the transfer ends. While the
 * owner drives the multi handle, curl calls OnHeader and OnBody, which fill response_. Finish then
 * turns curl's result code into either an error or that response.
 */
#include "platform/net/curl_transfer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine::net {
namespace {

// A line break inside a name or value would end the header early and send the rest as a header of
// its own.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The result points into the caller's text, so it has to be copied if it is to outlive that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The end also loses CR and LF, because curl passes each header line with its line ending.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Not-a-number, infinite, zero and negative values become the default. Others are capped at one
// day and rounded: 2.5 gives 2500, while 0.0001 rounds to 0 and is raised to 1, because curl takes
// 0 as no time limit.
long TimeoutMilliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) seconds = HttpRequest::kDefaultTimeoutSeconds;
    return std::max(1L, std::lround(std::min(seconds, 24.0 * 3600.0) * 1000.0));
}

}  // namespace

CurlTransfer::CurlTransfer(int id, HttpRequest request, HttpCallback done)
    : id_(id), request_(std::move(request)), done_(std::move(done)) {}

// The easy handle refers to the header list, so it is cleaned up before the list is freed.
CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

Status CurlTransfer::Prepare(const CurlHttpOptions& options) {
    for (const auto& [name, value] : request_.headers) {
        // A colon in the name would move the point where the receiver splits name from value.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            return Error{"Invalid HTTP header name or value for \"" + name + "\""};
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure curl returns null and leaves the old list as it was. Holding the result in a
        // separate variable keeps headerList_ valid for the destructor to free.
        curl_slist* grown = curl_slist_append(headerList_, line.c_str());
        if (!grown) return Error{"Out of memory for HTTP headers"};
        headerList_ = grown;
    }
    easy_ = curl_easy_init();
    if (!easy_) return Error{"Could not start an HTTP transfer"};

    const long timeout = TimeoutMilliseconds(request_.timeoutSeconds);
    CURLcode code = CURLE_OK;
    // Keeps the first error and skips the options after it, so the single check at the end is
    // enough.
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl_easy_setopt(easy_, option, value);
    };
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);  // the time-outs must not use signals outside the main loop
    set(CURLOPT_TIMEOUT_MS, timeout);
    set(CURLOPT_CONNECTTIMEOUT_MS, timeout);
    // Never weakened: a wrong certificate or host name is a failed request.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
    set(CURLOPT_HTTPHEADER, headerList_);
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorText_);
    // Without this block curl sends a GET. The size is given explicitly so that curl does not
    // measure the body as a zero-terminated string, which would cut it at the first zero byte.
    if (request_.method == HttpMethod::Post) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        set(CURLOPT_POSTFIELDS, request_.body.data());  // the request (and its body) lives as long as the handle
    }
    if (code != CURLE_OK) return Error{std::string("Could not set up the HTTP request: ") + curl_easy_strerror(code),
                                       static_cast<int>(code)};
    return Status::Ok();
}

// CURLE_OK means that the exchange completed, whatever the server answered: a 404 is returned as a
// response with status 404, not as an error. The response is moved out, so call this once.
HttpResult CurlTransfer::Finish(CURLcode code) {
    if (code != CURLE_OK) {
        std::string message = errorText_[0] ? errorText_ : curl_easy_strerror(code);
        return Error{std::move(message), static_cast<int>(code)};
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    response_.status = static_cast<int>(status);
    return std::move(response_);
}

// Called once for each piece that arrives, so it appends. Returning any count other than the one
// received would make curl abort the transfer.
size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    static_cast<CurlTransfer*>(self)->response_.body.append(data, size * count);
    return size * count;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& headers = static_cast<CurlTransfer*>(self)->response_.headers;
    // curl's data is not zero-terminated, so the length is needed. The split is at the first
    // colon, so a value may contain more of them; the blank line that ends the headers has none
    // and is ignored. Repeated names stay separate entries.
    const std::string_view line(data, size * count);
    // A status line starts a new response (after "100 Continue"): only the
    // final one's headers are kept.
    if (line.starts_with("HTTP/")) headers.clear();
    else if (const auto colon = line.find(':'); colon != std::string_view::npos)
        headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return size * count;
}

}  // namespace engine::net
