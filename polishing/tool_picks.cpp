#include "polishing/tool_picks.h"

#include <algorithm>

namespace polishing {

namespace {

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

void RemoveFirst(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

// Index in [0, count - 1) (0 when count is 1): every entry but the last,
// which is the elite tool the fourth button lends anyway.
std::size_t AllButLast(engine::Random& random, std::size_t count) {
    return static_cast<std::size_t>(random.Range(0, static_cast<int>(count) - 1));
}

int TakeRandom(engine::Random& random, std::vector<int>& list) {
    const auto it = list.begin() + random.Range(0, static_cast<int>(list.size()));
    const int id = *it;
    list.erase(it);
    return id;
}

}  // namespace

ToolOffers PickTools(const std::vector<int>& allIds, const std::vector<int>& ownedIds, int currentId,
                     engine::Random& random) {
    ToolOffers offers;
    if (allIds.empty()) return offers;

    std::vector<int> opened;  // owned tools not yet on a button
    for (int id : ownedIds)
        if (Contains(allIds, id)) opened.push_back(id);
    std::vector<int> closed;  // tools not owned, in catalogue order
    for (int id : allIds)
        if (!Contains(ownedIds, id)) closed.push_back(id);

    // The current tool.
    const int current = Contains(allIds, currentId) ? currentId : allIds.front();
    RemoveFirst(opened, current);
    offers[0] = {current, false};

    // Another owned tool, or a closed one behind an ad.
    if (!opened.empty()) {
        offers[1] = {TakeRandom(random, opened), false};
    } else if (!closed.empty()) {
        const std::size_t r = AllButLast(random, closed.size());
        offers[1] = {closed[r], true};
        closed.erase(closed.begin() + static_cast<std::ptrdiff_t>(r));
    }

    // A closed tool behind an ad, or the owned tool left.
    if (closed.size() > 1) offers[2] = {closed[AllButLast(random, closed.size())], true};
    else if (!opened.empty()) offers[2] = {TakeRandom(random, opened), false};

    // The elite tool.
    offers[3] = {allIds.back(), true};
    return offers;
}

}  // namespace polishing
