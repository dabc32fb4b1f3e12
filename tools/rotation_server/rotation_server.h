// A development and test ad-rotation server. It listens on 127.0.0.1 only,
// answers GET /api/v1/sdk/rotation from a document of sandbox blocks, checks
// the query (and the signing headers when it knows the salt), and can play a
// fault: slow, down, HTTP 500, a body that is not JSON, repeated unit ids.
//
//   /api/v1/sdk/rotation?token=..&user_id=..&app_id=..&version_app=..&placement_id=..
//       200 {"ret":1,"error":"","data":[blocks of the placement]}
//       400 {"ret":0,"error":"..."} a parameter missing, empty, given twice or not a number
//       401 {"ret":0,"error":"..."} signing headers missing or wrong (only with a salt)
//   /control/fault?mode=<fault>[&seconds=N]   (GET or POST) sets the fault mode
//
// Every request it answers is recorded (Requests()) and handed to
// Options::onRequest. Handlers run on the server's own threads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotation_server {

enum class Fault {
    None,
    Slow,          // answer after `seconds`
    Down,          // stop listening: connections are refused; for `seconds`, or until changed when 0
    Http500,       // HTTP 500 with {"ret":0,"error":"Internal Server Error","data":[]}
    NotJson,       // HTTP 200 with an HTML page
    DuplicateIds,  // the normal reply with its first block repeated at the end
};

// "none", "slow", "down", "http500", "not_json", "duplicate_ids".
const char* FaultName(Fault fault);
std::optional<Fault> FaultFromName(std::string_view name);

struct FaultMode {
    Fault fault = Fault::None;
    double seconds = 0;  // slow: the delay; down: how long (0: until changed)
};

struct SeenRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> params;   // decoded query parameters
    std::multimap<std::string, std::string> headers;  // as received (names as sent)
    int status = 0;                                   // the status answered
};

struct Options {
    int port = 0;                      // 0: an ephemeral port
    std::string blocksJson;            // the sandbox blocks document (see sandbox_blocks.h)
    std::string salt;                  // not empty: requests must carry valid signing headers
    int signatureWindowSeconds = 120;  // seconds either side of the server's clock a signature may come from
    std::string certFile, keyFile;     // both set: HTTPS
    FaultMode fault;
    std::function<void(const SeenRequest&)> onRequest;  // called on a server thread
};

class RotationServer {
  public:
    // Binds 127.0.0.1 and starts answering; nullptr with `error` set when the
    // blocks document is malformed, the certificate cannot be loaded or the
    // port cannot be bound.
    static std::unique_ptr<RotationServer> Start(Options options, std::string& error);
    ~RotationServer();  // stops and joins every thread

    RotationServer(const RotationServer&) = delete;
    RotationServer& operator=(const RotationServer&) = delete;

    int Port() const;
    bool Https() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>" or "https://..."

    // Takes effect before it returns (going down or up included). Not to be
    // called from a handler; a control request is the way from outside.
    void SetFault(FaultMode mode);
    FaultMode CurrentFault() const;

    std::vector<SeenRequest> Requests() const;
    void ClearRequests();

    struct Impl;

  private:
    explicit RotationServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rotation_server
