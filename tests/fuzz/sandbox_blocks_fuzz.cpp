// The sandbox rotation server's blocks document (content data): a document
// or an error; a document gives replies for listed and unlisted placements.
#include "tests/fuzz/fuzz_input.h"
#include "tools/rotation_server/sandbox_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    std::string error;
    const auto blocks = rotation_server::SandboxBlocks::Parse(text, error);
    if (!blocks) return 0;
    for (int placement : {0, 1, 2, 3, 7, -1}) {
        (void)blocks->ReplyFor(placement, false);
        (void)blocks->ReplyFor(placement, true);
    }
    return 0;
}
