/*
 * Works out which polishing tools are owned, which one is in use and which closed one comes next.
 * Ownership and refusals are reread from saved data on each query, while the tool in use is cached
 * in ActiveToolId. Ownership queries go through OpenedMask, which may save a repaired set, so even
 * const getters can change stored data. Both unlock queries build on ClosedTools, which sets the
 * catalogue against the owned and reserved ids.
 */
#include "polishing/polish_machine_logic.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/prefs.h"
#include "player/list_encoding.h"
#include "player/storage.h"

namespace {

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Receives only ids that parsed, so damaged pieces of the old text disappear at the next change to
// the list.
void StoreReserved(const std::vector<int>& reserved) {
    Storage::SetString(PolishMachineLogic::ReservedToolsKey, ListEncoding::JoinCommaList(reserved));
}

}  // namespace

// ---- catalogue ----

const PolishMachineStruct& PolishMachineLogic::GetMachineConfigById(int id) const {
    if (PolishMachinesList.empty()) {
        // Static because the function returns a reference, which would dangle with an ordinary
        // local.
        static const PolishMachineStruct none;
        engine::LogError("PolishMachineLogic: the tools catalogue is empty");
        return none;
    }
    if (id < 0 || id >= static_cast<int>(PolishMachinesList.size())) return PolishMachinesList.front();
    return PolishMachinesList[id];
}

