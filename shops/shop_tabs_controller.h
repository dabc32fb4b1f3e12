// ShopTabsController: the shop window's two tabs, Contours and Tools, and
// its close button. Each opening starts on Contours; the active tab's page
// objects are shown, its colours applied and its button drawn on top. The
// close button (and the back key, through ShopWindow) raises OnShopClosed,
// on which the game screen takes its UI back.
//
// Lifetimes: screen (one per shop window); OnShopClosed is process-wide.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class ShopTabsController : public engine::ComponentOf<ShopTabsController> {
public:
    enum class Tabs { Contours = 0, Tools = 1 };

    struct ShopTab {
        engine::Ref<ui::Button> button;
        engine::Ref<ui::Image> image;  // the tab's background
        engine::Ref<ui::Text> text;
        std::vector<engine::Ref<engine::GameObject>> visibleObjects;  // shown only while active

        template <class V>
        void Fields(V& v) {
            v("button", button);
            v("image", image);
            v("text", text);
            v("visibleObjects", visibleObjects);
        }
    };

    // ---- settings ----
    engine::Color activeTabBackgroundColor{1, 1, 1, 1}, inactiveTabBackgroundColor{0.8f, 0.8f, 0.8f, 1};
    engine::Color activeTabTextColor{0, 0, 0, 1}, inactiveTabTextColor{0.4f, 0.4f, 0.4f, 1};
    ShopTab contoursTabData, toolsTabData;
    engine::Ref<ui::Button> closeButton;

    template <class V>
    void Fields(V& v) {
        v("activeTabBackgroundColor", activeTabBackgroundColor);
        v("inactiveTabBackgroundColor", inactiveTabBackgroundColor);
        v("activeTabTextColor", activeTabTextColor);
        v("inactiveTabTextColor", inactiveTabTextColor);
        v("contoursTabData", contoursTabData);
        v("toolsTabData", toolsTabData);
        v("closeButton", closeButton);
    }

    // Raised when the shop is closed; no arguments.
    static inline engine::ProcessLocal<engine::Event<>> OnShopClosed;

    void SwitchTo(Tabs tab);
    // The close button: raises OnShopClosed when anyone listens.
    void CloseShop();
    Tabs activeTab() const { return static_cast<Tabs>(_activeTab); }

    void OnEnable() override;
    void Start() override;

private:
    ShopTab& Tab(int index) { return index == 0 ? contoursTabData : toolsTabData; }
    void ApplyLook();

    int _activeTab = 0, _inactiveTab = 1;  // indices of Tabs
};
