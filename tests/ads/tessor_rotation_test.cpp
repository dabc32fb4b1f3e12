/*
 * Checks how a rotation reply body becomes a list of ad blocks, what is logged about it, and how
 * blocks of several placements merge into one table keyed by ad unit. Bodies are put together as
 * JSON text and go through ReadRotationReply with a placement id and the allowed provider ids. The
 * result is examined directly or handed to LogRotationReply, whose records land in a process-wide
 * logger, so the tests that look at records clear it first.
 */
#include "ads/tessor_rotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_block.h"
#include "platform/log.h"

namespace {

using namespace AdsModule;

const std::vector<int> kMoPubOnly = {24};

// Gives one element of "data" as JSON text. The unit and type are pasted in without escaping, so
// they must not contain quotes or backslashes. The id is 1 in every block, so nothing here can
// tell blocks apart by it.
std::string Block(int provider, const std::string& unit, const std::string& type = "rewarded") {
    return R"({"id":1,"provider_id":)" + std::to_string(provider) + R"(,"attributes":{"type":")" + type +
           R"(","native_template_id":0,"block_id":")" + unit + R"("}})";
}

// The order is the block's index in "data", counted before rejected and repeated blocks are
// dropped.
struct Expected {
    std::string unit;
    int order;
};

TEST(RotationReply, ReadsStatusAndAcceptedBlocksFromTheBody) {
    struct Case {
        const char* name;
        std::string body;
        RotationReplyStatus status;
        std::vector<Expected> blocks;
        // Separates two kinds of Corrupted: a JSON object with a wrong or absent ret has no parse
        // error, while a body that is not a JSON object has one. The array [1,2] is valid JSON and
        // still belongs to the second kind.
        bool parseError;
    };
    // In the first case "a" is at index 0, the provider 1 block at 1 and "b" at 2, so the orders
    // are 0 and 2 with a gap. In the duplicate case the second "a" takes index 2, which leaves "c"
    // with 3.
    const Case cases[] = {
        {"two of three allowed keep their index as order",
         R"({"ret":1,"data":[)" + Block(24, "a") + "," + Block(1, "y") + "," + Block(24, "b") + "]}",
         RotationReplyStatus::Ok,
         {{"a", 0}, {"b", 2}},
         false},
        {"ret 0 with an error text",
         R"({"ret":0,"error":"no app","data":[)" + Block(24, "a") + "]}",
         RotationReplyStatus::Corrupted,
         {},
         false},
        {"the body of an HTTP 500",
         R"({"ret":0,"error":"Internal Server Error"})",
         RotationReplyStatus::Corrupted,
         {},
         false},
        {"ret missing", R"({"data":[)" + Block(24, "a") + "]}", RotationReplyStatus::Corrupted, {}, false},
        {"ret of another type", R"({"ret":"1","data":[]})", RotationReplyStatus::Corrupted, {}, false},
        {"ret 2", R"({"ret":2,"data":[]})", RotationReplyStatus::Corrupted, {}, false},
        {"not JSON", "<html><body>502 Bad Gateway</body></html>", RotationReplyStatus::Corrupted, {}, true},
        {"empty body", "", RotationReplyStatus::Corrupted, {}, true},
        {"cut off", R"({"ret":1,"data":[)", RotationReplyStatus::Corrupted, {}, true},
        {"a JSON array", "[1,2]", RotationReplyStatus::Corrupted, {}, true},
        {"no data", R"({"ret":1})", RotationReplyStatus::Ok, {}, false},
        {"data not an array", R"({"ret":1,"data":{"a":1}})", RotationReplyStatus::Ok, {}, false},
        {"a block that is not an object has no network",
         R"({"ret":1,"data":[7,)" + Block(24, "a") + "]}",
         RotationReplyStatus::Ok,
         {{"a", 1}},
         false},
        {"duplicate unit ids keep the first",
         R"({"ret":1,"data":[)" + Block(24, "a") + "," + Block(24, "b") + "," +
             Block(24, "a", "interstitial") + "," + Block(24, "c") + "]}",
         RotationReplyStatus::Ok,
         {{"a", 0}, {"b", 1}, {"c", 3}},
         false},
        {"a not-allowed block does not shadow an allowed one of the same unit",
         R"({"ret":1,"data":[)" + Block(1, "a") + "," + Block(24, "a") + "]}",
         RotationReplyStatus::Ok,
         {{"a", 1}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RotationReply reply = ReadRotationReply(9, c.body, kMoPubOnly);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(!reply.parseError.empty(), c.parseError) << reply.parseError;
        // Has to stop the test on a mismatch, because the loop below indexes reply.blocks by the
        // expected size.
        ASSERT_EQ(reply.blocks.size(), c.blocks.size());
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            EXPECT_EQ(reply.blocks[i].AdUnitId, c.blocks[i].unit);
            EXPECT_EQ(reply.blocks[i].Order, c.blocks[i].order);
            // The body holds no placement id; the 9 comes from the argument of ReadRotationReply.
            EXPECT_EQ(reply.blocks[i].PlacementId, 9);
        }
    }
}

TEST(RotationReply, BlockCarriesEveryFieldOfItsRecord) {
    const RotationReply reply = ReadRotationReply(
        3, R"({"ret":1,"error":"","data":[)" + Block(24, "unit-x", "banner") + "]}", {1, 24});
    ASSERT_EQ(reply.blocks.size(), 1u);
    // The 3 is the placement passed in and the final 0 is the block's index in the reply.
    EXPECT_EQ(reply.blocks[0], AdBlock("unit-x", "banner", 24, 3, 0));
}

TEST(RotationReply, MissingKeysReadAsZeroOrEmpty) {
    TessorRotation rotation;
    std::string error;
    // Three degrees of absence: no keys at all, attributes without content, and a provider without
    // attributes. Each must parse to defaults instead of failing the whole reply.
    ASSERT_TRUE(ParseTessorRotation(R"({"ret":1,"data":[{}, {"attributes":{}}, {"provider_id":24}]})",
                                    rotation, error));
    ASSERT_EQ(rotation.data.size(), 3u);
    for (const TessorBlock& block : rotation.data) {
        EXPECT_EQ(block.id, 0);
        EXPECT_EQ(block.attributes.type, "");
        EXPECT_EQ(block.attributes.block_id, "");
        EXPECT_EQ(block.attributes.native_template_id, 0);
    }
    EXPECT_EQ(rotation.data[2].provider_id, 24);
    EXPECT_EQ(rotation.error, "");
}

TEST(RotationReply, LogsEachBlockInReplyOrder) {
    engine::Logger::ClearRecords();
    // One body with three outcomes: an accepted block, a provider that is not allowed, and a
    // repeat of unit "a". The repeat has another type, which does not save it, since only the unit
    // id decides. The records must follow the reply's order, not be grouped by outcome.
    const std::string body = R"({"ret":1,"data":[)" + Block(24, "a", "rewarded") + "," + Block(1, "y") + "," +
                             Block(24, "a", "interstitial") + "]}";
    LogRotationReply(5, ReadRotationReply(5, body, kMoPubOnly));
    const auto& records = engine::Logger::Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].level, engine::LogLevel::Info);
    EXPECT_EQ(records[0].message, "AdManager AdBlocks rewarded");
    EXPECT_EQ(records[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(records[1].message,
              "AdManager Get not allowed AdsMediatorType form Tessor. Placement: 5, Provider_id: 1");
    EXPECT_EQ(records[2].level, engine::LogLevel::Warning);
    EXPECT_EQ(records[2].message,
              "AdManager Duplicate ad unit id from Tessor, first block kept. Placement: 5, AdUnitId: a");
}

TEST(RotationReply, CorruptedReplyLogsTheWarningAndAParseErrorWhenNotJson) {
    struct Case {
        std::string body;
        int errors;
    };
    const Case cases[] = {{R"({"ret":0,"error":"x"})", 0}, {"not json at all", 1}};
    for (const Case& c : cases) {
        engine::Logger::ClearRecords();
        LogRotationReply(12, ReadRotationReply(12, c.body, kMoPubOnly));
        EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Warning,
                                        "AdManager Received corrupted data from Tessor to placement 12"),
                  1);
        // Count matches part of a message, so this finds the error record by its placement without
        // pinning the parser's own wording.
        EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "placement 12"), c.errors) << c.body;
        // One warning plus the expected errors: 1 record for the ret 0 body and 2 for the text
        // that is not JSON. The total rules out further records at other levels.
        EXPECT_EQ(engine::Logger::Records().size(), 1u + c.errors);
    }
}

