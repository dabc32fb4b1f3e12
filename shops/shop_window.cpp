/*
 * Opens and closes the shop window along with the game screen's shop object, sends the back key
 * down the close button's path, and starts the delivery of purchases left by an earlier run.
 */
#include "shops/shop_window.h"

#include "shops/shop_purchases.h"
#include "shops/shop_tabs_controller.h"

void ShopWindow::OnBackButtonPressed() {
    if (auto* tabs = GetComponentInChildren<ShopTabsController>(true)) tabs->CloseShop();
    // Nobody took the shop down (no game screen listens): close the window itself.
    if (windowsManager && windowsManager->GetOpennedWindow(id) == this) Close();
}

void ShopScreen::OnEnable() {
    if (!windowsManager) {
        engine::LogError("ShopScreen: no windows manager to open the shop in");
        return;
    }
    // A shop that is already open is left alone.
    if (!windowsManager->GetOpennedWindow(shopWindowId)) windowsManager->OpenWindow(shopWindowId);
}

void ShopScreen::OnDisable() {
    if (windowsManager) windowsManager->CloseWindow(shopWindowId);
}

void ShopPurchaseRecovery::Start() { ShopPurchases::DeliverPending(); }
