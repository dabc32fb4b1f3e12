// rotation_server: the development ad-rotation server as a program. It
// answers on 127.0.0.1 until interrupted and prints every request it saw.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/rotation_server/rotation_server.h"

namespace {

// The raw literal is closed around JEWELRY_SANDBOX_BLOCKS so that adjacent string literals join at
// compile time; the macro must therefore expand to a string literal. The second raw piece begins
// with the parenthesis that closes "(default ".
constexpr const char* kUsage = R"(Usage: rotation_server [options]

A development ad-rotation server on 127.0.0.1 (never another interface).
It answers GET /api/v1/sdk/rotation from a file of sandbox blocks and prints
every request with its headers.

  --port N              port to listen on (default 8090; 0 picks a free one)
  --blocks FILE         sandbox blocks (default )" JEWELRY_SANDBOX_BLOCKS R"()
  --salt TEXT           require the signing headers deviceUniqueIdentifier,
                        AuthorizationHardware, AuthorizationUser made with this salt
  --signature-window N  seconds either side of the clock a signature may come from (default 120)
  --cert FILE --key FILE  serve HTTPS with this certificate and key (PEM)
  --fault MODE          none, slow, down, http500, not_json, duplicate_ids (default none)
  --seconds N           slow: delay of each answer; down: how long (0: the whole run)
  --help                this text

While it runs, GET or POST /control/fault?mode=MODE&seconds=N changes the fault
(down needs seconds > 0, so the server comes back).
)";

// Gives false only when the file cannot be opened, and then leaves `text` untouched. An empty file
// counts as read; SandboxBlocks::Parse rejects it later as not a JSON object.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Runs on the server's handler threads through Options::onRequest. The record is assembled first
// and written as one string, so requests answered at the same time do not mix piece by piece. A
// GET of /control/fault?mode=slow&seconds=2 begins with "GET /control/fault 200 mode=slow
// seconds=2".
void Print(const rotation_server::SeenRequest& r) {
    std::ostringstream line;
    line << r.method << ' ' << r.path << ' ' << r.status;
    for (const auto& [name, value] : r.params) line << ' ' << name << '=' << value;
    line << '\n';
    for (const auto& [name, value] : r.headers) line << "  " << name << ": " << value << '\n';
    std::cout << line.str() << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
    rotation_server::Options options;
    options.port = 8090;
    std::string blocksFile = JEWELRY_SANDBOX_BLOCKS;
    const auto fail = [](const std::string& message) {
        std::cerr << "rotation_server: " << message << "\n";
        return 2;
    };
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Moves the loop's own `i` past the value: for "--port 9000" at i = 1 it returns
            // argv[2] and leaves i = 2, so the loop goes on with argv[3].
            const auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (arg == "--port") {
                options.port = std::stoi(value());
            } else if (arg == "--blocks") {
                blocksFile = value();
            } else if (arg == "--salt") {
                options.salt = value();
            } else if (arg == "--signature-window") {
                options.signatureWindowSeconds = std::stoi(value());
            } else if (arg == "--cert") {
                options.certFile = value();
            } else if (arg == "--key") {
                options.keyFile = value();
            } else if (arg == "--fault") {
                const std::string name = value();
                const auto fault = rotation_server::FaultFromName(name);
                if (!fault) return fail("unknown fault " + name + " (see --help)");
                // Sets the kind alone; --seconds fills the other half of the mode, so the two
                // options may come in either order.
                options.fault.fault = *fault;
            } else if (arg == "--seconds") {
                options.fault.seconds = std::stod(value());
            } else {
                return fail("unknown option " + arg + " (see --help)");
            }
        }
    } catch (const std::exception& e) {
        // Reached by a missing value and by text that std::stoi or std::stod cannot convert or
        // fit.
        return fail(std::string("bad option value: ") + e.what());
    }
    // Impl::Up serves HTTPS only with both files set, so a lone one would quietly give plain HTTP.
    if (options.certFile.empty() != options.keyFile.empty()) return fail("--cert and --key go together");
    if (!ReadFile(blocksFile, options.blocksJson)) return fail("cannot read " + blocksFile);
    options.onRequest = Print;

    // The server's threads inherit this mask, so the signals reach sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to precede Start, which creates the threads. A thread with SIGINT unblocked could take
    // the default action and end the process before the destructor runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    auto server = rotation_server::RotationServer::Start(std::move(options), error);
    if (!server) return fail(error + " (" + blocksFile + ")");
    const auto fault = server->CurrentFault();
    std::cout << "rotation_server: listening on " << server->BaseUrl() << ", fault "
              << rotation_server::FaultName(fault.fault) << std::endl;
    int signal = 0;
    // Main sleeps here while the server's threads work. Returning afterwards destroys `server`,
    // which stops listening and joins them.
    sigwait(&stopSignals, &signal);
    std::cout << "rotation_server: stopping" << std::endl;
    return 0;
}
