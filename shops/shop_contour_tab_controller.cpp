/*
 * Shows the contours as tiles and sells a random locked one for coins. OnEnable delivers any kept
 * purchase and rebuilds the tiles from the ownership record. Buy picks the contour, keeps it,
 * takes the coins and starts Sweep, which moves a highlight over the locked tiles. FinishSweep
 * then hands the pick to Unlock, either at the end of the sweep or early when the tab is disabled.
 * _lockedItems holds the tiles still for sale and shrinks with each unlock.
 */
#include "shops/shop_contour_tab_controller.h"

#include <algorithm>
#include <string>

#include "cutting/stones_configs.h"
#include "cutting/user_stones.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "ui/extensions.h"

namespace {

// Null when the tile has no such child or the child carries no image; callers test for it.
ui::Image* ChildImage(engine::GameObject& tile, const char* name) {
    engine::Transform* child = tile.transform().Find(name);
    return child ? child->gameObject().GetComponent<ui::Image>() : nullptr;
}

void SetChildActive(engine::GameObject& tile, const char* name, bool active) {
    if (engine::Transform* child = tile.transform().Find(name)) child->gameObject().SetActive(active);
}

// Shows the contour's shop picture on an owned tile.
void ShowOwned(engine::GameObject& tile, int id) {
    SetChildActive(tile, "UnlockedIcon", false);
    SetChildActive(tile, "Background", true);
    if (ui::Image* contour = ChildImage(tile, "Contour")) {
        contour->sprite = cutting::StonesConfigs::GetConfig(id).contourShop;
        contour->SetNativeSize();
        contour->gameObject().SetActive(true);
    }
}

}  // namespace

int ShopContourTabController::PriceAfter(int bought) {
    // Past the end of the list the last price stays in force: with three prices, 5 bought gives
    // index 2. The list needs at least one price.
    const int index = std::clamp(bought, 0, static_cast<int>(ShapesPrices.size()) - 1);
    return ShapesPrices[static_cast<std::size_t>(index)];
}

void ShopContourTabController::OnEnable() {
    // A purchase an earlier run paid for comes first, so its tile shows owned.
    ShopPurchases::DeliverPending();
    BuildTiles();
    RefreshNotice();
}

void ShopContourTabController::Start() {
    if (buyButton) {
        buyButton->onClick.Clear();
        buyButton->onClick.Subscribe([this] { Buy(); });
    }
    RefreshBuyButton();
}

// Leaving the tab during a sweep unlocks the paid contour at once instead of dropping it.
void ShopContourTabController::OnDisable() { FinishSweep(); }

void ShopContourTabController::BuildTiles() {
    _allShapes = cutting::StonesConfigs::GetAllIds();
    if (!_allShapes.empty()) _allShapes.pop_back();  // the elite contour is never sold
    // Sorting must follow the pop_back above, which relies on the catalogue's own order to find
    // the elite contour.
    std::sort(_allShapes.begin(), _allShapes.end());
    _closedShapes = cutting::UserStones::Instance().GetLockedContours();
    if (shapesContainer) BaseModule::Extensions::ClearImmediate(*shapesContainer);
    _lockedItems.clear();
    _tiles.clear();
    if (!shapePrefab || !shapesContainer) return;
    for (int id : _allShapes) {
        engine::GameObject& tile = engine().Instantiate(*shapePrefab, shapesContainer.get());
        tile.SetActive(true);
        tile.name = "Shape_" + std::to_string(id);
        // Added in step with _allShapes, including owned tiles, because Tile matches the two lists
        // by index.
        _tiles.push_back(&tile);
        if (std::find(_closedShapes.begin(), _closedShapes.end(), id) != _closedShapes.end()) {
            SetChildActive(tile, "Background", false);
            SetChildActive(tile, "Contour", false);
            SetChildActive(tile, "UnlockedIcon", true);
            if (ui::Image* icon = ChildImage(tile, "UnlockedIcon")) icon->sprite = unlockedIconInactive;
            _lockedItems[id] = &tile;
        } else {
            ShowOwned(tile, id);
        }
    }
}

