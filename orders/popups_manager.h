// PopupsManager: the game screen's popups shown after an order (the
// order-completed popup and the new-tool and new-decoration popups), shown
// and hidden by type. The popups are inactive objects of the screen; the
// manager only switches them on and off.
//
// The chain always ends in the next order (FinishChain): first the chest
// popup when the player holds three keys (its closing comes back here), then
// the handler the chain was opened with (the final screen's, which may show
// the rating popup first), or else a reload of the game screen.
//
// Lifetimes: screen; Instance is the first live manager.
#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/process_state.h"

class PopupsManager : public engine::ComponentOf<PopupsManager> {
public:
    static constexpr const char* GameScreen = "Release_Game";

    enum class PopupType { NewTool = 0, NewDecor = 1, OrderCompleted = 2 };

    struct PopupData {
        PopupType type = PopupType::NewTool;
        engine::Ref<engine::GameObject> gameObj;

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("gameObj", gameObj);
        }
    };

    // ---- scene settings ----
    std::vector<PopupData> popups;

    template <class V>
    void Fields(V& v) {
        v("popups", popups);
    }

    static inline engine::ProcessLocal<engine::Ref<PopupsManager>> Instance;

    // Activates the popup of `type`; false (nothing shown) when no manager
    // lives or it has no popup of that type.
    static bool Show(PopupType type);
    // Shows `type` as the first popup of a chain whose end runs `onChainEnd`.
    static bool Open(PopupType type, std::function<void()> onChainEnd);
    static void Hide(PopupType type);
    static bool Has(PopupType type);
    // The end of the chain: the next order loads (see the file comment).
    static void FinishChain(engine::Engine& e);
    // A chain without the order-completed popup: the chest popup when it is
    // due, then `onChainEnd`. False (nothing opened) when no chest is due.
    static bool OpenChestsIfDue(std::function<void()> onChainEnd);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* Find(PopupType type) const;

    std::map<PopupType, engine::Ref<engine::GameObject>> _popups;
    std::function<void()> _onChainEnd;  // of the open chain; empty: reload
};

template <>
struct engine::EnumNames<PopupsManager::PopupType> {
    static constexpr std::string_view names[] = {"NewTool", "NewDecor", "OrderCompleted"};
};
