/*
 * Turns the body of a rotation reply into ad blocks and a record of what became of each item.
 * ParseTessorRotation insists only on a JSON object and reads its contents leniently;
 * ReadRotationReply then applies the rules on ret, allowed networks and repeated unit ids.
 * LogRotationReply works from the finished record, so the reading itself logs nothing and can be
 * used without it.
 */
#include "ads/tessor_rotation.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log.h"

namespace AdsModule {

namespace {

using Json = nlohmann::json;

// Gives 0 for whatever is not an integer that fits an int. The number 1.0 and the string "1" both
// read as 0, so a reply with either as its ret counts as corrupted.
int IntOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return 0;
    // The parser stores non-negative integers as unsigned 64-bit values, so these are checked in
    // that type before narrowing. A plain cast would typically turn 4294967297 into 1; here it is
    // over the limit and becomes 0.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                                    : 0;
    }
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

std::string StringOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

TessorBlock BlockOf(const Json& item) {
    TessorBlock block;
    // An item of another type becomes a default block instead of being skipped, so the items after
    // it keep their positions in data.
    if (!item.is_object()) return block;
    block.id = IntOf(item, "id");
    block.provider_id = IntOf(item, "provider_id");
    const auto attributes = item.find("attributes");
    if (attributes != item.end() && attributes->is_object()) {
        block.attributes.type = StringOf(*attributes, "type");
        block.attributes.native_template_id = IntOf(*attributes, "native_template_id");
        block.attributes.block_id = StringOf(*attributes, "block_id");
    }
    return block;
}

}  // namespace

bool ParseTessorRotation(std::string_view body, TessorRotation& rotation, std::string& error) {
    // With exceptions off, bad input gives a discarded value instead of a throw, so that has to be
    // tested before the root is used.
    const Json root = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!root.is_object()) {
        error = std::string("a JSON ") + root.type_name() + ", not an object";
        return false;
    }
    // Reset only after both checks: on failure the caller's object stays as it was, and on success
    // nothing from an earlier parse remains in it.
    rotation = TessorRotation{};
    rotation.ret = IntOf(root, "ret");
    rotation.error = StringOf(root, "error");
    const auto data = root.find("data");
    if (data != root.end() && data->is_array()) {
        for (const Json& item : *data) rotation.data.push_back(BlockOf(item));
    }
    return true;
}

RotationReply ReadRotationReply(int placementId, std::string_view body,
                                const std::vector<int>& allowedAdsMediatorTypes) {
    RotationReply reply;
    TessorRotation rotation;
    // Both cases return the default status, Corrupted. Only a body that could not be parsed into
    // an object leaves a parseError, which is how LogRotationReply tells them apart.
    if (!ParseTessorRotation(body, rotation, reply.parseError) || rotation.ret != 1) return reply;
    reply.status = RotationReplyStatus::Ok;
    std::set<std::string> unitIds;
    for (int i = 0; i < static_cast<int>(rotation.data.size()); ++i) {
        const TessorBlock& block = rotation.data[i];
        RotationBlockOutcome outcome{i, block, BlockVerdict::Accepted};
        const bool allowed = std::find(allowedAdsMediatorTypes.begin(), allowedAdsMediatorTypes.end(),
                                       block.provider_id) != allowedAdsMediatorTypes.end();
        if (!allowed) {
            outcome.verdict = BlockVerdict::NotAllowed;
        } else if (!unitIds.insert(block.attributes.block_id).second) {
            outcome.verdict = BlockVerdict::Duplicate;
        } else {
            // Passes the position in data, not the count of accepted blocks: when item 1 of three
            // is refused, the other two carry 0 and 2. The relative order is kept, but the numbers
            // can have gaps.
            reply.blocks.emplace_back(block.attributes.block_id, block.attributes.type, block.provider_id,
                                      placementId, i);
        }
        reply.walk.push_back(std::move(outcome));
    }
    return reply;
}

void LogRotationReply(int placementId, const RotationReply& reply) {
    const std::string placement = std::to_string(placementId);
    if (reply.status == RotationReplyStatus::Corrupted) {
        // Empty when the body was a JSON object with a ret other than 1; then only the general
        // warning below appears.
        if (!reply.parseError.empty())
            engine::LogError("AdManager Rotation reply for placement " + placement +
                             " is unreadable: " + reply.parseError);
        engine::LogWarning("AdManager Received corrupted data from Tessor to placement " + placement);
        return;
    }
    for (const RotationBlockOutcome& outcome : reply.walk) {
        switch (outcome.verdict) {
            case BlockVerdict::Accepted:
                engine::Log("AdManager AdBlocks " + outcome.block.attributes.type);
                break;
            case BlockVerdict::NotAllowed:
                engine::LogWarning("AdManager Get not allowed AdsMediatorType form Tessor. Placement: " +
                                   placement + ", Provider_id: " + std::to_string(outcome.block.provider_id));
                break;
            case BlockVerdict::Duplicate:
                engine::LogWarning(
                    "AdManager Duplicate ad unit id from Tessor, first block kept. Placement: " + placement +
                    ", AdUnitId: " + outcome.block.attributes.block_id);
                break;
        }
    }
}

// Uses the same wording as the duplicate warning for a single reply, but takes the placement from
// the dropped block itself.
void LogDuplicateAdBlock(const AdBlock& duplicate) {
    engine::LogWarning("AdManager Duplicate ad unit id from Tessor, first block kept. Placement: " +
                       std::to_string(duplicate.PlacementId) + ", AdUnitId: " + duplicate.AdUnitId);
}

}  // namespace AdsModule
