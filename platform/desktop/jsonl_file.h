// An append-only file of JSON lines, one line written and flushed per Write,
// so the file is complete up to the last call even if the game is killed.
// Values of arguments marked secret are replaced by "[secret]". A file that
// cannot be opened or written is logged once as an error; the game goes on
// and later lines are dropped.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine::desktop {

class JsonlFile {
public:
    explicit JsonlFile(std::filesystem::path file);
    JsonlFile(const JsonlFile&) = delete;
    JsonlFile& operator=(const JsonlFile&) = delete;

    void Write(const nlohmann::json& line);
    const std::filesystem::path& path() const { return path_; }
    bool failed() const { return failed_; }

private:
    void Fail(const char* what);

    std::filesystem::path path_;
    std::ofstream out_;
    bool failed_ = false;
};

// A copy of `line` whose secret arguments have their value replaced.
nlohmann::json WithoutSecrets(const nlohmann::json& line);

}  // namespace engine::desktop
