// PolishMachineLogic: the polishing tools catalogue and what the player owns
// of it: the owned ("opened") tools, the current tool, the price of the next
// tool in the shop, the tool the unlock progress heads for, and the tools the
// player turned down ("reserved").
//
// Lifetimes:
//   screen    the catalogue and sprite lists (scene settings)
//   process   ActiveToolId, the tool in use in this level (-1: read the
//             saved current tool); the game controller sets it back to -1 at
//             every level start, so a tool lent for one level is forgotten
//   saved     "cur_machine_id", "opened_machines_ids" (bit set, low 8 bits),
//             "reserved_tools" (comma list)
//
// Tool 0 is always owned; at most 8 tools (ids 0..7) can be owned. The last
// tool of the catalogue is never an unlock-progress target nor a chest prize.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/texture.h"
#include "polishing/polish_machine_struct.h"

class PolishMachineLogic : public engine::ComponentOf<PolishMachineLogic> {
public:
    static constexpr const char* CurMachineIdKey = "cur_machine_id";
    static constexpr const char* OpenedMachinesIdsKey = "opened_machines_ids";
    static constexpr const char* ReservedToolsKey = "reserved_tools";
    static constexpr int MaxOwnedTools = 8;  // only the low 8 bits of the owned set count

    // ---- scene settings ----
    std::vector<PolishMachineStruct> PolishMachinesList;  // in id order
    std::vector<int> MachinePrices;                       // by number of owned tools
    std::vector<std::shared_ptr<engine::Sprite>> toolsSprites;      // icon by id
    std::vector<std::shared_ptr<engine::Sprite>> toolsSihlouettes;  // silhouette by id

    template <class V>
    void Fields(V& v) {
        v("PolishMachinesList", PolishMachinesList);
        v("MachinePrices", MachinePrices);
        v("toolsSprites", toolsSprites);
        v("toolsSihlouettes", toolsSihlouettes);
    }

    // ---- process-wide ----
    static inline engine::ProcessLocal<int> ActiveToolId{-1};

    // ---- catalogue ----
    // The record at `id`; the first record for an id outside the catalogue
    // (an empty record, with a logged error, when the catalogue is empty).
    const PolishMachineStruct& GetMachineConfigById(int id) const;
    std::vector<PolishMachineStruct> GetFullConfig() const { return PolishMachinesList; }
    std::vector<int> GetAllIds() const;  // 0 .. count-1
    std::shared_ptr<engine::Sprite> GetToolSprite(int id) const;      // nullptr past the list
    std::shared_ptr<engine::Sprite> GetToolSihlouette(int id) const;  // nullptr past the list

    // ---- current tool ----
    // ActiveToolId, read first from "cur_machine_id" (default 0) when it is -1.
    static int GetUserCurPolishMachineId();
    // Stores "cur_machine_id" (ActiveToolId is left alone).
    static void SetUserCurPolishMachineId(int id);
    const PolishMachineStruct& GetUserCurPolishMachineConfig() const {
        return GetMachineConfigById(GetUserCurPolishMachineId());
    }

    // ---- owned tools ----
    // Owned ids in catalogue order. A stored set without any of the low 8
    // bits is repaired to {0} and saved.
    std::vector<int> GetOpenedPolishMachinesList() const;
    // Marks tool `id` (0..7) as owned and takes it off the reserved list.
    static void AddMachineIdToUserOpened(int id);
    static void SaveOpenedMahinesIdsBitMask(int bitMask);
    // The shop price of the next tool: MachinePrices[min(owned, count - 1)].
    int GetCurMachinePrice() const;

    // ---- unlock progress ----
    // The first tool that is neither owned, the last one, nor turned down;
    // when only turned-down tools are left, the refusals are forgotten and
    // the first closed tool is returned; -1 when everything is owned.
    int GetNearestClosedMachineId() const;
    // The tool after that one (chest prizes and keys), or -1.
    int GetNearestClosedMachineIdExceptProgress() const;

    // ---- turned-down tools ----
    static std::vector<int> GetReservedTools();
    static void AddReservedTool(int id);
    static void RemoveReservedTool(int id);

    // Caches the current tool and records tool 0 as owned.
    void Start() override;

private:
    // The owned set's low 8 bits, repaired to 1 (and saved) when none is set.
    static int OpenedMask();
    // closed = every id but the last that is not owned; candidates = closed
    // without the reserved ones. False when everything is owned.
    bool ClosedTools(std::vector<int>& closed, std::vector<int>& candidates) const;

};
