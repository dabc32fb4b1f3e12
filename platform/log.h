// The engine log: three levels, written to every attached sink, and kept in
// memory so tests can read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string message;
};

// Process-wide log. Sinks (stderr, game.log) are attached by the runner.
class Logger {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void Write(LogLevel level, std::string_view message);

    // Records kept in memory, oldest first (at most `kMaxKept`).
    static const std::vector<LogRecord>& Records();
    static void ClearRecords();
    // Whether any kept record at `level` contains `text`; count of such records.
    static bool Contains(LogLevel level, std::string_view text);
    static int Count(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);  // returns an id for RemoveSink
    static void RemoveSink(int id);
    static void RemoveAllSinks();

    static constexpr std::size_t kMaxKept = 10000;
};

inline void Log(std::string_view message) { Logger::Write(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Logger::Write(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Logger::Write(LogLevel::Error, message); }

const char* ToString(LogLevel level);

}  // namespace engine
