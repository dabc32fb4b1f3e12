/*
 * Answers whether input lies over the interface by asking the UI system of the engine passed in,
 * and forwards the vibration shortcut with its fixed duration.
 */
#include "flow/game_utils.h"

#include "flow/custom_tags.h"
#include "flow/vibration.h"

bool InputUtils::IsPointerUnderUI(engine::Engine& engine) {
    ui::UISystem& system = engine.GetService<ui::UISystem>();
    const engine::Input& input = engine.input();
    if (system.IsPointerOverUI()) return true;
    // The pointer has a single position, so further fingers need their own test.
    for (int i = 0; i < input.touchCount(); ++i)
        if (system.IsPointerOverUI(input.GetTouch(i).position)) return true;
    return false;
}

std::vector<ui::RaycastResult> InputUtilsExt::GetUIElementsUnderPointer(engine::Engine& engine) {
    engine::Vector3 pointer = engine.input().mousePosition();
    return engine.GetService<ui::UISystem>().Raycast({pointer.x, pointer.y});
}

bool GameUtils::IgnoreWorldInteractions(engine::Engine& engine) {
    // The whole hit list is searched, so a tagged element counts even when an untagged one covers
    // it.
    for (const ui::RaycastResult& hit : InputUtilsExt::GetUIElementsUnderPointer(engine))
        if (hit.gameObject && hit.gameObject->CompareTag(CustomTags::StopsWorldInteractions)) return true;
    return false;
}

void GameUtils::Vibrate() { VibroExt::Vibrate(VibrationMilliseconds); }
