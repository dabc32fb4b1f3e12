#include "app/web/page_rotation.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "tools/rotation_server/sandbox_blocks.h"

namespace app::web {

namespace {

constexpr std::string_view kRotationPath = "/api/v1/sdk/rotation";

// The decimal value of `name` in the URL's query; nullopt when missing or not a number.
std::optional<int> QueryInt(std::string_view url, std::string_view name) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::nullopt;
    std::string_view rest = url.substr(query + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
            const std::string_view value = pair.substr(name.size() + 1);
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
            return n;
        }
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

class PageRotationClient : public engine::IHttpClient {
  public:
    explicit PageRotationClient(rotation_server::SandboxBlocks blocks) : blocks_(std::move(blocks)) {}

    int Send(engine::HttpRequest request, engine::HttpCallback done) override {
        const int id = nextId_++;
        queue_.Push(id, std::move(done), Answer(request));
        return id;
    }
    void Cancel(int id) override { queue_.Remove(id); }
    void Poll() override { queue_.DeliverAll(); }
    int pendingCount() const override { return queue_.size(); }

  private:
    engine::HttpResult Answer(const engine::HttpRequest& request) const {
        const std::string prefix = std::string(kPageRotationHost) + std::string(kRotationPath);
        const std::string_view url = request.url;
        const bool rotation = url.substr(0, prefix.size()) == prefix &&
                              (url.size() == prefix.size() || url[prefix.size()] == '?');
        if (!rotation)
            return engine::Error{"no network in the browser build: " + engine::UrlForLog(request.url)};
        const std::optional<int> placement = QueryInt(url, "placement_id");
        if (!placement)
            return engine::HttpResponse{400, {{"Content-Type", "application/json"}},
                                        R"({"ret":0,"error":"placement_id is not a decimal number"})"};
        return engine::HttpResponse{200, {{"Content-Type", "application/json"}}, blocks_.ReplyFor(*placement, false)};
    }

    rotation_server::SandboxBlocks blocks_;
    engine::HttpCompletionQueue queue_;
    int nextId_ = 1;
};

}  // namespace

std::unique_ptr<engine::IHttpClient> MakePageRotationClient(const std::string& blocksJson, std::string& error) {
    std::optional<rotation_server::SandboxBlocks> blocks = rotation_server::SandboxBlocks::Parse(blocksJson, error);
    if (!blocks) return nullptr;
    return std::make_unique<PageRotationClient>(std::move(*blocks));
}

}  // namespace app::web
