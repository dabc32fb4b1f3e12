#include "platform/desktop/jsonl_file.h"

#include "platform/log.h"

namespace engine::desktop {

JsonlFile::JsonlFile(std::filesystem::path file) : path_(std::move(file)) {
    out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_) Fail("cannot be opened");
}

void JsonlFile::Write(const nlohmann::json& line) {
    if (failed_) return;
    out_ << WithoutSecrets(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) Fail("cannot be written");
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
