#include "platform/sqlite/set_aside.h"

#include <ctime>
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

SetAsideResult SetAsideDamaged(const fs::path& file, std::chrono::system_clock::time_point now) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp(now);
    fs::path target = base;
    for (int n = 2; Taken(target); ++n) target = base + "-" + std::to_string(n);

    SetAsideResult result;
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        result.error = ec.message();
        return result;
    }
    result.ok = true;
    result.newPath = target;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, fs::path(target.string() + suffix), ec);
        if (ec) {
            result.companionLeft = true;
            result.error = "could not move " + companion.string() + ": " + ec.message();
        }
    }
    return result;
}

}  // namespace engine::sqlite
