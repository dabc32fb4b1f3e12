// One request in flight: its easy handle and what arrives for it.
#pragma once

#include <curl/curl.h>

#include "platform/http.h"
#include "platform/net/curl_http.h"

namespace engine::net {

class CurlTransfer {
public:
    CurlTransfer(int id, HttpRequest request, HttpCallback done);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Makes the easy handle for the request; an error when the request
    // cannot be sent at all (bad header, out of memory).
    Status Prepare(const CurlHttpOptions& options);
    // The outcome once curl reports the transfer done with `code`.
    HttpResult Finish(CURLcode code);

    int id() const { return id_; }
    CURL* easy() const { return easy_; }
    const HttpRequest& request() const { return request_; }
    HttpCallback TakeCallback() { return std::move(done_); }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    int id_;
    HttpRequest request_;
    HttpCallback done_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    HttpResponse response_;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::net
