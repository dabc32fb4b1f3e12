// The rotation server's replies: read and logged as the ads manager does,
// for a placement with MoPub allowed.
#include "ads/tessor_protocol.h"
#include "ads/tessor_rotation.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body = fuzz::TextOf(data, size);
    const std::vector<int> allowed{AdsModule::TessorProtocol::TessorProviderMoPub};
    const AdsModule::RotationReply reply = AdsModule::ReadRotationReply(3, body, allowed);
    AdsModule::LogRotationReply(3, reply);
    for (const AdsModule::AdBlock& block : reply.blocks) AdsModule::LogDuplicateAdBlock(block);
    return 0;
}
