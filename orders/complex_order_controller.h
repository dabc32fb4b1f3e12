// ComplexOrderController: complex ("VIP") orders, a diadem, necklace or
// bracelet with three or five stone slots, played one slot per level. It
// holds the catalogue of complex orders (played in order, then from the
// start again), decides whether a level belongs to one (two ordinary
// orders come between them, never for the "StonesOnly" group), keeps the
// order's progress in the store, and runs the decoration insert step: the
// decoration turns in with the slots already filled, a downward swipe sets
// the polished stone into the next slot, then next (another level) or done
// (the final screen).
//
// Lifetimes:
//   screen    the controller (registered as the IComplexOrder in use), the
//             decoration instance and the insert step's state
//   saved     "complex_order_id", "complex_order_stone_id",
//             "complex_order_actual_stones", "single_orders_completed",
//             "complex_order_character"
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flow/complex_order_link.h"
#include "orders/complex_order_progress.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/texture.h"
#include "platform/ui.h"

class ComplexOrderController : public engine::ComponentOf<ComplexOrderController>,
                               public IComplexOrder,
                               public engine::IAnimationEventReceiver {
public:
    enum class DecorType { Diadema = 0, Necklace = 1, Bracelete = 2 };

    struct StoneData {
        int stoneId = 0;                               // a contour of the stone catalogue
        engine::Ref<engine::GameObject> stonePrefab;   // the stone as ordered, in its colour

        template <class V>
        void Fields(V& v) {
            v("stoneId", stoneId);
            v("stonePrefab", stonePrefab);
        }
    };

    struct ComplexOrder {
        // Children "Slot_{n}" (the empty slot) and "StoneSpawn_{n}" (its
        // stone's anchor) for n = 0 .. slots - 1.
        engine::Ref<engine::GameObject> decoration;
        DecorType decorType = DecorType::Diadema;
        std::vector<StoneData> stones;

        template <class V>
        void Fields(V& v) {
            v("decoration", decoration);
            v("decorType", decorType);
            v("stones", stones);
        }
    };

    static constexpr int SingleOrdersCountToActive = 2;
    static constexpr float AvailableSwipeDistance = 25;  // screen pixels, downward
    static constexpr const char* OrderNumberKey = "complex_order_id";
    static constexpr const char* OrderStoneIdKey = "complex_order_stone_id";
    static constexpr const char* ActualStonesKey = "complex_order_actual_stones";
    static constexpr const char* SingleOrdersCompletedKey = "single_orders_completed";
    static constexpr const char* OrderCharacterKey = "complex_order_character";
    static constexpr const char* InitialRotationEndEvent = "OnDecorInitialRotationEnd";
    static constexpr const char* ConnectedEvent = "OnDecorAndStoneConnected";
    static constexpr const char* SlotName = "Slot_";
    static constexpr const char* StoneSpawnName = "StoneSpawn_";
    // Counted text of `nextGemLabel`: the stones still to set, one per order.
    static constexpr const char* StonesLeftTextKey = "complex_next_stone";

    // ---- scene settings ----
    std::vector<ComplexOrder> complexOrders;
    std::vector<std::shared_ptr<engine::Sprite>> orderPreviewSprites;
    engine::Ref<engine::Transform> stoneContainer, decorationContainer, stoneSpawn;
    engine::Ref<engine::GameObject> glowParticles;
    std::vector<engine::Ref<engine::GameObject>> poofParticles;
    engine::Ref<ui::Button> nextButton, doneButton;
    engine::Ref<engine::GameObject> swipeToInsertText;
    engine::Ref<engine::Animator> wowTextAnimator;
    engine::Ref<engine::GameObject> nextGemText, orderCompleteText;
    engine::Ref<ui::Text> nextGemLabel;  // on nextGemText
    engine::Ref<ComplexOrderProgress> progress5Stones, progress3Stones;

    template <class V>
    void Fields(V& v) {
        v("complexOrders", complexOrders);
        v("orderPreviewSprites", orderPreviewSprites);
        v("stoneContainer", stoneContainer);
        v("decorationContainer", decorationContainer);
        v("stoneSpawn", stoneSpawn);
        v("glowParticles", glowParticles);
        v("poofParticles", poofParticles);
        v("nextButton", nextButton);
        v("doneButton", doneButton);
        v("swipeToInsertText", swipeToInsertText);
        v("wowTextAnimator", wowTextAnimator);
        v("nextGemText", nextGemText);
        v("orderCompleteText", orderCompleteText);
        v("nextGemLabel", nextGemLabel);
        v("progress5Stones", progress5Stones);
        v("progress3Stones", progress3Stones);
    }

    // ---- the order in progress (IComplexOrder) ----
    // The group is not "StonesOnly" and two ordinary orders are done.
    bool IsComplexOrder() const override;
    int CurrentGemId() const override;
    void ChangeOrderCurrentStone(int newStoneId) override;
    // The current order (the first one when the catalogue is empty).
    const ComplexOrder* CurrentConfig() const;

    // ---- stored progress ----
    int OrderNumber() const;
    // A value past the catalogue stores 0.
    void SetOrderNumber(int value);
    int OrderStoneId() const;
    // A value past the current order's last slot stores 0 and moves on to
    // the next order.
    void SetOrderStoneId(int value);
    // The stone chosen for every slot of the current order; built from the
    // order's stones (and stored) when none is stored.
    std::vector<int> ComplexOrderActualStones() const;
    static int SingleOrdersCompleted();
    // One more ordinary order finished (saturating).
    static void CountSingleOrder();
    // Setting 0 also marks a complex order as just completed.
    void SetSingleOrdersCompleted(int value);
    static int OrderCharacterId();
    static void SetOrderCharacterId(int value);
    // Whether the order that just ended was complex; read once.
    bool IsComplexOrderCompleted();

    // ---- the decoration insert ----
    void Initialize();
    void OnDecorInitialRotationEnd();
    void OnDecorAndStoneConnected();
    void OnNextClick();
    void OnDoneClick();
    bool checkSwipeToInsert() const { return _checkSwipeToInsert; }
    engine::GameObject* decoration() const { return _decoration.get(); }

    // The order's decoration as ordered, under `parent`, each slot showing
    // its ordered stone (order previews and the final screen).
    static engine::GameObject* CreatePreview(engine::Engine& e, const ComplexOrder& order, engine::Transform& parent);

    static inline engine::ProcessLocal<engine::Ref<ComplexOrderController>> Instance;

    // Raised by the done button: the game screen goes on to the final step.
    engine::Event<> onOrderDone;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    int SlotCount(int order) const;
    void StoreActualStones(const std::vector<int>& stones) const;
    void InsertDoneStone(int slot);
    void PrepareStone();
    ComplexOrderProgress* ProgressRow(int slots) const;
    void ShowResult();

    bool _complexOrderCompleted = false;
    engine::Ref<engine::Animator> _animator;
    engine::Vector3 _swipeStart, _swipeEnd;
    bool _checkSwipeToInsert = false;
    engine::Ref<engine::GameObject> _decoration;
    engine::Ref<ComplexOrderProgress> _complexOrderProgress;
    bool _connected = false;  // this level's stone is set
};

template <>
struct engine::EnumNames<ComplexOrderController::DecorType> {
    static constexpr std::string_view names[] = {"Diadema", "Necklace", "Bracelete"};
};
