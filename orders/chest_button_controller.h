// ChestButtonController: one chest of the chest popup. The popup binds its
// button and hands it the prize; the chest puts a copy of the prize template
// into its "Prize Container", hides its "Chest Icon" and plays its "Poof
// Animation", whose end (PoofAnimationsEvents) shows the prize and tells
// the popup the chest is open.
//
// Lifetimes: screen.
#pragma once

#include <functional>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

class ChestPopupController;

class ChestButtonController : public engine::ComponentOf<ChestButtonController> {
public:
    static constexpr const char* ChestIconName = "Chest Icon";
    static constexpr const char* PrizeContainerName = "Prize Container";
    static constexpr const char* PoofAnimationName = "Poof Animation";

    template <class V>
    void Fields(V&) {}

    // A copy of `prizeTemplate` (none when null) in the prize container,
    // filled by `fill`, then the opening: icon and prize hidden, poof shown.
    void SetPrize(const engine::GameObject* prizeTemplate, const std::function<void(engine::GameObject&)>& fill);
    // End of the poof: the prize shows and the popup hears the chest is open.
    void OnChestOpeningAnimationEnd();

    bool opened() const { return _opened; }
    ui::Button* button() const { return GetComponent<ui::Button>(); }

    void Awake() override;

private:
    engine::GameObject* Child(const char* name) const;

    engine::Ref<ChestPopupController> _chestPopupController;
    engine::Ref<engine::GameObject> _chestIcon, _prizeContainer, _poofAnimationGO;
    bool _opened = false;    // a prize was set
    bool _finished = false;  // its poof has ended
};

// PoofAnimationsEvents: on the "Poof Animation" object; its animation calls
// OnPoofAnimationEnd at the end, which ends the opening of its chest.
class PoofAnimationsEvents : public engine::ComponentOf<PoofAnimationsEvents>, public engine::IAnimationEventReceiver {
public:
    static constexpr const char* EndEvent = "OnPoofAnimationEnd";

    template <class V>
    void Fields(V&) {}

    void OnPoofAnimationEnd();
    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    engine::Ref<ChestButtonController> _chestButtonController;
};
