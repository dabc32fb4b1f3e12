// Registry of reset functions for process-wide state.
#include "platform/process_state.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Hooks {
    std::vector<std::pair<int, std::function<void()>>> list;
    int lastId = 0;
};

// Function-local so statics of any translation unit can register during
// static initialisation.
Hooks& State() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

int ProcessState::OnReset(std::function<void()> reset) {
    Hooks& h = State();
    h.list.emplace_back(++h.lastId, std::move(reset));
    return h.lastId;
}

void ProcessState::Remove(int id) {
    for (auto& entry : State().list)
        if (entry.first == id) entry.second = nullptr;
}

void ProcessState::ResetAll() {
    Hooks& h = State();
    const std::size_t n = h.list.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::function<void()> fn = h.list[i].second;  // the list may grow meanwhile
        if (fn) fn();
    }
    std::erase_if(h.list, [](const auto& entry) { return entry.second == nullptr; });
}

}  // namespace engine
