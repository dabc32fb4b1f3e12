// A small HTTP(S) server on 127.0.0.1 for the client's tests, run on its own
// threads (cpp-httplib). Routes:
//   GET/POST /echo   200, body "got:" + request body, header "X-Reply: yes"
//   GET /status/418  418, body "teapot"
//   GET /hang        answers "late" only once Release() is called
// Every request it receives is recorded.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"

namespace httplib {
class Server;
}

namespace nettest {

struct SeenRequest {
    std::string method;
    std::string target;  // path and query as sent
    engine::HttpHeaders headers;
    std::string body;

    std::string Header(const std::string& name) const;
};

// A self-signed certificate for 127.0.0.1 made with the openssl tool, in a
// fresh folder that goes with the object.
struct TestCertificate {
    TestCertificate();
    ~TestCertificate();
    std::filesystem::path folder, certFile, keyFile;
    bool made = false;
};

class LoopbackServer {
public:
    // Plain HTTP, or HTTPS with `certificate`.
    explicit LoopbackServer(const TestCertificate* certificate = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path (https with a certificate).
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
    std::vector<SeenRequest> seen() const;
    // Lets /hang answer.
    void Release();

private:
    void Record(const SeenRequest& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasedFlag_ = false;
    std::vector<SeenRequest> seen_;
};

}  // namespace nettest
