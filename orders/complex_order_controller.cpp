/*
 * Keeps progress through multi-stone orders in Storage and runs the step that sets a polished
 * stone into its slot. The saved order number and slot index pick a catalogue entry, and the saved
 * id list says which stone fills each slot. Initialize builds the decoration, refills finished
 * slots and places the waiting stone; animation events, or direct calls when there is no animator,
 * then open the swipe and finish the connection. OnDecorAndStoneConnected moves the saved progress
 * on, so work on the finished slot must come before its SetOrderStoneId call.
 */
#include "orders/complex_order_controller.h"

#include <algorithm>

#include "cutting/stones_configs.h"
#include "flow/money_progress.h"
#include "orders/keys_manager.h"
#include "orders/popups_manager.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "player/list_encoding.h"
#include "player/saturating.h"
#include "player/storage.h"
#include "player/user_data.h"
#include "ui/localization_manager.h"

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Joins prefix and index, so "Slot_" and 2 look up "Slot_2". Callers test the result for null, as
// a decoration may lack the child.
engine::Transform* Child(engine::GameObject& decoration, const char* prefix, int slot) {
    return decoration.transform().Find(prefix + std::to_string(slot));
}

float FinalRotationOf(int stoneId) {
    // The last id is itself valid, hence the strict comparison; an id outside the catalogue gets
    // no turn instead of a config lookup.
    if (stoneId < 0 || stoneId > cutting::StonesConfigs::GetLastId()) return 0;
    return cutting::StonesConfigs::GetConfig(stoneId).finalRotation;
}

// Only the clean inner stone of a stone copy shows: the rough shell and the
// dirty layer lose their renderers. The copy keeps no collider either, so
// the cut-line input and the polishing machine never take it for the stone
// being worked on.
engine::GameObject* StripToInnerStone(engine::Engine& e, engine::GameObject& copy) {
    // Colliders and the shell's renderer go before the childless exit below, so even a copy
    // without layers loses them.
    for (engine::Collider* collider : copy.GetComponentsInChildren<engine::Collider>(true)) e.DestroyImmediate(*collider);
    if (auto* renderer = copy.GetComponent<engine::MeshRenderer>()) e.DestroyImmediate(*renderer);
    if (copy.transform().childCount() == 0) return nullptr;
    engine::GameObject& first = copy.transform().GetChild(0).gameObject();
    first.SetActive(true);  // the dirty layer waits hidden in the catalogue's stones
    if (auto* renderer = first.GetComponent<engine::MeshRenderer>()) e.DestroyImmediate(*renderer);
    // Null means there is no inner stone. InsertDoneStone then leaves out the recolouring.
    return first.transform().childCount() > 0 ? &first.transform().GetChild(0).gameObject() : nullptr;
}

// Puts the stone's final rotation on both x and y and keeps its z: a final rotation of 90 on a
// stone with z 30 gives (90, 90, 30).
void TurnStone(engine::Transform& stone, int stoneId) {
    const float r = FinalRotationOf(stoneId);
    stone.SetLocalEulerAngles({r, r, stone.localEulerAngles().z});
}

}  // namespace

// ---- lifecycle ----

void ComplexOrderController::Awake() {
    // The first controller to wake keeps Instance; a later one does not replace it.
    if (!Instance) Instance = engine::Ref<ComplexOrderController>(this);
    IComplexOrder::Register(*this, gameObject());
    _animator = GetComponent<engine::Animator>();
    // The click handlers hold a Ref and test it on each click, so an empty one makes the click do
    // nothing.
    engine::Ref<ComplexOrderController> self(this);
    if (nextButton) nextButton->onClick.Subscribe([self] {
        if (self) self->OnNextClick();
    });
    if (doneButton) doneButton->onClick.Subscribe([self] {
        if (self) self->OnDoneClick();
    });
}

void ComplexOrderController::OnDestroy() {
    IComplexOrder::Unregister(*this);
    // Cleared only by the controller it points to, so another one being destroyed leaves it in
    // place.
    if (Instance.get() == this) Instance = engine::Ref<ComplexOrderController>();
}

// ---- the order in progress ----

bool ComplexOrderController::IsComplexOrder() const {
    if (complexOrders.empty()) return false;
    // The count must equal the threshold exactly: with 2 required, a count of 3 does not give a
    // complex order, so the count has to be reset for the cycle to repeat.
    return UserData::Instance().GetABTestGroup() != UserData::StonesOnlyGroup &&
           SingleOrdersCompleted() == SingleOrdersCountToActive;
}