std::vector<int> PolishMachineLogic::GetAllIds() const {
    std::vector<int> ids(PolishMachinesList.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
    return ids;
}

std::shared_ptr<engine::Sprite> PolishMachineLogic::GetToolSprite(int id) const {
    return id >= 0 && id < static_cast<int>(toolsSprites.size()) ? toolsSprites[id] : nullptr;
}

std::shared_ptr<engine::Sprite> PolishMachineLogic::GetToolSihlouette(int id) const {
    return id >= 0 && id < static_cast<int>(toolsSihlouettes.size()) ? toolsSihlouettes[id] : nullptr;
}

// ---- current tool ----

int PolishMachineLogic::GetUserCurPolishMachineId() {
    // The cached id wins until it is -1 again, so a value stored through SetUserCurPolishMachineId
    // shows up here only after that reset.
    if (ActiveToolId == -1) ActiveToolId = Storage::GetInt(CurMachineIdKey, 0);
    return ActiveToolId;
}

void PolishMachineLogic::SetUserCurPolishMachineId(int id) { Storage::SetInt(CurMachineIdKey, id); }

// ---- owned tools ----

int PolishMachineLogic::OpenedMask() {
    // Higher bits are ignored: a stored 256 masks to 0 and is replaced by 1, while 261 yields 5
    // (tools 0 and 2) and stays stored as it is.
    int mask = Storage::GetInt(OpenedMachinesIdsKey, 0) & ((1 << MaxOwnedTools) - 1);
    if (mask == 0) {
        mask = 1;
        Storage::SetInt(OpenedMachinesIdsKey, mask);
    }
    return mask;
}

std::vector<int> PolishMachineLogic::GetOpenedPolishMachinesList() const {
    const int mask = OpenedMask();
    std::vector<int> opened;
    // Tests the record's own Id, whereas GetAllIds counts positions, so the two agree only while
    // each Id equals its index.
    for (const auto& record : PolishMachinesList)
        if (ListEncoding::BitSetContains(mask, record.Id)) opened.push_back(record.Id);
    return opened;
}

void PolishMachineLogic::AddMachineIdToUserOpened(int id) {
    if (id < 0 || id >= MaxOwnedTools) {
        engine::LogError("PolishMachineLogic: tool " + std::to_string(id) + " cannot be owned (ids 0 to 7 only)");
        return;
    }
    RemoveReservedTool(id);
    // Setting the bit (not adding 2^id) keeps an already owned tool from
    // carrying into its neighbour's bit; the repaired set keeps tool 0 owned.
    const int stored = Storage::GetInt(OpenedMachinesIdsKey, 0);
    // Higher bits survive here, unlike in OpenedMask's repair. With nothing stored, adding tool 3
    // starts from 1 and saves 9.
    const int base = (stored & ((1 << MaxOwnedTools) - 1)) == 0 ? (stored | 1) : stored;
    Storage::SetInt(OpenedMachinesIdsKey, ListEncoding::BitSetWith(base, id));
}

void PolishMachineLogic::SaveOpenedMahinesIdsBitMask(int bitMask) { Storage::SetInt(OpenedMachinesIdsKey, bitMask); }

int PolishMachineLogic::GetCurMachinePrice() const {
    if (MachinePrices.empty()) {
        engine::LogError("PolishMachineLogic: no tool prices are set");
        return 0;
    }
    const std::size_t owned = GetOpenedPolishMachinesList().size();
    // The empty check above keeps size() - 1 from wrapping around. With 3 prices, 1 owned tool
    // reads index 1, and 5 owned tools stay at index 2.
    return MachinePrices[std::min(owned, MachinePrices.size() - 1)];
}

// ---- unlock progress ----

bool PolishMachineLogic::ClosedTools(std::vector<int>& closed, std::vector<int>& candidates) const {
    std::vector<int> all = GetAllIds();
    const std::vector<int> owned = GetOpenedPolishMachinesList();
    // An empty catalogue also leaves here, since both lists have size 0, so pop_back never runs on
    // an empty vector.
    if (all.size() == owned.size()) return false;
    all.pop_back();  // the last tool is never a progress target
    const std::vector<int> reserved = GetReservedTools();
    closed.clear();
    candidates.clear();
    for (int id : all) {
        if (Contains(owned, id)) continue;
        closed.push_back(id);
        if (!Contains(reserved, id)) candidates.push_back(id);
    }
    return true;
}

int PolishMachineLogic::GetNearestClosedMachineId() const {
    std::vector<int> closed, candidates;
    if (!ClosedTools(closed, candidates)) return -1;
    if (!candidates.empty()) return candidates.front();
    // Every closed tool was turned down: forget the refusals.
    engine::Prefs().DeleteKey(ReservedToolsKey);
    engine::Prefs().Save();
    // closed is empty when the last tool is the only one not owned; the refusals are dropped in
    // that case too.
    return closed.empty() ? -1 : closed.front();
}

int PolishMachineLogic::GetNearestClosedMachineIdExceptProgress() const {
    std::vector<int> closed, candidates;
    if (!ClosedTools(closed, candidates)) return -1;
    // Falls back to closed as GetNearestClosedMachineId does, but leaves the refusals stored. With
    // 5 tools, tool 0 owned and tool 1 refused, candidates are 2 and 3: that method returns 2,
    // this one 3.
    const std::vector<int>& list = candidates.empty() ? closed : candidates;
    return list.size() <= 1 ? -1 : list[1];
}

// ---- turned-down tools ----

std::vector<int> PolishMachineLogic::GetReservedTools() {
    const std::string text = Storage::GetString(ReservedToolsKey, "");
    std::vector<int> reserved;
    if (text.empty()) return reserved;
    bool damaged = false;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        if (auto id = ListEncoding::ParseInt(rest.substr(0, comma))) reserved.push_back(*id);
        else damaged = true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (damaged)
        engine::LogError("PolishMachineLogic: \"" + std::string(ReservedToolsKey) + "\" holds \"" + text +
                         "\"; the pieces that are not ids are ignored");
    return reserved;
}

void PolishMachineLogic::AddReservedTool(int id) {
    std::vector<int> reserved = GetReservedTools();
    if (Contains(reserved, id)) return;
    reserved.push_back(id);
    StoreReserved(reserved);
}

void PolishMachineLogic::RemoveReservedTool(int id) {
    std::vector<int> reserved = GetReservedTools();
    auto it = std::find(reserved.begin(), reserved.end(), id);
    if (it == reserved.end()) return;
    reserved.erase(it);
    StoreReserved(reserved);
}

void PolishMachineLogic::Start() {
    GetUserCurPolishMachineId();
    // Called only for the repair inside OpenedMask; the list itself is thrown away.
    GetOpenedPolishMachinesList();
}
