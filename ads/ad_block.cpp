/*
 * Splits the received blocks into a map by unit id and a list of repeats, with emplace's false
 * result marking a repeat.
 */
#include "ads/ad_block.h"

namespace AdsModule {

AdBlockTable MakeAdBlockTable(const std::vector<AdBlock>& received) {
    AdBlockTable table;
    for (const AdBlock& block : received) {
        if (!table.blocks.emplace(block.AdUnitId, block).second) table.duplicates.push_back(block);
    }
    return table;
}

}  // namespace AdsModule