// Null only when the catalogue is empty. OrderNumber already returns an index within a filled
// catalogue, so no further range check is needed here.
const ComplexOrderController::ComplexOrder* ComplexOrderController::CurrentConfig() const {
    if (complexOrders.empty()) return nullptr;
    return &complexOrders[static_cast<std::size_t>(OrderNumber())];
}

int ComplexOrderController::SlotCount(int order) const {
    if (order < 0 || order >= static_cast<int>(complexOrders.size())) return 0;
    return static_cast<int>(complexOrders[static_cast<std::size_t>(order)].stones.size());
}

// Reads the id the player's choice left for the current slot, not the catalogue's; 0 when the
// order has no stones.
int ComplexOrderController::CurrentGemId() const {
    const std::vector<int> stones = ComplexOrderActualStones();
    const int slot = OrderStoneId();
    return slot < static_cast<int>(stones.size()) ? stones[static_cast<std::size_t>(slot)] : 0;
}

// Rewrites the whole saved list with one entry replaced, which keeps its length equal to the slot
// count. Earlier slots keep their ids, and InsertDoneStone reads them back on later levels.
void ComplexOrderController::ChangeOrderCurrentStone(int newStoneId) {
    std::vector<int> stones = ComplexOrderActualStones();
    const int slot = OrderStoneId();
    if (slot >= static_cast<int>(stones.size())) return;
    stones[static_cast<std::size_t>(slot)] = newStoneId;
    StoreActualStones(stones);
}

// ---- stored progress ----

int ComplexOrderController::OrderNumber() const {
    const int stored = Storage::GetInt(OrderNumberKey, 0);
    if (stored >= 0 && stored < static_cast<int>(complexOrders.size())) return stored;
    // An empty catalogue has no valid number at all, so it reads as 0 without an error.
    if (!complexOrders.empty())
        engine::LogError("ComplexOrderController: \"" + std::string(OrderNumberKey) + "\" holds " +
                         std::to_string(stored) + ", read as 0");
    return 0;
}

void ComplexOrderController::SetOrderNumber(int value) {
    // Wraps round at the end: with four orders, moving on from order 3 passes 4 and stores 0.
    Storage::SetInt(OrderNumberKey, value >= 0 && value < static_cast<int>(complexOrders.size()) ? value : 0);
}

int ComplexOrderController::OrderStoneId() const {
    const int stored = Storage::GetInt(OrderStoneIdKey, 0);
    // The upper bound is at least 1, so slot 0 stays acceptable without an error when the order
    // has no stones. The bound depends on the saved order number, so the two values must be
    // changed together.
    if (stored >= 0 && stored < std::max(1, SlotCount(OrderNumber()))) return stored;
    engine::LogError("ComplexOrderController: \"" + std::string(OrderStoneIdKey) + "\" holds " + std::to_string(stored) +
                     ", read as 0");
    return 0;
}

// Finishing the last slot is what advances the order. With three slots, value 2 is stored as it
// is, while 3 stores slot 0 and raises the order number by one.
void ComplexOrderController::SetOrderStoneId(int value) {
    if (value >= 0 && value < SlotCount(OrderNumber())) {
        Storage::SetInt(OrderStoneIdKey, value);
        return;
    }
    // Slot 0 goes in before the order changes, because an index such as 4 from a five-slot order
    // would not fit a following three-slot one.
    Storage::SetInt(OrderStoneIdKey, 0);
    SetOrderNumber(OrderNumber() + 1);
}

// Although const, this may write to Storage: when no fitting list is saved, the order's own ids
// are stored and returned. The result thus has one id per slot, which InsertDoneStone relies on
// when it indexes the order's stones.
std::vector<int> ComplexOrderController::ComplexOrderActualStones() const {
    const std::string text = Storage::GetString(ActualStonesKey, "");
    const int slots = SlotCount(OrderNumber());
    if (!text.empty()) {
        // A list that does not fit the order (hand-edited or from another
        // catalogue) is rebuilt rather than read past its end.
        if (auto stored = ListEncoding::ParseCommaList(text); stored && static_cast<int>(stored->size()) == slots)
            return *stored;
        engine::LogError("ComplexOrderController: \"" + std::string(ActualStonesKey) + "\" holds \"" + text +
                         "\", which does not fit the order; its own stones are used");
    }
    std::vector<int> stones;
    if (const ComplexOrder* order = CurrentConfig())
        for (const StoneData& stone : order->stones) stones.push_back(stone.stoneId);
    StoreActualStones(stones);
    return stones;
}

