#include "platform/sqlite/companions.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace engine::sqlite {

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& p) { return ::access(p.c_str(), F_OK) == 0; }
bool Writable(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

fs::path Folder(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Every SQLite connection using a -shm holds a read lock on its byte 128 (the
// "DMS" byte of the unix VFS) for as long as it is open.
bool InUse(const fs::path& shm) {
    int fd = ::open(shm.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // cannot tell: leave it alone
    struct flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 128;
    probe.l_len = 1;
    bool used = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
    ::close(fd);
    return used;
}

bool GiveBackWrite(const fs::path& p) {
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0) return false;
    return ::chmod(p.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0 && Writable(p);
}

}  // namespace

Status FreeStaleCompanions(const fs::path& file) {
    if (!Writable(file) || !Writable(Folder(file))) return Status::Ok();  // the open reports that
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (!Exists(companion) || Writable(companion) || GiveBackWrite(companion)) continue;
        const bool shm = std::strcmp(suffix, "-shm") == 0;
        if (shm && !InUse(companion) && ::unlink(companion.c_str()) == 0) continue;
        return Error{companion.string() + " is not writable and cannot be made writable" +
                         std::string(shm ? " (another process may have it open)" : ""),
                     SQLITE_READONLY};
    }
    return Status::Ok();
}

std::string NotWritableCause(const fs::path& file) {
    const fs::path folder = Folder(file);
    if (!Writable(folder)) return "the folder " + folder.string() + " is read-only";
    if (Exists(file) && !Writable(file)) return "the file " + file.string() + " is read-only";
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (Exists(companion) && !Writable(companion)) return "the file " + companion.string() + " is read-only";
    }
    return "";
}

}  // namespace engine::sqlite
