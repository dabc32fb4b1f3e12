/*
 * Builds the machine tiles, sells a random closed machine for coins and keeps the frame and the 3D
 * model on the current one. Start builds the tiles once; later enablings only bring them up to
 * date through RefreshTiles. A purchase with several machines closed sets _opening, runs the Hop
 * routine and ends in FinishOpening. While _opening holds a value the coins are spent but the
 * machine is not yet delivered, so each way out (the last hop, the close button, OnDisable)
 * delivers it and then leaves _opening empty.
 */
#include "shops/polish_shop_controller.h"

#include <algorithm>

#include "platform/prefs.h"
#include "player/user_data.h"
#include "ui/extensions.h"

void PolishShopController::Awake() {
    if (!Instance) Instance = this;
}

void PolishShopController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// The catalogue set in the scene wins; the search is the fallback. The result can be null, so
// callers test it before use.
PolishMachineLogic* PolishShopController::Logic() const {
    if (PolishMachinesLogic) return PolishMachinesLogic.get();
    return engine().FindObjectOfType<PolishMachineLogic>(true);
}

void PolishShopController::Start() {
    PolishMachineLogic* logic = Logic();
    if (!logic) {
        engine::LogError("PolishShopController: no polishing machine catalogue");
        return;
    }
    std::vector<PolishMachineStruct> machines = logic->GetFullConfig();
    if (!machines.empty()) machines.pop_back();  // the last machine is only ever lent
    const std::vector<int> opened = logic->GetOpenedPolishMachinesList();
    const int current = PolishMachineLogic::GetUserCurPolishMachineId();
    if (PolishMachineElemPrefab && PolishElemBtnsParentT) {
        for (const PolishMachineStruct& machine : machines) {
            auto& elem = engine().Instantiate(*PolishMachineElemPrefab, PolishElemBtnsParentT.get());
            elem.gameObject().SetActive(true);
            elem.gameObject().name = "Machine_" + std::to_string(machine.Id);
            elem.SetId(machine.Id);
            elem.OnElemClick.Subscribe([this](int id) { SelectMachine(id); });
            _polishElemList.push_back(&elem);
            elem.SetCheckedMachineFrameImageActive(machine.Id == current);
            elem.SetNonOpenedRandomImageActive(false);
            // SetOpenedButtonImage also marks the tile opened. Candidates reads that mark, so a
            // machine left out here could be drawn and sold again.
            if (std::find(opened.begin(), opened.end(), machine.Id) != opened.end())
                elem.SetOpenedButtonImage(machine.ShopOpenedElemSprite);
        }
    }
    // The reset of the owned machines is for runs inside the editor only.
    if (DropOpenedMachinesBtn) DropOpenedMachinesBtn->gameObject().SetActive(false);
    if (OpenNewRandomBtn) {
        // Earlier listeners are dropped so that one press starts one opening.
        OpenNewRandomBtn->onClick.Clear();
        OpenNewRandomBtn->onClick.Subscribe([this] { OpenNewRandomMachine(); });
    }
    // Needs the finished tile list: with no tiles Candidates is empty and the button would be
    // hidden.
    InitializeOpenNewRandomMachineBtn();
    ShowCurrentMachine();
}

void PolishShopController::OnEnable() {
    if (MachineVisuzalizeParentT) MachineVisuzalizeParentT->gameObject().SetActive(true);
    // Money can change while the tab is open, and the button's state depends on it. The id is kept
    // for OnDisable, where 0 means no subscription.
    _moneySubscription = UserData::OnUserMoneyChanged->Subscribe([this](int) { InitializeOpenNewRandomMachineBtn(); });
    RefreshTiles();
}

void PolishShopController::RefreshTiles() {
    if (_polishElemList.empty()) return;  // not built yet: Start shows everything
    PolishMachineLogic* logic = Logic();
    if (!logic) return;
    const std::vector<int> opened = logic->GetOpenedPolishMachinesList();
    const int current = PolishMachineLogic::GetUserCurPolishMachineId();
    for (const auto& elem : _polishElemList) {
        if (!elem) continue;
        elem->SetNonOpenedRandomImageActive(false);
        elem->SetCheckedMachineFrameImageActive(elem->GetId() == current);
        // Catches machines that became owned without their tile being told, such as one delivered
        // by OnDisable in the middle of the hops.
        if (!elem->IsElemOpened() && std::find(opened.begin(), opened.end(), elem->GetId()) != opened.end())
            elem->SetOpenedButtonImage(logic->GetMachineConfigById(elem->GetId()).ShopOpenedElemSprite);
    }
    InitializeOpenNewRandomMachineBtn();
    ShowCurrentMachine();
}

