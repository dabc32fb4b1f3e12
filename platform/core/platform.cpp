#include "platform/platform.h"

#include <utility>

namespace engine {

Platform& Platform::Current() {
    // Function-local so services can be reached during static initialisation.
    static Platform current;
    return current;
}

Platform Platform::Install(Platform next) {
    Platform& current = Current();
    Platform previous = std::move(current);
    current = std::move(next);
    return previous;
}

}  // namespace engine