void ComplexOrderController::StoreActualStones(const std::vector<int>& stones) const {
    Storage::SetString(ActualStonesKey, ListEncoding::JoinCommaList(stones));
}

int ComplexOrderController::SingleOrdersCompleted() { return Storage::GetInt(SingleOrdersCompletedKey, 0); }

void ComplexOrderController::CountSingleOrder() {
    Storage::SetInt(SingleOrdersCompletedKey, SaturatingIncrement(SingleOrdersCompleted()));
}

void ComplexOrderController::SetSingleOrdersCompleted(int value) {
    Storage::SetInt(SingleOrdersCompletedKey, value);
    // The flag lives in this controller only and is not saved, so it has to be read through
    // IsComplexOrderCompleted before the controller goes away.
    if (value == 0) _complexOrderCompleted = true;
}

// A result of -1 means that no character has been stored.
int ComplexOrderController::OrderCharacterId() { return Storage::GetInt(OrderCharacterKey, -1); }
void ComplexOrderController::SetOrderCharacterId(int value) { Storage::SetInt(OrderCharacterKey, value); }

// Returns the flag and clears it in one step, so a second call gives false until the count is set
// to 0 again.
bool ComplexOrderController::IsComplexOrderCompleted() { return std::exchange(_complexOrderCompleted, false); }

// ---- previews ----

engine::GameObject* ComplexOrderController::CreatePreview(engine::Engine& e, const ComplexOrder& order,
                                                          engine::Transform& parent) {
    if (!order.decoration) return nullptr;
    engine::GameObject& decoration = e.Instantiate(*order.decoration, &parent);
    decoration.SetActive(true);
    for (std::size_t i = 0; i < order.stones.size(); ++i) {
        const StoneData& stone = order.stones[i];
        const int slot = static_cast<int>(i);
        // The empty-slot marker is hidden before the check below, so it disappears even where a
        // stone cannot be placed.
        if (engine::Transform* marker = Child(decoration, SlotName, slot)) marker->gameObject().SetActive(false);
        engine::Transform* spawn = Child(decoration, StoneSpawnName, slot);
        if (!spawn || !stone.stonePrefab) continue;
        engine::GameObject& copy = e.Instantiate(*stone.stonePrefab, spawn);
        copy.SetActive(true);
        StripToInnerStone(e, copy);
        TurnStone(copy.transform(), stone.stoneId);
    }
    return &decoration;
}

// ---- the decoration insert ----

void ComplexOrderController::Initialize() {
    for (engine::GameObject* object : {nextButton ? &nextButton->gameObject() : nullptr,
                                       doneButton ? &doneButton->gameObject() : nullptr, swipeToInsertText.get(),
                                       wowTextAnimator ? &wowTextAnimator->gameObject() : nullptr, nextGemText.get(),
                                       orderCompleteText.get(), glowParticles.get()})
        SetActive(object, false);
    for (const auto& poof : poofParticles) SetActive(poof.get(), false);
    // Reset ahead of the early return, so Update ignores swipes when there is no decoration.
    _checkSwipeToInsert = false;
    _connected = false;

    const ComplexOrder* order = CurrentConfig();
    if (!order || !order->decoration || !decorationContainer) {
        engine::LogError("ComplexOrderController: no decoration to set the stone into");
        return;
    }
    engine::GameObject& decoration = engine().Instantiate(*order->decoration, decorationContainer.get());
    decoration.SetActive(true);
    // Must be set before the next calls: InsertDoneStone and PrepareStone both look up their
    // anchors in it.
    _decoration = &decoration;
    const int current = OrderStoneId();
    // Fills only the slots before the current one: with current at 2, slots 0 and 1 get their
    // stones and slot 2 waits for the swipe.
    for (int slot = 0; slot < current; ++slot) InsertDoneStone(slot);
    PrepareStone();

    const int slots = static_cast<int>(order->stones.size());
    _complexOrderProgress = ProgressRow(slots);
    // Both rows start hidden; OnDecorAndStoneConnected shows the chosen one once there is new
    // progress.
    SetActive(progress5Stones ? &progress5Stones->gameObject() : nullptr, false);
    SetActive(progress3Stones ? &progress3Stones->gameObject() : nullptr, false);
    if (_animator) {
        // The parameters are set ahead of the trigger, so they already describe this order when
        // the start animation is chosen.
        _animator->SetInteger("Stones", slots);
        _animator->SetInteger("Slot", current);
        _animator->SetInteger("DecorType", static_cast<int>(order->decorType));
        _animator->SetTrigger("Start");
    } else {
        // Without an animator no rotation event will arrive, so the swipe is opened at once.
        OnDecorInitialRotationEnd();
    }
}