void PolishShopController::OnDisable() {
    // Only the record here: the view is hidden or going, and the next
    // enabling shows the machine opened.
    if (_opening) {
        // The routine is stopped first, so it cannot reach FinishOpening after the machine has
        // been delivered here.
        if (_hopRoutine) StopCoroutine(_hopRoutine);
        _hopRoutine = {};
        ShopPurchases::DeliverMachine(*_opening);
        _opening.reset();
    }
    if (_moneySubscription != 0) UserData::OnUserMoneyChanged->Unsubscribe(_moneySubscription);
    _moneySubscription = 0;
    // The model stands in the world, outside the window: it goes with the tab.
    if (MachineVisuzalizeParentT) MachineVisuzalizeParentT->gameObject().SetActive(false);
}

PolishShopMachineElem* PolishShopController::Elem(int id) const {
    for (const auto& elem : _polishElemList)
        if (elem && elem->GetId() == id) return elem.get();
    return nullptr;
}

// The closed machines, judged by the tiles and not by the record. The catalogue's last machine has
// no tile and therefore is never a candidate.
std::vector<int> PolishShopController::Candidates() const {
    std::vector<int> ids;
    for (const auto& elem : _polishElemList)
        if (elem && !elem->IsElemOpened()) ids.push_back(elem->GetId());
    return ids;
}

void PolishShopController::ShowCurrentMachine() {
    // The old model goes before the checks below, so a missing catalogue, parent or prefab leaves
    // the stand empty rather than showing a machine that is no longer current.
    if (_currentMachine) engine().Destroy(*_currentMachine);
    _currentMachine = nullptr;
    PolishMachineLogic* logic = Logic();
    if (!logic || !MachineVisuzalizeParentT) return;
    const PolishMachineStruct& machine = logic->GetUserCurPolishMachineConfig();
    if (!machine.MachinePrefab) return;
    engine::GameObject& model = engine().Instantiate(*machine.MachinePrefab, MachineVisuzalizeParentT.get());
    model.SetActive(true);
    model.transform().localScale = machine.ShopScale;
    model.transform().localPosition = machine.ShopPosition;
    // The shop angles are applied on top of the parent's rotation, so turning the parent turns the
    // model with it.
    model.transform().SetRotation(MachineVisuzalizeParentT->rotation() * engine::Quaternion::Euler(machine.ShopRotation));
    _currentMachine = &model;
}

void PolishShopController::SelectMachine(int id) {
    // The stored choice and the active tool are set together; with only the first, the active tool
    // would still be the earlier one.
    PolishMachineLogic::SetUserCurPolishMachineId(id);
    PolishMachineLogic::ActiveToolId = id;
    // The id is read back instead of using the argument, so the frame follows what the record
    // holds.
    const int current = PolishMachineLogic::GetUserCurPolishMachineId();
    for (const auto& elem : _polishElemList)
        if (elem) elem->SetCheckedMachineFrameImageActive(elem->GetId() == current);
    ShowCurrentMachine();
    CurMachineChanged.Invoke();
}

// Hides the button when nothing is left to open or there is no catalogue. Otherwise it shows the
// price and enables the button if no opening runs and the money covers it. With a price of 500, a
// player with 500 can press, while one with 499 sees a half-transparent button in outline colour
// 1.
void PolishShopController::InitializeOpenNewRandomMachineBtn() {
    if (!OpenNewRandomBtn) return;
    PolishMachineLogic* logic = Logic();
    if (Candidates().empty() || !logic) {
        OpenNewRandomBtn->gameObject().SetActive(false);
        return;
    }
    OpenNewRandomBtn->gameObject().SetActive(true);
    const int price = logic->GetCurMachinePrice();
    const bool usable = !opening() && UserData::Instance().GetMoney() >= price;
    OpenNewRandomBtn->SetInteractable(usable);
    const std::size_t colour = usable ? 0 : 1;
    // A colour list shorter than expected leaves the outlines as they are instead of being read
    // past its end.
    if (colour < OpenNewRandomBtnOutLineColors.size()) {
        if (OpenNewRandomTextBtnOutLine) OpenNewRandomTextBtnOutLine->effectColor = OpenNewRandomBtnOutLineColors[colour];
        if (OpenNewRandomPriceBtnOutLine) OpenNewRandomPriceBtnOutLine->effectColor = OpenNewRandomBtnOutLineColors[colour];
    }
    if (OpenNewRandomBtnGroup) OpenNewRandomBtnGroup->alpha = usable ? 1.0f : 0.5f;
    if (OpenNewRandomPriceText) OpenNewRandomPriceText->text = std::to_string(price);
}

