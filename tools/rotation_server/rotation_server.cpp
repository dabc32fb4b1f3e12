/*
 * Runs an HTTP or HTTPS server on the loopback address whose answers can be made to fail on
 * demand. Start parses the blocks, binds the port and launches two threads: a listener inside
 * httplib and a supervisor that takes the listener down and up. Handlers copy the current fault
 * under the mutex, build their answer and finish in Record, which stores the request and passes it
 * to the callback. A fault change goes through Ask, which stores the mode and wakes the
 * supervisor. The destructor ends the supervisor before it stops the server, so the two never
 * handle the httplib object at once.
 */
#include "tools/rotation_server/rotation_server.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/rotation_server/sandbox_blocks.h"
#include "tools/rotation_server/signature_check.h"

namespace rotation_server {

namespace {

constexpr const char* kRotationPath = "/api/v1/sdk/rotation";
constexpr const char* kControlPath = "/control/fault";
// Rotation wants each of these exactly once and not empty.
constexpr const char* kRequired[] = {"token", "user_id", "app_id", "version_app", "placement_id"};
constexpr const char* kNotJsonBody = "<html><body><h1>502 Bad Gateway</h1></body></html>";

struct NamedFault {
    Fault fault;
    const char* name;
};
// Serves both directions of the name lookup. A fault without a row here would be reported as
// "none" and could not be selected by name.
constexpr NamedFault kFaults[] = {
    {Fault::None, "none"},       {Fault::Slow, "slow"},        {Fault::Down, "down"},
    {Fault::Http500, "http500"}, {Fault::NotJson, "not_json"}, {Fault::DuplicateIds, "duplicate_ids"},
};

std::string ErrorBody(const std::string& text) { return nlohmann::json{{"ret", 0}, {"error", text}}.dump(); }

// Accepts text only if the whole of it is a number that fits an int: "12x" stops after 2 of 3
// characters and fails, "2147483648" fails the range check, and empty text makes std::stol throw.
std::optional<int> DecimalInt(const std::string& text) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used, 10);
        if (used != text.size() || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<int>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Wall-clock time, because signatures are made from UTC seconds; the timed down uses steady_clock,
// which clock adjustments do not move.
std::int64_t UtcSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const char* FaultName(Fault fault) {
    for (const NamedFault& f : kFaults)
        if (f.fault == fault) return f.name;
    return "none";
}

std::optional<Fault> FaultFromName(std::string_view name) {
    for (const NamedFault& f : kFaults)
        if (name == f.name) return f.fault;
    return std::nullopt;
}

// Going down means stopping the listening server (so connections are
// refused) and coming up means a fresh one on the same port. Both are done
// by the supervisor thread: a handler cannot stop its own server, whose stop
// waits for the handler's thread.
struct RotationServer::Impl {
    Options options;
    SandboxBlocks blocks;
    int port = 0;

    // Also guards downUntil, quitting, the two counters and seen. `changed` carries news both
    // ways, to the supervisor (a request, quitting) and to a caller waiting in Ask (applied),
    // which is why it is signalled with notify_all.
    mutable std::mutex mutex;
    std::condition_variable changed;
    FaultMode fault;                                  // guarded by mutex
    std::chrono::steady_clock::time_point downUntil;  // when a timed down ends
    bool quitting = false;
    bool up = false;                      // the state the supervisor last applied
    // Equal counters mean no change is outstanding.
    unsigned requested = 0, applied = 0;  // fault changes asked for and carried out
    std::vector<SeenRequest> seen;

    std::unique_ptr<httplib::Server> server;  // touched by the starting thread, then the supervisor only
    std::thread listener;
    std::thread supervisor;

    bool Up(std::string& error);
    void Down();
    void Supervise();
    void Record(const httplib::Request& request, const httplib::Response& response);
    void Rotation(const httplib::Request& request, httplib::Response& response);
    void Control(const httplib::Request& request, httplib::Response& response);
    void Ask(FaultMode mode, bool wait);
};

// Builds a new httplib server with its routes, binds it and starts the listener. Called without
// the mutex held, first by Start and later by the supervisor.
bool RotationServer::Impl::Up(std::string& error) {
    if (!options.certFile.empty() && !options.keyFile.empty()) {
        auto https = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
        if (!https->is_valid()) {
            error = "cannot load the certificate " + options.certFile + " or key " + options.keyFile;
            return false;
        }
        server = std::move(https);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    // One request per connection: httplib's stop() waits for every idle
    // keep-alive connection to time out (5 s), so a client that keeps its
    // connection open (libcurl does) would hold up going down and the
    // game's exit.
    server->set_keep_alive_max_count(1);
    server->Get(kRotationPath, [this](const httplib::Request& q, httplib::Response& r) { Rotation(q, r); });
    server->Get(kControlPath, [this](const httplib::Request& q, httplib::Response& r) { Control(q, r); });
    server->Post(kControlPath, [this](const httplib::Request& q, httplib::Response& r) { Control(q, r); });
    const auto unknown = [this](const httplib::Request& q, httplib::Response& r) {
        r.status = 404;
        r.set_content(ErrorBody("unknown path " + q.path), "application/json");
        Record(q, r);
    };
    // Registered last: httplib tries handlers in the order they were added, so these patterns
    // would otherwise swallow the real paths.
    server->Get(".*", unknown);
    server->Post(".*", unknown);

    // Only a first start with port 0 comes here. The number picked is kept in `port`, so coming up
    // again after a down binds the same one and BaseUrl stays valid.
    if (port == 0) {
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            error = "cannot bind 127.0.0.1";
            port = 0;
            return false;
        }
    } else if (!server->bind_to_port("127.0.0.1", port)) {
        error = "cannot bind 127.0.0.1:" + std::to_string(port);
        return false;
    }
    // Binding is already done, so its failure reaches the caller directly. The raw pointer stays
    // valid because Down joins this thread before it destroys the server.
    listener = std::thread([s = server.get()] { s->listen_after_bind(); });
    // httplib's stop() does nothing before the accept loop runs (and the loop
    // would then run for ever), so going down must wait until it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    up = true;
    return true;
}

// The order matters: stop ends the accept loop, join waits for the listener to leave it, and only
// then may the object go. With no server it does nothing, as when the destructor runs during a
// down fault.
void RotationServer::Impl::Down() {
    if (!server) return;
    server->stop();
    if (listener.joinable()) listener.join();
    server.reset();
    up = false;
}

// Each round compares the wanted state with the one last applied, switches if they differ,
// acknowledges the request and sleeps until the next change or the end of a timed down.
void RotationServer::Impl::Supervise() {
    std::unique_lock lock(mutex);
    while (!quitting) {
        if (fault.fault == Fault::Down && fault.seconds > 0 && std::chrono::steady_clock::now() >= downUntil)
            fault = FaultMode{};
        const bool wantUp = fault.fault != Fault::Down;
        // Taken before the lock is released, so a change that arrives during the switch is not
        // acknowledged unseen. If `requested` goes from 3 to 4 meanwhile, `applied` becomes 3, the
        // wait below falls through and another round handles 4.
        const unsigned target = requested;
        if (wantUp != up) {
            // Stopping waits for running handlers, and those take this mutex in Record; holding it
            // here would deadlock.
            lock.unlock();
            std::string error;
            bool failed = false;
            if (wantUp) {
                failed = !Up(error);
                if (failed) server.reset();
            } else {
                Down();
            }
            lock.lock();
            if (failed) {
                // The port is taken for now: try again shortly.
                changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return quitting; });
                // Skips the acknowledgement, so a caller waiting in Ask stays blocked until a
                // later attempt succeeds or the server quits.
                continue;
            }
        }
        applied = target;
        changed.notify_all();
        // With down for 2 seconds this wakes at downUntil at the latest; the next round then
        // resets the fault to none and brings the server up.
        if (fault.fault == Fault::Down && fault.seconds > 0)
            changed.wait_until(lock, downUntil, [&] { return quitting || requested != applied; });
        else
            changed.wait(lock, [&] { return quitting || requested != applied; });
    }
}

