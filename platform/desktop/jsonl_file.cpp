#include "platform/desktop/jsonl_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/log.h"

namespace engine::desktop {

JsonlFile::JsonlFile(std::filesystem::path file) : path_(std::move(file)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail("cannot be opened");
}

JsonlFile::~JsonlFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonlFile::Write(const nlohmann::json& line) {
    if (failed_) return;
    std::string text = WithoutSecrets(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    // Where this line starts, to cut a partial line off again.
    const off_t start = ::lseek(fd_, 0, SEEK_END);
    ssize_t written = -1;
    do {
        written = ::write(fd_, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(text.size())) return;
    // A partial line (the disk filled mid-line) is cut off, so no line is
    // ever spliced with the next one written after space is freed.
    if (written > 0 && (start < 0 || ::ftruncate(fd_, start) != 0)) {
        Fail("cannot be written and its partial last line cannot be cut off");
        return;
    }
    Fail("cannot be written");
}

void JsonlFile::Fail(const char* what) {
    failed_ = true;
    LogError("File " + path_.string() + " " + what + "; its lines are dropped from now on");
}

nlohmann::json WithoutSecrets(const nlohmann::json& line) {
    nlohmann::json copy = line;
    if (auto args = copy.find("args"); args != copy.end() && args->is_array())
        for (auto& arg : *args)
            if (arg.is_object() && arg.value("secret", false)) arg["value"] = "[secret]";
    return copy;
}

}  // namespace engine::desktop
