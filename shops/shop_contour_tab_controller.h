// ShopContourTabController: the Contours tab of the shop. A tile per contour
// (the elite contour, the catalogue's last, has none): owned contours show
// their shop picture, locked ones an icon. Coins buy a random locked
// contour: the price grows with each purchase (500, 1000, 1500, then 2000),
// a highlight sweeps over the locked tiles (0.1 s a step, k x k steps for k
// locked tiles) and the contour it ends on is the player's.
//
// The contour is chosen and kept (ShopPurchases) before the coins are taken;
// should the tab be left, the shop closed or the screen unloaded during the
// sweep, it is given at once.
//
// Lifetimes: screen (one per shop window); saved through ShopPurchases
// ("shapes_bought_count") and UserStones.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/ui.h"
#include "shops/shop_purchases.h"

class ShopContourTabController : public engine::ComponentOf<ShopContourTabController> {
public:
    static constexpr const char* ShapesPricePref = ShopPurchases::ShapesBoughtCountKey;
    static constexpr std::array<int, 4> ShapesPrices{500, 1000, 1500, 2000};
    static constexpr float SweepStepSeconds = 0.1f;

    // ---- settings ----
    // Tile template with the children "Contour", "UnlockedIcon" and "Background".
    engine::Ref<engine::GameObject> shapePrefab;
    engine::Ref<engine::Transform> shapesContainer;
    engine::Ref<ui::Button> buyButton;
    engine::Ref<ui::Text> shapePrice;
    engine::Ref<engine::GameObject> allShapesUnlockedNotice;
    std::shared_ptr<engine::Sprite> unlockedIconActive, unlockedIconInactive;

    template <class V>
    void Fields(V& v) {
        v("shapePrefab", shapePrefab);
        v("shapesContainer", shapesContainer);
        v("buyButton", buyButton);
        v("shapePrice", shapePrice);
        v("allShapesUnlockedNotice", allShapesUnlockedNotice);
        v("unlockedIconActive", unlockedIconActive);
        v("unlockedIconInactive", unlockedIconInactive);
    }

    // The price of purchase number `bought` + 1.
    static int PriceAfter(int bought);

    // The buy button's click.
    void Buy();

    // ---- state read by tests ----
    int price() const { return _shapeCoinsPrice; }
    const std::vector<int>& allShapes() const { return _allShapes; }
    std::vector<int> lockedTiles() const;
    engine::GameObject* Tile(int id) const;
    bool sweeping() const { return _chosen >= 0; }
    int chosen() const { return _chosen; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void BuildTiles();
    void RefreshBuyButton();
    void RefreshNotice();
    engine::Routine Sweep(std::vector<int> order);
    void FinishSweep();
    void Unlock(int id);

    int _shapeCoinsPrice = ShapesPrices[0];
    std::vector<int> _allShapes, _closedShapes;
    std::map<int, engine::Ref<engine::GameObject>> _lockedItems;  // contour id -> its tile, while locked
    std::vector<engine::Ref<engine::GameObject>> _tiles;          // every tile, in _allShapes order
    int _chosen = -1;                                             // paid for, during the sweep
    engine::RoutineHandle _sweep;
};
