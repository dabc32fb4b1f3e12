// Registry of the process-local values, in construction order.
#include "platform/process_state.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

struct Registry {
    std::vector<ProcessState::Entry*> entries;  // null: destroyed while a reset ran
    int resetting = 0;                          // ResetAll calls on the stack
};

// Function-local so values of any translation unit can register during static
// initialisation; it is built by the first registration, so it outlives every
// value registered in it.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ProcessState::Entry::Entry() { TheRegistry().entries.push_back(this); }

ProcessState::Entry::~Entry() {
    Registry& r = TheRegistry();
    auto it = std::find(r.entries.begin(), r.entries.end(), this);
    if (it == r.entries.end()) return;
    // A reset in progress walks the list by index: leave a hole it skips.
    if (r.resetting > 0) *it = nullptr;
    else r.entries.erase(it);
}

void ProcessState::ResetAll() {
    Registry& r = TheRegistry();
    ++r.resetting;
    // Values constructed meanwhile (a record rebuilt by a reset) are appended
    // past `n` and already hold their initial values.
    const std::size_t n = r.entries.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Entry* entry = r.entries[i]) entry->ResetToInitial();
    if (--r.resetting == 0) std::erase(r.entries, nullptr);
}

}  // namespace engine
