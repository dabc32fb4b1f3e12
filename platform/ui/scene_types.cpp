/*
 * Registers the UI component classes with a scene registry, each under a string equal to its class
 * name. One guarded function does it all in a single pass, and the order of calls follows no
 * dependency visible here.
 */
#include "platform/scene_types.h"
#include "platform/ui.h"

namespace ui {

void RegisterSceneTypes(engine::SceneRegistry& r) {
    // When the registry answers that the "ui" group has been seen before, nothing below runs, so
    // repeated calls don't register a type twice.
    if (!r.FirstTime("ui")) return;
    // The name is a separate literal, so renaming a class leaves its registered name as it was.
    r.AddComponentType<RectTransform>("RectTransform");
    r.AddComponentType<Canvas>("Canvas");
    r.AddComponentType<CanvasScaler>("CanvasScaler");
    r.AddComponentType<CanvasGroup>("CanvasGroup");
    r.AddComponentType<RectMask2D>("RectMask2D");
    r.AddComponentType<GraphicRaycaster>("GraphicRaycaster");
    r.AddComponentType<Image>("Image");
    r.AddComponentType<RawImage>("RawImage");
    r.AddComponentType<Text>("Text");
    r.AddComponentType<Shadow>("Shadow");
    r.AddComponentType<Outline>("Outline");
    r.AddComponentType<Plate>("Plate");
    r.AddComponentType<Button>("Button");
    r.AddComponentType<ToggleGroup>("ToggleGroup");
    r.AddComponentType<Toggle>("Toggle");
    r.AddComponentType<Slider>("Slider");
    r.AddComponentType<InputField>("InputField");
    r.AddComponentType<ScrollRect>("ScrollRect");
    r.AddComponentType<LayoutElement>("LayoutElement");
    r.AddComponentType<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.AddComponentType<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.AddComponentType<GridLayoutGroup>("GridLayoutGroup");
    r.AddComponentType<ContentSizeFitter>("ContentSizeFitter");
}

}  // namespace ui
