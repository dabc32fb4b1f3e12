// The signed GET and POST of ServerRequest (server_request_signing.h).
#include <utility>

#include "ads/ads_settings.h"
#include "ads/http_wait.h"
#include "ads/server_request_signing.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/md5.h"

namespace AdsModule {

namespace {

// Reads the salt, the device id and the clock anew on each call, so a signature belongs to the
// second in which its request was built.
engine::HttpHeaders SignedHeaders() {
    const ServerRequestSignature signature = ServerRequest::Sign(
        AdsSettings::Salt(), engine::Device::deviceUniqueIdentifier(),
        engine::Clock::NowUtc(), [](std::string_view text) { return engine::Md5Hex(text); });
    return signature.Headers();
}

// The parameters are taken by value because the coroutine keeps them across its suspension;
// references to the caller's temporaries would dangle by the time a callback is called.
engine::Routine Send(engine::HttpRequest request, ServerRequest::BodyCallback onSuccess,
                     ServerRequest::ErrorCallback onError) {
    PendingHttp pending(std::move(request));
    co_await pending.Wait();
    const engine::HttpResult result = pending.Take();
    if (!result) {
        if (onError) onError(result.error().message);
    } else if (onSuccess) {
        onSuccess(result->body);
    }
}

}  // namespace

// Not a coroutine itself: the headers are signed during this call, even if the returned routine is
// run later. Post works the same way.
engine::Routine ServerRequest::Get(std::string url, BodyCallback onSuccess, ErrorCallback onError) {
    return Send({engine::HttpMethod::Get, std::move(url), SignedHeaders()}, std::move(onSuccess),
                std::move(onError));
}

engine::Routine ServerRequest::Post(std::string url, std::map<std::string, std::string> postData,
                                    BodyCallback onSuccess, ErrorCallback onError) {
    engine::HttpHeaders headers = SignedHeaders();
    // Tells the server how to read the body that FormEncode builds below; Get has no body and
    // sends the signature headers alone.
    headers.emplace_back("Content-Type", engine::kFormContentType);
    return Send({engine::HttpMethod::Post, std::move(url), std::move(headers), engine::FormEncode(postData)},
                std::move(onSuccess), std::move(onError));
}

}  // namespace AdsModule