ComplexOrderProgress* ComplexOrderController::ProgressRow(int slots) const {
    if (slots == 5) return progress5Stones.get();
    if (slots == 3) return progress3Stones.get();
    return nullptr;  // other counts have no marker row
}

// Shows a copy of the polished stone over the current slot and hides the original. The anchor is
// the container's parent, which leaves the container's own local position alone.
void ComplexOrderController::PrepareStone() {
    if (!stoneContainer) return;
    stoneContainer->gameObject().SetActive(true);
    // The stone waits over its own slot, so one drop animation serves
    // every slot of every decoration.
    if (engine::Transform* anchor = stoneContainer->parent())
        if (engine::Transform* spawn = _decoration ? Child(*_decoration, StoneSpawnName, OrderStoneId()) : nullptr)
            anchor->SetPosition(spawn->position());
    if (!stoneSpawn) return;
    engine::GameObject& copy = engine().Instantiate(stoneSpawn->gameObject(), stoneContainer.get());
    copy.transform().localPosition = {0, 0, 0};
    copy.transform().localRotation = engine::Quaternion::identity();
    if (copy.transform().childCount() > 0) {
        engine::Transform& stone = copy.transform().GetChild(0);
        stone.localPosition = {0, 0, 0};  // centred on the anchor, whatever height it was polished at
        // The turn follows the id in the order's catalogue entry. The fallback is reached only for
        // an order without stones, where CurrentGemId gives 0.
        const ComplexOrder* order = CurrentConfig();
        const int slot = OrderStoneId();
        const int ordered = order && slot < static_cast<int>(order->stones.size())
                                ? order->stones[static_cast<std::size_t>(slot)].stoneId
                                : CurrentGemId();
        TurnStone(stone, ordered);
        // Only the renderer of the first child goes; the object stays, so the inner stone below it
        // can still show.
        if (stone.childCount() > 0)
            if (auto* renderer = stone.GetChild(0).gameObject().GetComponent<engine::MeshRenderer>())
                engine().DestroyImmediate(*renderer);
    }
    stoneSpawn->gameObject().SetActive(false);
}

// Fills a slot from the saved id list, for slots done on earlier levels and for the one just
// connected. It reads the current order, so it must run before that order's number moves on.
void ComplexOrderController::InsertDoneStone(int slot) {
    const ComplexOrder* order = CurrentConfig();
    const std::vector<int> stones = ComplexOrderActualStones();
    if (!order || !_decoration || slot >= static_cast<int>(stones.size())) return;
    const int id = stones[static_cast<std::size_t>(slot)];
    if (engine::Transform* marker = Child(*_decoration, SlotName, slot)) marker->gameObject().SetActive(false);
    engine::Transform* spawn = Child(*_decoration, StoneSpawnName, slot);
    engine::GameObject* prefab = cutting::StonesConfigs::GetStonePrefab(id);
    if (!spawn || !prefab) return;
    engine::GameObject& copy = engine().Instantiate(*prefab, spawn);
    copy.SetActive(true);
    // Position and scale are reset so that the spawn anchor alone decides where the stone sits and
    // how large it is.
    copy.transform().localPosition = {0, 0, 0};
    copy.transform().localScale = {1, 1, 1};
    const float r = FinalRotationOf(id);
    copy.transform().SetLocalEulerAngles({r, r, copy.transform().localEulerAngles().z});
    engine::GameObject* inner = StripToInnerStone(engine(), copy);
    // The cut shape the player chose, in the colour the order asked for.
    const engine::GameObject* ordered = order->stones[static_cast<std::size_t>(slot)].stonePrefab.get();
    // With no inner stone or no ordered model to copy from, the stone stays in place with its
    // prefab's own materials.
    if (!inner || !ordered || ordered->transform().childCount() == 0) return;
    const engine::Transform& orderedFirst = ordered->transform().GetChild(0);
    if (orderedFirst.childCount() == 0) return;
    const auto* colour = orderedFirst.GetChild(0).gameObject().GetComponent<engine::MeshRenderer>();
    auto* renderer = inner->GetComponent<engine::MeshRenderer>();
    if (colour && renderer) renderer->sharedMaterials = colour->sharedMaterials;
}

