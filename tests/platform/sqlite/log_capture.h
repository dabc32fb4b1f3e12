// Counting what the engine log received during a test.
#pragma once

#include <string>

#include "platform/log.h"

namespace testutil {

inline int ErrorsLogged() {
    int n = 0;
    for (const auto& r : engine::Logger::Records())
        if (r.level == engine::LogLevel::Error) ++n;
    return n;
}

inline std::string AllErrors() {
    std::string all;
    for (const auto& r : engine::Logger::Records())
        if (r.level == engine::LogLevel::Error) all += r.message + "\n";
    return all;
}

}  // namespace testutil
