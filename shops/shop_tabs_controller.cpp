/*
 * Swaps the shop's two pages by holding an active and an inactive index and repainting both tabs
 * when they change. OnEnable resets the pair to Contours, Start attaches the clicks, and SwitchTo
 * moves the old active index to the inactive one. CloseShop hides nothing itself: it ends a
 * running tool opening and then tells the listeners.
 */
#include "shops/shop_tabs_controller.h"

#include "shops/polish_shop_controller.h"

void ShopTabsController::Start() {
    if (contoursTabData.button) contoursTabData.button->onClick.Subscribe([this] { SwitchTo(Tabs::Contours); });
    if (toolsTabData.button) toolsTabData.button->onClick.Subscribe([this] { SwitchTo(Tabs::Tools); });
    if (closeButton) closeButton->onClick.Subscribe([this] { CloseShop(); });
}

void ShopTabsController::OnEnable() {
    _activeTab = static_cast<int>(Tabs::Contours);
    _inactiveTab = static_cast<int>(Tabs::Tools);
    ApplyLook();
}

void ShopTabsController::SwitchTo(Tabs tab) {
    const int k = static_cast<int>(tab);
    // Without this return a click on the shown tab would make both indices equal, and ApplyLook
    // would hide its page and show it again, cutting short a purchase in progress.
    if (k == _activeTab) return;
    _inactiveTab = _activeTab;
    _activeTab = k;
    ApplyLook();
}

void ShopTabsController::CloseShop() {
    // A random opening in progress ends now, in view, before the shop goes.
    if (auto& tools = PolishShopController::Instance; tools && tools->isActiveAndEnabled()) tools->OnCloseButtonClick();
    if (OnShopClosed->HasHandlers()) OnShopClosed->Invoke();
}

void ShopTabsController::ApplyLook() {
    // The inactive page goes first, so that a purchase it runs is finished
    // before the active page starts.
    ShopTab& inactive = Tab(_inactiveTab);
    if (inactive.image) inactive.image->color = inactiveTabBackgroundColor;
    if (inactive.text) inactive.text->color = inactiveTabTextColor;
    for (const auto& object : inactive.visibleObjects)
        if (object) object->SetActive(false);
    ShopTab& active = Tab(_activeTab);
    if (active.image) active.image->color = activeTabBackgroundColor;
    if (active.text) active.text->color = activeTabTextColor;
    for (const auto& object : active.visibleObjects)
        if (object) object->SetActive(true);
    if (active.button) active.button->transform().SetAsLastSibling();
}