// Storing the mode is enough for the faults that Rotation reads for itself; going down or up needs
// the supervisor, which the ticket tracks.
void RotationServer::Impl::Ask(FaultMode mode, bool wait) {
    std::unique_lock lock(mutex);
    fault = mode;
    if (mode.fault == Fault::Down && mode.seconds > 0)
        downUntil = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(mode.seconds));
    // If `requested` was 4 the ticket is 5. The wait tests for at least 5, since the supervisor
    // may take several requests in one round and jump past it.
    const unsigned ticket = ++requested;
    changed.notify_all();
    if (wait) changed.wait(lock, [&] { return applied >= ticket || quitting; });
}

// Call it once the response has its final status, which is copied into the entry.
void RotationServer::Impl::Record(const httplib::Request& request, const httplib::Response& response) {
    SeenRequest entry;
    entry.method = request.method;
    entry.path = request.path;
    entry.params.insert(request.params.begin(), request.params.end());
    // httplib adds the connection's addresses as headers; they were not sent.
    for (const auto& [name, value] : request.headers) {
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            entry.headers.emplace(name, value);
    }
    entry.status = response.status;
    {
        std::lock_guard lock(mutex);
        seen.push_back(entry);
    }
    // Outside the lock, so a slow callback holds up no other thread and may itself read
    // Requests().
    if (options.onRequest) options.onRequest(entry);
}

