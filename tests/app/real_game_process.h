// Runs the real game binary as a child process on a temporary data folder,
// for the tests that need a real process: two copies at once, or a kill -9.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace real_game {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "real-game-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the game headless on `dataDir` with `extraArgs`, its stdout and
// stderr going to `out`.
inline pid_t Start(const fs::path& dataDir, const std::vector<std::string>& extraArgs, const fs::path& out) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* f = std::freopen(out.c_str(), "w", stdout);
        if (!f || dup2(fileno(stdout), 2) < 0) std::_Exit(120);
        std::vector<std::string> args = {JEWELRY_BINARY, "--headless", "--data-dir", dataDir.string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::_Exit(121);
    }
    return pid;
}

// The exit code of `pid`, or -1 when it did not exit normally.
inline int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls `log` until it holds `line` (true) or `pid` ended or the time ran
// out (false).
inline bool WaitForLine(const fs::path& log, const std::string& line, pid_t pid,
                        std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadText(log).find(line) != std::string::npos) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

}  // namespace real_game
