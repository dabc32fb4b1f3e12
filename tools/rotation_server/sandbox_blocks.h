// The sandbox blocks document: which ad blocks the server hands out per
// placement.
//
//   {
//     "placements": { "<placement id>": [ <block>, ... ], ... },
//     "default": [ <block>, ... ]        // for a placement not listed (optional)
//   }
//
// A block has the reply's shape: {"id": 1, "provider_id": 24,
// "attributes": {"type": "rewarded", "native_template_id": 0, "block_id": "..."}}.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rotation_server {

class SandboxBlocks {
  public:
    // nullopt with `error` set when the text is not such a document.
    static std::optional<SandboxBlocks> Parse(const std::string& text, std::string& error);

    // The reply body for a placement; `repeatFirst` adds a copy of its first
    // block at the end (same unit id, another block id).
    std::string ReplyFor(int placementId, bool repeatFirst) const;

  private:
    std::map<int, nlohmann::json> placements_;  // id -> array of blocks
    nlohmann::json default_ = nlohmann::json::array();
};

}  // namespace rotation_server
