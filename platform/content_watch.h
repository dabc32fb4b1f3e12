// Notices changed files under a content folder by comparing modification
// times and sizes between polls (no file system notifications needed). The
// windowed runner polls it about once a second with --watch-content and
// reloads the current screen when something changed.
#pragma once

#include <filesystem>
#include <map>
#include <vector>

namespace engine {

class ContentWatcher {
public:
    // Takes the folder's current state as the baseline.
    explicit ContentWatcher(std::filesystem::path folder);

    // Files added, changed or removed since the last poll (or construction),
    // in path order. A folder that cannot be read gives nothing.
    std::vector<std::filesystem::path> Poll();

    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::filesystem::path, Stamp> Scan() const;

    std::filesystem::path folder_;
    std::map<std::filesystem::path, Stamp> stamps_;
};

}  // namespace engine