void ComplexOrderController::OnDecorInitialRotationEnd() {
    // A rotation event that arrives after the stone is set must not open the swipe again.
    if (_connected) return;
    _checkSwipeToInsert = true;
    SetActive(swipeToInsertText.get(), true);
}

void ComplexOrderController::Update() {
    if (!_checkSwipeToInsert) return;
    const engine::Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) _swipeStart = input.mousePosition();
    if (!input.GetMouseButtonUp(0)) return;
    _swipeEnd = input.mousePosition();
    // Screen y grows upwards, so a downward swipe gives a positive difference: from 400 to 375 is
    // 25 and counts, to 380 is 20 and does not. After a short swipe the check stays on and the
    // player can try again.
    if (_swipeStart.y - _swipeEnd.y < AvailableSwipeDistance) return;  // only downward counts
    // Switched off before the animation starts, so a second swipe cannot trigger the connection
    // again while it plays.
    _checkSwipeToInsert = false;
    SetActive(swipeToInsertText.get(), false);
    if (_animator) _animator->SetTrigger("Connect");
    else OnDecorAndStoneConnected();
}

void ComplexOrderController::OnDecorAndStoneConnected() {
    // Runs once per Initialize; a repeated event would otherwise move the saved slot on twice.
    if (_connected) return;
    _connected = true;
    MoneyProgress::UpdateBar(1);
    MoneyProgress::UpdateTotalMoney();
    const int slot = OrderStoneId();
    if (_decoration)
        if (engine::Transform* marker = Child(*_decoration, SlotName, slot)) marker->gameObject().SetActive(false);
    SetActive(stoneContainer ? &stoneContainer->gameObject() : nullptr, false);
    // Has to come before SetOrderStoneId: after the last slot that call switches to the next
    // order, and the stone would be looked up there.
    InsertDoneStone(slot);
    const int finishedOrder = OrderNumber();
    // Taken from the finished order for the same reason; the progress row and the label below
    // still need its slot count.
    const int slots = SlotCount(finishedOrder);
    SetOrderStoneId(slot + 1);
    // Reading 0 back means the order is complete. With three slots, finishing slot 0 gives next 1,
    // progress 1 of 3 and two stones left; finishing slot 2 gives next 0, shown as 3 of 3.
    const int next = OrderStoneId();
    if (_complexOrderProgress) {
        _complexOrderProgress->gameObject().SetActive(true);
        _complexOrderProgress->SetProgress(next != 0 ? next : slots, slots);
    }
    const bool complete = next == 0;
    if (!complete && nextGemLabel)
        BaseModule::LocalizationManager::SetLocalizedCount(nextGemLabel.get(), StonesLeftTextKey, slots - next);
    SetActive(nextButton ? &nextButton->gameObject() : nullptr, !complete);
    SetActive(nextGemText.get(), !complete);
    SetActive(doneButton ? &doneButton->gameObject() : nullptr, complete);
    SetActive(orderCompleteText.get(), complete);
    // The next order starts from its own stones.
    if (complete) Storage::SetString(ActualStonesKey, "");
    ShowResult();
}

void ComplexOrderController::ShowResult() {
    if (wowTextAnimator) {
        // Initialize hid this object, so it is shown before its trigger is set.
        wowTextAnimator->gameObject().SetActive(true);
        wowTextAnimator->SetTrigger("ShowText");
    }
    SetActive(glowParticles.get(), true);
    for (const auto& poof : poofParticles) SetActive(poof.get(), true);
    if (_animator) _animator->SetTrigger("ZoomOut");
}

void ComplexOrderController::OnNextClick() {
    // Disabled at once so that a second click cannot start the popup or the screen load again.
    if (nextButton) nextButton->SetInteractable(false);
    KeysManager* keys = KeysManager::Instance.get();
    // ShowPopup is tried only when a popup is due. If it returns false, the game screen loads as
    // usual.
    if (keys && keys->NeedToShowPopup() && keys->ShowPopup()) return;
    engine().LoadScreen(PopupsManager::GameScreen);
}

void ComplexOrderController::OnDoneClick() {
    if (doneButton) doneButton->SetInteractable(false);
    SetActive(glowParticles.get(), false);
    // The controller loads no screen here; moving on is left to the event's subscribers.
    onOrderDone.Invoke();
}

// Matches events by function name, so the animation clips must use these exact strings; other
// names are ignored.
void ComplexOrderController::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == InitialRotationEndEvent) OnDecorInitialRotationEnd();
    else if (event.functionName == ConnectedEvent) OnDecorAndStoneConnected();
}