TEST(AdBlockTable, KeepsTheFirstBlockOfEachUnitAndReportsTheRest) {
    // Unit "a" arrives three times, from placements 1, 2 and 3. The first stays in the table, and
    // received[2] and received[4] become duplicates in order of arrival, so table and duplicates
    // together account for all five entries.
    const std::vector<AdBlock> received = {
        {"a", "rewarded", 24, 1, 0}, {"b", "rewarded", 24, 1, 1}, {"a", "interstitial", 24, 2, 0},
        {"c", "banner", 24, 3, 0},   {"a", "banner", 24, 3, 1},
    };
    const AdBlockTable table = MakeAdBlockTable(received);
    ASSERT_EQ(table.blocks.size(), 3u);
    EXPECT_EQ(table.blocks.at("a"), received[0]);
    EXPECT_EQ(table.blocks.at("b"), received[1]);
    EXPECT_EQ(table.blocks.at("c"), received[3]);
    ASSERT_EQ(table.duplicates.size(), 2u);
    EXPECT_EQ(table.duplicates[0], received[2]);
    EXPECT_EQ(table.duplicates[1], received[4]);

    engine::Logger::ClearRecords();
    LogDuplicateAdBlock(table.duplicates[0]);
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Warning, "Placement: 2, AdUnitId: a"));
}

}  // namespace
