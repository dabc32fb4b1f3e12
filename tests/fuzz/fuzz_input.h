// What every fuzz target shares: the input bytes as text, and a log that
// starts empty for each input (the log keeps records in memory; clearing
// them keeps one input's messages from crowding out the next one's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log.h"

namespace fuzz {

inline std::string TextOf(const std::uint8_t* data, std::size_t size) {
    engine::Logger::ClearRecords();
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
