// PolishShopController: the Tools tab of the shop. A tile per polishing
// machine but the catalogue's last (that one is only lent for a level by the
// tools picker), the current machine framed and shown as a 3D model, a tap
// on an opened machine making it current, and a button that opens a random
// closed machine for coins: a highlight hops between the closed machines
// (never twice on one tile, the waits growing 0.1, 0.2, 0.3 ... s) and the
// machine it stops on is opened and made current. With one closed machine
// left it is opened at once and not made current; the pig machine (id 1) is
// skipped while another is closed.
//
// The money is checked again when the opening starts; the whole hop
// sequence is drawn then, and the machine it ends on is kept
// (ShopPurchases) before the coins are taken, so that closing the shop,
// leaving the tab or unloading the screen during the hops still opens it.
//
// Lifetimes: screen (one per shop window); Instance is the first one alive.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "polishing/polish_machine_logic.h"
#include "shops/polish_shop_machine_elem.h"
#include "shops/shop_purchases.h"

class PolishShopController : public engine::ComponentOf<PolishShopController> {
public:
    static constexpr int PigIndex = 1;
    static constexpr float FirstWaitSeconds = 0.1f;  // and the growth of each later wait

    // ---- settings ----
    engine::Ref<PolishMachineLogic> PolishMachinesLogic;
    engine::Ref<PolishShopMachineElem> PolishMachineElemPrefab;
    engine::Ref<engine::Transform> PolishElemBtnsParentT;
    engine::Ref<ui::Button> OpenNewRandomBtn;
    engine::Ref<ui::CanvasGroup> OpenNewRandomBtnGroup;
    std::vector<engine::Color> OpenNewRandomBtnOutLineColors;  // 0: usable, 1: not
    engine::Ref<ui::Outline> OpenNewRandomTextBtnOutLine, OpenNewRandomPriceBtnOutLine;
    engine::Ref<ui::Text> OpenNewRandomPriceText;
    engine::Ref<engine::Transform> MachineVisuzalizeParentT;
    engine::Ref<ui::Button> DropOpenedMachinesBtn;

    template <class V>
    void Fields(V& v) {
        v("PolishMachinesLogic", PolishMachinesLogic);
        v("PolishMachineElemPrefab", PolishMachineElemPrefab);
        v("PolishElemBtnsParentT", PolishElemBtnsParentT);
        v("OpenNewRandomBtn", OpenNewRandomBtn);
        v("OpenNewRandomBtnGroup", OpenNewRandomBtnGroup);
        v("OpenNewRandomBtnOutLineColors", OpenNewRandomBtnOutLineColors);
        v("OpenNewRandomTextBtnOutLine", OpenNewRandomTextBtnOutLine);
        v("OpenNewRandomPriceBtnOutLine", OpenNewRandomPriceBtnOutLine);
        v("OpenNewRandomPriceText", OpenNewRandomPriceText);
        v("MachineVisuzalizeParentT", MachineVisuzalizeParentT);
        v("DropOpenedMachinesBtn", DropOpenedMachinesBtn);
    }

    static inline engine::ProcessLocal<engine::Ref<PolishShopController>> Instance;

    engine::Event<> CurMachineChanged, NewCurMachineOpened;

    // Opens machine `id` in the view and in the ownership record.
    void SetNewOpenedMachine(int id);
    // Stops the opening; a paid opening is finished at once.
    void OnCloseButtonClick();
    void InitializeOpenNewRandomMachineBtn();
    // The open-random button's click.
    void OpenNewRandomMachine();
    // A tile's click: makes the machine current.
    void SelectMachine(int id);

    // ---- state read by tests ----
    engine::GameObject* CurrentMachine() const { return _currentMachine.get(); }
    const std::vector<engine::Ref<PolishShopMachineElem>>& polishElemList() const { return _polishElemList; }
    bool opening() const { return _opening.has_value(); }
    // The tiles the highlight visits, in order, in the running opening.
    const std::vector<int>& hops() const { return _hops; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PolishMachineLogic* Logic() const;
    std::vector<int> Candidates() const;
    PolishShopMachineElem* Elem(int id) const;
    void ShowCurrentMachine();
    // Brings built tiles, the button and the model in line with the record.
    void RefreshTiles();
    engine::Routine Hop(std::vector<int> hops);
    void FinishOpening();

    engine::Ref<engine::GameObject> _currentMachine;
    std::vector<engine::Ref<PolishShopMachineElem>> _polishElemList;  // in catalogue order
    std::optional<ShopPurchases::Machine> _opening;                   // paid for, during the hops
    std::vector<int> _hops;
    engine::RoutineHandle _hopRoutine;
    int _moneySubscription = 0;
};
