// An append-only file of JSON lines, one line written per Write with a single
// write call, so the file is complete up to the last call even if the game is
// killed. A line is there whole or not at all: when the disk fills mid-line,
// the part written is cut off again. Values of arguments marked secret are
// replaced by "[secret]". A file that cannot be opened or written is logged
// once as an error; the game goes on and later lines are dropped.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::desktop {

class JsonlFile {
public:
    explicit JsonlFile(std::filesystem::path file);
    ~JsonlFile();
    JsonlFile(const JsonlFile&) = delete;
    JsonlFile& operator=(const JsonlFile&) = delete;

    void Write(const nlohmann::json& line);
    const std::filesystem::path& path() const { return path_; }
    bool failed() const { return failed_; }

private:
    void Fail(const char* what);

    std::filesystem::path path_;
    int fd_ = -1;  // owned; opened for appending
    bool failed_ = false;
};

// A copy of `line` whose secret arguments have their value replaced.
nlohmann::json WithoutSecrets(const nlohmann::json& line);

}  // namespace engine::desktop