void PolishShopController::OpenNewRandomMachine() {
    PolishMachineLogic* logic = Logic();
    if (opening() || !logic) return;
    std::vector<int> candidates = Candidates();
    if (candidates.empty()) return;
    // The money is looked at again here: the button shows it as of its last
    // refresh, and a second press must not pay twice.
    const int price = logic->GetCurMachinePrice();
    UserData& user = UserData::Instance();
    if (user.GetMoney() < price) {
        InitializeOpenNewRandomMachineBtn();
        return;
    }
    // With a single closed machine there is nothing to hop between. It is kept, paid for and
    // opened in one go, without _opening, and this is the one path here on which the pig machine
    // can be sold.
    if (candidates.size() < 2) {
        const ShopPurchases::Machine machine{candidates.front(), false};
        ShopPurchases::KeepMachine(machine);
        user.UpdateMoney(-price);
        SetNewOpenedMachine(machine.id);
        NewCurMachineOpened.Invoke();
        InitializeOpenNewRandomMachineBtn();
        return;
    }
    // At least two machines are closed at this point, so leaving out one id still leaves something
    // to draw.
    if (candidates.size() > 1) std::erase(candidates, PigIndex);
    // The whole hop sequence is drawn now, so the machine it ends on is
    // known (and kept) before the coins are taken.
    _hops.clear();
    int last = 0;
    // Two more hops than machines. With 1, 2, 3 and 4 closed, the pig (1) is left out and 3
    // remain, giving 5 hops that last 0.1 + 0.2 + 0.3 + 0.4 + 0.5 = 1.5 s.
    const int steps = static_cast<int>(candidates.size()) + 2;
    for (int i = 0; i < steps; ++i) {
        std::vector<int> choices = candidates;
        // Removing the previous pick keeps the highlight from staying on one tile. With one
        // candidate left, say 2, the first hop takes it, the next finds no choice and the loop
        // ends with 2 as the result.
        std::erase(choices, last);
        auto pick = BaseModule::Extensions::Random(choices);
        if (!pick) break;
        _hops.push_back(*pick);
        last = *pick;
    }
    // Set before the coins are taken, so a button refresh caused by the money change already sees
    // an opening and keeps the button disabled.
    _opening = ShopPurchases::Machine{last, true};
    ShopPurchases::KeepMachine(*_opening);
    user.UpdateMoney(-price);
    InitializeOpenNewRandomMachineBtn();
    _hopRoutine = StartCoroutine(Hop(_hops));
}

// The list is taken by value because the routine outlives the call that starts it; its copy stays
// valid across the waits.
engine::Routine PolishShopController::Hop(std::vector<int> hops) {
    int last = 0;
    float wait = FirstWaitSeconds;
    for (int pick : hops) {
        if (PolishShopMachineElem* before = Elem(last)) before->SetNonOpenedRandomImageActive(false);
        if (PolishShopMachineElem* now = Elem(pick)) now->SetNonOpenedRandomImageActive(true);
        last = pick;
        co_await engine::WaitForSeconds{wait};
        wait += FirstWaitSeconds;
    }
    // The handle is cleared first, or FinishOpening would stop the very routine it is being called
    // from.
    _hopRoutine = {};
    FinishOpening();
}

// Reached from the last hop and from the close button. On an early close the rest of the hops is
// skipped, and the machine drawn at the start is opened all the same.
void PolishShopController::FinishOpening() {
    if (!_opening) return;
    if (_hopRoutine) StopCoroutine(_hopRoutine);
    _hopRoutine = {};
    const ShopPurchases::Machine machine = *_opening;
    // Emptied before the calls below, so the event's listeners and the button refresh find no
    // opening running.
    _opening.reset();
    // Opening comes before selecting, so the machine is in the ownership record by the time it
    // becomes current.
    SetNewOpenedMachine(machine.id);
    SelectMachine(machine.id);
    NewCurMachineOpened.Invoke();
    InitializeOpenNewRandomMachineBtn();
}

void PolishShopController::OnCloseButtonClick() {
    FinishOpening();
    StopAllCoroutines();
}

void PolishShopController::SetNewOpenedMachine(int id) {
    // All the highlights are cleared, since an opening cut short can leave any tile lit.
    for (const auto& elem : _polishElemList)
        if (elem) elem->SetNonOpenedRandomImageActive(false);
    PolishMachineLogic* logic = Logic();
    if (PolishShopMachineElem* elem = Elem(id); elem && logic)
        elem->SetOpenedButtonImage(logic->GetMachineConfigById(id).ShopOpenedElemSprite);
    // Opens it in the record and forgets a kept purchase of it.
    const std::optional<ShopPurchases::Machine> pending = ShopPurchases::PendingMachine();
    // A kept purchase of another machine is left alone; this id is then added to the record
    // directly.
    if (pending && pending->id == id) ShopPurchases::DeliverMachine(*pending);
    else PolishMachineLogic::AddMachineIdToUserOpened(id);
}
