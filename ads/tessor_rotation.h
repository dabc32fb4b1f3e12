// The rotation server's reply for one placement and how the game reads it.
//
// The reply is read from its body alone: an HTTP error status with a JSON
// body is read like any other reply (a 500 carrying "ret" 0 is a corrupted
// reply, not a transport failure). A body that is not a JSON object is a
// corrupted reply too: the placement gets no blocks and the other placements
// are still asked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_block.h"

namespace AdsModule {

// The reply's records. Missing keys (or keys of another JSON type) read as
// zero or empty.
struct TessorAttributes {
    std::string type;            // "rewarded", "interstitial" or "banner"
    int native_template_id = 0;  // not used
    std::string block_id;        // the ad network's unit id
};

struct TessorBlock {
    int id = 0;  // not used
    int provider_id = 0;
    TessorAttributes attributes;
};

struct TessorRotation {
    std::vector<TessorBlock> data;  // in the order the game must try them
    std::string error;              // not used
    int ret = 0;                    // 1: usable; anything else: corrupted
};

// Texts of the statistics events the rotation reports, each followed by the
// placement id.
struct RotationEvents {
    static constexpr const char* Group = "ads_manager_group";
    static constexpr const char* FailedToLoadPlacement =
        "ads_manager_group_failed_to_load_placement_from_tessor_";
    static constexpr const char* NotAllowedMediationType =
        "ads_manager_group_get_not_allowed_mediation_type_in_placement_";
};

// Parses a body; false with `error` set when it is not a JSON object.
bool ParseTessorRotation(std::string_view body, TessorRotation& rotation, std::string& error);

enum class RotationReplyStatus { Ok, Corrupted };

// What became of one block of `data`.
enum class BlockVerdict {
    Accepted,    // its network is allowed
    NotAllowed,  // its network is not among the allowed ones
    Duplicate,   // allowed, but an earlier block of this reply has its unit id; the first is kept
};

struct RotationBlockOutcome {
    int index = 0;  // position in `data`
    TessorBlock block;
    BlockVerdict verdict = BlockVerdict::Accepted;
};

struct RotationReply {
    RotationReplyStatus status = RotationReplyStatus::Corrupted;
    std::string parseError;                  // set when the body is not a JSON object
    std::vector<RotationBlockOutcome> walk;  // every block of `data`, in order (empty when corrupted)
    std::vector<AdBlock> blocks;             // the accepted ones; `Order` is the index in `data`
};

RotationReply ReadRotationReply(int placementId, std::string_view body,
                                const std::vector<int>& allowedAdsMediatorTypes);

// Logs a read reply the way the ads manager reports it: the corrupted
// warning (after the parse error, if any), or per block in order "AdManager
// AdBlocks <type>", the not-allowed warning or the duplicate warning.
void LogRotationReply(int placementId, const RotationReply& reply);

// Warning for a unit id that came again in another placement's reply (the
// first block is kept; see MakeAdBlockTable).
void LogDuplicateAdBlock(const AdBlock& duplicate);

}  // namespace AdsModule
