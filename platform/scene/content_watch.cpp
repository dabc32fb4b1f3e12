#include "platform/content_watch.h"

#include <system_error>

namespace engine {

ContentWatcher::ContentWatcher(std::filesystem::path folder) : folder_(std::move(folder)), stamps_(Scan()) {}

std::map<std::filesystem::path, ContentWatcher::Stamp> ContentWatcher::Scan() const {
    std::map<std::filesystem::path, Stamp> out;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || fileError) continue;
        Stamp stamp{it->last_write_time(fileError), it->file_size(fileError)};
        if (!fileError) out[it->path()] = stamp;
    }
    return out;
}

std::vector<std::filesystem::path> ContentWatcher::Poll() {
    std::map<std::filesystem::path, Stamp> now = Scan();
    std::vector<std::filesystem::path> changed;
    auto a = stamps_.begin(), b = now.begin();
    while (a != stamps_.end() || b != now.end()) {
        if (b == now.end() || (a != stamps_.end() && a->first < b->first)) {
            changed.push_back((a++)->first);  // removed
        } else if (a == stamps_.end() || b->first < a->first) {
            changed.push_back((b++)->first);  // added
        } else {
            if (!(a->second == b->second)) changed.push_back(b->first);
            ++a, ++b;
        }
    }
    stamps_ = std::move(now);
    return changed;
}

}  // namespace engine