void RotationServer::Impl::Rotation(const httplib::Request& request, httplib::Response& response) {
    FaultMode mode;
    {
        std::lock_guard lock(mutex);
        // One copy serves the whole request, so a change halfway cannot mix two faults, and the
        // sleep below holds no lock.
        mode = fault;
    }
    // Comes before the checks, so rejected requests are delayed too.
    if (mode.fault == Fault::Slow) std::this_thread::sleep_for(std::chrono::duration<double>(mode.seconds));

    const auto reject = [&](int status, const std::string& why) {
        response.status = status;
        response.set_content(ErrorBody(why), "application/json");
        Record(request, response);
    };
    for (const char* name : kRequired) {
        const std::size_t count = request.get_param_value_count(name);
        if (count == 0) return reject(400, std::string("missing parameter ") + name);
        if (count > 1) return reject(400, std::string("parameter given twice: ") + name);
        if (request.get_param_value(name).empty()) return reject(400, std::string("empty parameter ") + name);
    }
    // Only the form of app_id matters; the blocks are chosen by placement_id alone.
    if (!DecimalInt(request.get_param_value("app_id"))) return reject(400, "app_id is not a decimal number");
    const std::optional<int> placement = DecimalInt(request.get_param_value("placement_id"));
    if (!placement) return reject(400, "placement_id is not a decimal number");
    if (!options.salt.empty()) {
        const std::multimap<std::string, std::string> plain(request.headers.begin(), request.headers.end());
        if (auto problem =
                CheckSignature(options.salt, plain, UtcSecondsNow(), options.signatureWindowSeconds))
            return reject(401, *problem);
    }

    // Faults apply only to requests that passed the checks: a missing token gets 400 even under
    // http500. The default branch also answers a request still in progress while the server goes
    // down.
    switch (mode.fault) {
        case Fault::Http500:
            response.status = 500;
            response.set_content(R"({"ret":0,"error":"Internal Server Error","data":[]})",
                                 "application/json");
            break;
        case Fault::NotJson:
            response.status = 200;
            response.set_content(kNotJsonBody, "text/html");
            break;
        default:
            response.status = 200;
            response.set_content(blocks.ReplyFor(*placement, mode.fault == Fault::DuplicateIds),
                                 "application/json");
            break;
    }
    Record(request, response);
}

// A missing mode reads as empty text, which names no fault and so gives 400. Missing seconds count
// as 0.
void RotationServer::Impl::Control(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Fault> named = FaultFromName(request.get_param_value("mode"));
    double seconds = 0;
    bool secondsOk = true;
    if (request.has_param("seconds")) {
        try {
            std::size_t used = 0;
            const std::string text = request.get_param_value("seconds");
            seconds = std::stod(text, &used);
            // "2s" is refused because std::stod uses 1 of its 2 characters; a NaN fails the
            // comparison.
            secondsOk = used == text.size() && seconds >= 0;
        } catch (const std::exception&) {
            secondsOk = false;
        }
    }
    if (!named || !secondsOk) {
        response.status = 400;
        response.set_content(
            ErrorBody("mode must be none, slow, down, http500, not_json or duplicate_ids; seconds a "
                      "number of seconds"),
            "application/json");
    } else if (*named == Fault::Down && seconds <= 0) {
        // Nothing could bring the server back up from outside.
        response.status = 400;
        response.set_content(ErrorBody("down from a control request needs seconds > 0"), "application/json");
    } else {
        // Must not wait: going down waits for this handler to finish, and the handler would be
        // waiting for going down.
        Ask(FaultMode{*named, seconds}, /*wait=*/false);
        response.status = 200;
        response.set_content(nlohmann::json{{"fault", FaultName(*named)}, {"seconds", seconds}}.dump(),
                             "application/json");
    }
    Record(request, response);
}

RotationServer::RotationServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The first Up runs on the calling thread, before the supervisor exists, so a certificate or port
// error can be returned through `error`.
std::unique_ptr<RotationServer> RotationServer::Start(Options options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    std::optional<SandboxBlocks> blocks = SandboxBlocks::Parse(options.blocksJson, error);
    if (!blocks) return nullptr;
    impl->blocks = std::move(*blocks);
    const FaultMode initial = options.fault;
    impl->options = std::move(options);
    impl->port = impl->options.port;
    if (!impl->Up(error)) return nullptr;
    impl->supervisor = std::thread([i = impl.get()] { i->Supervise(); });
    std::unique_ptr<RotationServer> server(new RotationServer(std::move(impl)));
    // Needs the running supervisor, because it waits for the acknowledgement. Even an initial down
    // binds first, so a port of 0 has become a real number by then.
    server->SetFault(initial);
    return server;
}

RotationServer::~RotationServer() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex so that the supervisor cannot miss it between testing its condition
        // and going to sleep.
        impl_->quitting = true;
    }
    impl_->changed.notify_all();
    if (impl_->supervisor.joinable()) impl_->supervisor.join();
    // After the join no other thread touches the server object.
    impl_->Down();
}

int RotationServer::Port() const { return impl_->port; }
bool RotationServer::Https() const {
    return !impl_->options.certFile.empty() && !impl_->options.keyFile.empty();
}
std::string RotationServer::BaseUrl() const {
    return std::string(Https() ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

void RotationServer::SetFault(FaultMode mode) { impl_->Ask(mode, /*wait=*/true); }

FaultMode RotationServer::CurrentFault() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->fault;
}

std::vector<SeenRequest> RotationServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, as handlers may append at any moment.
    return impl_->seen;
}

void RotationServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->seen.clear();
}

}  // namespace rotation_server
