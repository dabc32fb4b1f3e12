#include "tests/platform/net/loopback_server.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace nettest {

std::string SeenRequest::Header(const std::string& name) const {
    engine::HttpResponse lookup{0, headers, ""};
    const std::string* value = lookup.FindHeader(name);
    return value ? *value : std::string();
}

TestCertificate::TestCertificate() {
    folder = std::filesystem::temp_directory_path() /
             ("http-test-cert-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    certFile = folder / "cert.pem";
    keyFile = folder / "key.pem";
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                keyFile.string() + "' -out '" + certFile.string() + "' >/dev/null 2>&1";
    made = std::system(command.c_str()) == 0 && std::filesystem::exists(certFile);
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

LoopbackServer::LoopbackServer(const TestCertificate* certificate) : tls_(certificate != nullptr) {
    // A client that gives up closes its socket; answering it later must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (certificate)
        server_ = std::make_unique<httplib::SSLServer>(certificate->certFile.c_str(), certificate->keyFile.c_str());
    else
        server_ = std::make_unique<httplib::Server>();
    if (!server_->is_valid()) return;
    // One request per connection, so stopping never waits for an idle
    // kept-alive connection of the client. The time-out is how long a new
    // connection may wait for its request: 0 closed connections whose
    // request came a few milliseconds late on a busy machine ("Empty reply
    // from server").
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(3);

    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
        SeenRequest seen{req.method, req.target, {}, req.body};
        for (const auto& [name, value] : req.headers) seen.headers.emplace_back(name, value);
        Record(seen);
        res.set_header("X-Reply", "yes");
        res.set_content("got:" + req.body, "text/plain");
    };
    server_->Get("/echo", echo);
    server_->Post("/echo", echo);
    server_->Get("/status/418", [this](const httplib::Request& req, httplib::Response& res) {
        Record({req.method, req.target, {}, req.body});
        res.status = 418;
        res.set_content("teapot", "text/plain");
    });
    server_->Get("/hang", [this](const httplib::Request& req, httplib::Response& res) {
        Record({req.method, req.target, {}, req.body});
        std::unique_lock lock(mutex_);
        // Bounded, so a broken test cannot keep the process alive.
        released_.wait_for(lock, std::chrono::seconds(20), [this] { return releasedFlag_; });
        res.set_content("late", "text/plain");
    });
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (server_->is_running()) port_ = port;
}

LoopbackServer::~LoopbackServer() {
    Release();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url(const std::string& path, const std::string& host) const {
    return std::string(tls_ ? "https" : "http") + "://" + host + ":" + std::to_string(port_) + path;
}

std::vector<SeenRequest> LoopbackServer::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        releasedFlag_ = true;
    }
    released_.notify_all();
}

void LoopbackServer::Record(const SeenRequest& request) {
    std::lock_guard lock(mutex_);
    seen_.push_back(request);
}

}  // namespace nettest
