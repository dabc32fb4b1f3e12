// The process-wide log: kept records for tests, attached sinks for the runner.
#include "platform/log.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogRecord> records;
    std::vector<std::pair<int, Logger::Sink>> sinks;
    int lastSinkId = 0;
    bool writing = false;  // a sink that logs must not recurse into the sinks
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

// Keeps the record, then passes it to copies of the sinks made under the lock. The sinks run with
// the mutex released, because it is not recursive and a sink that logs or calls RemoveSink would
// otherwise deadlock.
void Logger::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    LogRecord record{level, std::string(message)};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.records.size() >= kMaxKept) {
            // Drop the oldest tenth at once so trimming stays cheap.
            s.records.erase(s.records.begin(), s.records.begin() + static_cast<long>(kMaxKept / 10));
        }
        s.records.push_back(record);
        // A record written while the sinks are running is kept but not passed on to them.
        if (s.writing) return;
        s.writing = true;
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(record);
    std::lock_guard lock(s.mutex);
    s.writing = false;
}

const std::vector<LogRecord>& Logger::Records() { return State().records; }

void Logger::ClearRecords() {
    std::lock_guard lock(State().mutex);
    State().records.clear();
}

bool Logger::Contains(LogLevel level, std::string_view text) { return Count(level, text) > 0; }

// Matches a case-sensitive substring; an empty text counts every record of that level.
int Logger::Count(LogLevel level, std::string_view text) {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(std::count_if(State().records.begin(), State().records.end(), [&](const LogRecord& r) {
        return r.level == level && r.message.find(text) != std::string::npos;
    }));
}

// Ids start at 1 and are not reused, since even RemoveAllSinks leaves lastSinkId alone.
int Logger::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = ++State().lastSinkId;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

// An unknown id is ignored. A Write already under way works on its own copies, so it may still
// call the removed sink once.
void Logger::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    std::erase_if(State().sinks, [id](const auto& entry) { return entry.first == id; });
}

void Logger::RemoveAllSinks() {
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
}

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    // Reached only by a value outside the three cases.
    return "Unknown";
}

}  // namespace engine
