// One game per data folder: two copies writing the same store would each
// overwrite the other's progress. The first copy holds an exclusive lock on
// a file in the folder; the system drops it when the process ends, however
// it ends (kill -9 included), so no stale lock is ever left behind.
#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace app {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "game.lock";

    // Takes the folder's lock, or tells why it cannot (another copy holds it,
    // or the lock file cannot be made).
    static engine::Result<DataFolderLock> Take(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&&) = delete;
    DataFolderLock(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Shows `text` in a message box over the desktop (SDL's simple message box);
// false when no box could be shown (no display).
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace app
