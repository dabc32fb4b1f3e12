/*
 * Guards a data folder with flock on a file inside it, and shows error boxes through SDL. The lock
 * lasts as long as the open descriptor, so the object from Take has to be kept for the whole run.
 */
#include "app/single_game.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

engine::Result<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder can still be locked
    if (fd < 0) {
        return engine::Error{"cannot make the lock file " + file.string() + " (" + std::strerror(errno) + ")"};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return engine::Error{"another copy of the game is already running with the data folder " +
                                 dataDir.string() + "; close it first"};
        }
        return engine::Error{"cannot lock " + file.string() + " (" + std::strerror(err) + ")"};
    }
    return DataFolderLock(fd);
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

// The source gets -1 so that its destructor doesn't close the descriptor now owned here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

bool ShowErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace app
