// The ads configuration resource: a config or an error, never a crash; the
// accessors work on whatever was read.
#include "ads/ads_config.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    engine::Result<AdsModule::AdsConfig> config = AdsModule::AdsConfig::Parse(text);
    if (!config) return 0;
    for (bool debug : {false, true}) {
        config->isDebug = debug;
        config->useAndroidIds = !debug;
        (void)config->TessorAppId();
        (void)config->TessorToken().size();
        (void)config->MopubAdUnitId().size();
        for (const auto& placement : config->placements) (void)config->FindPlacementId(placement.name);
        (void)config->FindPlacementId("RewardedVideo");
    }
    return 0;
}
