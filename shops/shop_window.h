// The shop as a window of the windows manager, and the pieces that put it on
// the game screen:
//   ShopWindow             the full window; the back key closes the shop as
//                          its close button does
//   ShopScreen             on the game screen's shop object: opens the shop
//                          window while that object is shown, closes it when
//                          it is hidden
//   ShopPurchaseRecovery   on an object present when the game screen starts:
//                          delivers a purchase paid for in an earlier run
//
// Lifetimes: screen.
#pragma once

#include "platform/engine.h"
#include "ui/window.h"
#include "ui/windows_manager.h"

class ShopWindow : public engine::ComponentOf<ShopWindow, BaseModule::Window> {
public:
    void OnBackButtonPressed() override;
};

class ShopScreen : public engine::ComponentOf<ShopScreen> {
public:
    engine::Ref<BaseModule::WindowsManager> windowsManager;
    int shopWindowId = 1;

    template <class V>
    void Fields(V& v) {
        v("windowsManager", windowsManager);
        v("shopWindowId", shopWindowId);
    }

    void OnEnable() override;
    void OnDisable() override;
};

class ShopPurchaseRecovery : public engine::ComponentOf<ShopPurchaseRecovery> {
public:
    void Start() override;
};