void ShopContourTabController::RefreshNotice() {
    // Either list being empty ends the sale; the button and the notice are never shown together.
    const bool nothingLeft = _lockedItems.empty() || _closedShapes.empty();
    if (buyButton) buyButton->gameObject().SetActive(!nothingLeft);
    if (allShapesUnlockedNotice) allShapesUnlockedNotice->SetActive(nothingLeft);
}

void ShopContourTabController::RefreshBuyButton() {
    _shapeCoinsPrice = PriceAfter(engine::Prefs().GetInt(ShapesPricePref, 0));
    if (shapePrice) shapePrice->text = std::to_string(_shapeCoinsPrice);
    if (buyButton) buyButton->SetInteractable(UserData::Instance().GetMoney() >= _shapeCoinsPrice);
}

// Returns a copy of the ids, so Buy can shuffle it and Sweep can walk it across waits while
// _lockedItems changes.
std::vector<int> ShopContourTabController::lockedTiles() const {
    std::vector<int> ids;
    for (const auto& [id, tile] : _lockedItems) ids.push_back(id);
    return ids;
}

engine::GameObject* ShopContourTabController::Tile(int id) const {
    for (std::size_t i = 0; i < _allShapes.size() && i < _tiles.size(); ++i)
        if (_allShapes[i] == id) return _tiles[i].get();
    return nullptr;
}

void ShopContourTabController::Buy() {
    if (sweeping()) return;
    UserData& user = UserData::Instance();
    if (user.GetMoney() < _shapeCoinsPrice || _lockedItems.empty()) return;
    std::vector<int> order = lockedTiles();
    BaseModule::Extensions::Shuffle(order);
    // The last id of the shuffled order is the one bought, so the sweep's final round ends with
    // its tile lit.
    _chosen = order.back();
    // Kept before the coins go, so that the paid contour cannot be lost.
    ShopPurchases::KeepContour(_chosen);
    user.UpdateMoney(-_shapeCoinsPrice);
    if (buyButton) buyButton->SetInteractable(false);
    _sweep = StartCoroutine(Sweep(std::move(order)));
}

engine::Routine ShopContourTabController::Sweep(std::vector<int> order) {
    // k x k steps for k locked tiles: each step sets one tile, so the
    // highlight runs along the tiles toward the current id.
    for (int current : order) {
        // For 3 locked tiles there are 3 rounds of 3 steps, 9 waits in all. Each round lights the
        // tile of its current id and darkens the others one by one.
        const std::vector<int> ids = lockedTiles();
        for (int id : ids) {
            // Looked up anew after each wait, since the tile may have left the map or been
            // destroyed meanwhile.
            auto tile = _lockedItems.find(id);
            if (tile != _lockedItems.end() && tile->second)
                if (ui::Image* icon = ChildImage(*tile->second, "UnlockedIcon"))
                    icon->sprite = id == current ? unlockedIconActive : unlockedIconInactive;
            co_await engine::WaitForSeconds{SweepStepSeconds};
        }
    }
    // Cleared so that FinishSweep does not stop the routine it is running in.
    _sweep = {};
    FinishSweep();
}

void ShopContourTabController::FinishSweep() {
    if (!sweeping()) return;
    if (_sweep) StopCoroutine(_sweep);
    _sweep = {};
    const int id = _chosen;
    // Reset before Unlock, so nothing called from there still finds a chosen contour.
    _chosen = -1;
    Unlock(id);
}

void ShopContourTabController::Unlock(int id) {
    auto found = _lockedItems.find(id);
    if (found != _lockedItems.end()) {
        if (found->second) ShowOwned(*found->second, id);
        _lockedItems.erase(found);
    }
    _closedShapes.erase(std::remove(_closedShapes.begin(), _closedShapes.end(), id), _closedShapes.end());
    // Delivery precedes the refreshes, so the price is worked out from the stored count as it
    // stands after the purchase.
    ShopPurchases::DeliverContour(id);
    RefreshBuyButton();
    // After the last contour this hides the buy button and shows the notice.
    RefreshNotice();
}
