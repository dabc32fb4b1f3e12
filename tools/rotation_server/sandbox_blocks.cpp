/*
 * Turns the blocks document into a map from placement id to block array, and builds reply bodies
 * from it. Parse checks the whole document first and stops at the first error, so ReplyFor can
 * rely on each stored value being an array of objects. Blocks are otherwise passed on as they were
 * written.
 */
#include "tools/rotation_server/sandbox_blocks.h"

#include <charconv>

namespace rotation_server {

namespace {

using Json = nlohmann::json;

// `where` names the part being checked in the message. An empty array passes.
bool CheckBlocks(const Json& blocks, const std::string& where, std::string& error) {
    if (!blocks.is_array()) {
        error = where + " is not an array of blocks";
        return false;
    }
    for (const Json& block : blocks) {
        if (!block.is_object() || !block.contains("provider_id") || !block.contains("attributes") ||
            !block["attributes"].is_object()) {
            error = where + " has a block without \"provider_id\" and \"attributes\"";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<SandboxBlocks> SandboxBlocks::Parse(const std::string& text, std::string& error) {
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the blocks document is not a JSON object";
        return std::nullopt;
    }
    SandboxBlocks result;
    if (const auto it = root.find("default"); it != root.end()) {
        if (!CheckBlocks(*it, "\"default\"", error)) return std::nullopt;
        result.default_ = *it;
    }
    const auto placements = root.find("placements");
    if (placements == root.end() || !placements->is_object()) {
        error = "the blocks document has no \"placements\" object";
        return std::nullopt;
    }
    for (const auto& [key, blocks] : placements->items()) {
        int id = 0;
        // The whole key must be consumed: "12" passes, while "12x" and " 12" do not.
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (ec != std::errc() || end != key.data() + key.size()) {
            error = "placement key \"" + key + "\" is not a decimal id";
            return std::nullopt;
        }
        if (!CheckBlocks(blocks, "placement " + key, error)) return std::nullopt;
        result.placements_[id] = blocks;
    }
    return result;
}

std::string SandboxBlocks::ReplyFor(int placementId, bool repeatFirst) const {
    const auto it = placements_.find(placementId);
    // A copy, so the repeated block below never enters the stored data. An unlisted placement gets
    // the default, an empty array if the document has none.
    Json data = it != placements_.end() ? it->second : default_;
    if (repeatFirst && !data.empty()) {
        Json copy = data.front();
        // A first block with id 1 is repeated as 1001; without an id the copy gets 1000.
        copy["id"] = copy.value("id", 0) + 1000;
        data.push_back(copy);
    }
    return Json{{"ret", 1}, {"error", ""}, {"data", data}}.dump();
}

}  // namespace rotation_server
