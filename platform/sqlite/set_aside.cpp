#include "platform/sqlite/set_aside.h"

#include <ctime>
#include <string>
#include <system_error>

namespace engine::sqlite {

namespace {

namespace fs = std::filesystem;

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Taken(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec)) || fs::exists(fs::path(p.string() + "-wal"), ec) ||
           fs::exists(fs::path(p.string() + "-shm"), ec);
}

}  // namespace

Result<fs::path> MoveAside(const fs::path& file, std::chrono::system_clock::time_point now) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp(now);
    fs::path target = base;
    for (int n = 2; Taken(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return Error{ec.message(), ec.value()};
    return target;
}

Status MoveCompanions(const fs::path& file, const fs::path& movedTo) {
    Status outcome;
    // Both are tried even when the first stays; the last failure is the one told.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        std::error_code ec;
        // Whether it is there could not be found out: it may be, so it counts as left.
        if (fs::exists(companion, ec) || ec) {
            if (!ec) fs::rename(companion, fs::path(movedTo.string() + suffix), ec);
            if (ec) outcome = Error{"could not move " + companion.string() + ": " + ec.message(), ec.value()};
        }
    }
    return outcome;
}

}  // namespace engine::sqlite
