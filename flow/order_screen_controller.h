// OrderScreenController: the CharacterOrder step of the game screen. It picks
// a client and lets it walk in, shows what the client orders (the stone in
// its ring), puts the player's decorations on the table and decides whether
// an interstitial ad plays before the order begins. The first press on the
// world ends the step and starts cutting.
//
// Parts that come with later screens are treated as absent: without a
// complex-order controller every order is single, and without an ads manager (see
// ads/ads_manager_link.h) the interstitial is not requested and a cancel logs
// "No instance for AdsManager".
//
// Lifetimes:
//   process   Instance, characterAC, _canShowInterstitial (false at process
//             start: the first order after a start never gets an interstitial)
//   screen    the scene references and _orderTaken
//   saved     "order_wo_rewarded_ad" through UserData
#pragma once

#include <memory>
#include <vector>

#include "ads/ads_manager_link.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

class OrderScreenController : public engine::ComponentOf<OrderScreenController> {
public:
    static constexpr const char* WalkTrigger = "Walk";
    static constexpr const char* IdleTrigger = "Idle";
    static constexpr const char* OrderKey = "order";
    static constexpr const char* VipPrefix = "VIP ";
    static constexpr float ContainerWalkDelay = 0.1f;  // seconds between the client's and the container's walk
    static constexpr float ShopClosedClientX = -0.14f; // local x of the client once the shop closes

    // ---- process-wide state ----
    static inline engine::ProcessLocal<engine::Ref<OrderScreenController>> Instance;
    static inline engine::ProcessLocal<engine::Ref<engine::Animator>> characterAC;  // the current client's animator
    static inline engine::ProcessLocal<bool> _canShowInterstitial{false};

    // ---- scene references ----
    engine::Ref<AdsModule::AdPlacementHolder> placementHolder;  // the interstitial's placement
    engine::Ref<engine::GameObject> ComplexOrderPreview;
    engine::Ref<engine::Transform> ComplexOrderPreviewContainer;
    engine::Ref<engine::GameObject> ClientOrderPreview;
    engine::Ref<engine::Transform> StonePreviewHolder, RingPreviewHolder;
    engine::Ref<ui::Text> orderNumber;
    engine::Ref<engine::Animator> characterContainerAC;  // the container the client walks in, trigger "Walk"
    engine::Ref<engine::Transform> characterContainer;   // parent of the client
    std::vector<engine::Ref<engine::GameObject>> chars;  // client templates
    engine::Ref<engine::GameObject> vipIcon;
    engine::Ref<engine::GameObject> table;               // parent of the decorations
    engine::Ref<engine::GameObject> decorPrefab;         // template of one table decoration (sprite renderer)

    template <class V>
    void Fields(V& v) {
        v("placementHolder", placementHolder);
        v("ComplexOrderPreview", ComplexOrderPreview);
        v("ComplexOrderPreviewContainer", ComplexOrderPreviewContainer);
        v("ClientOrderPreview", ClientOrderPreview);
        v("StonePreviewHolder", StonePreviewHolder);
        v("RingPreviewHolder", RingPreviewHolder);
        v("orderNumber", orderNumber);
        v("characterContainerAC", characterContainerAC);
        v("characterContainer", characterContainer);
        v("chars", chars);
        v("vipIcon", vipIcon);
        v("table", table);
        v("decorPrefab", decorPrefab);
    }

    // Sets the order screen up (end of the stone build at the level start).
    void Init();
    // Animation event relay: the client has arrived.
    void OnWalkFinished();
    // The shop covering the screen closed: the client stands.
    void OnShopClosed();

    // ---- state read by tests ----
    bool orderTaken() const { return _orderTaken; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One decoration on the table: its local position and picture.
    struct TableDecoration {
        engine::Vector3 position;
        std::shared_ptr<engine::Sprite> sprite;
    };

    void CheckInterstitial();
    void CreateClient();
    void StartWalk();
    void ShowOrderPreview();
    void PlaceTableDecorations();
    // The owned decorations (UserDecors), in unlock order, as the catalogue
    // places and draws them (an id it lacks stands at the table's origin
    // without a picture).
    static std::vector<TableDecoration> UnlockedTableDecorations();
    void TakeOrder();
    void CancelInterstitial();

    // Answers for the parts of later screens (see the file comment).
    bool IsComplexOrder() const { return false; }

    bool _orderTaken = false;  // the press that starts cutting happened
    int _shopClosedSubscription = 0;  // ShopTabsController::OnShopClosed

};
