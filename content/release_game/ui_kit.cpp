/*
 * Builds the screen's interface objects in code. An element starts as a node with a rectangle;
 * labels and images add their graphic to it, and buttons, bars and panels are put together from
 * those. Images and labels ignore the pointer unless they are marked as stopping the world, which
 * happens to buttons and blocking panels. The returned references point at components of the
 * created objects.
 */
#include "content/release_game/ui_kit.h"

#include "flow/custom_tags.h"
#include "ui/localization_components.h"

namespace content::release_game {

using engine::Color;
using engine::Vector2;

// Call this after the graphic is built, since the image and label builders turn raycastTarget off.
// The two settings work together: the pointer has to hit the graphic before its tag can matter.
void StopsWorld(ui::Graphic& graphic) {
    graphic.gameObject().tag = CustomTags::StopsWorldInteractions;
    graphic.raycastTarget = true;
}

ui::RectTransform& UiKit::Node(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 size,
                               Vector2 position, Vector2 pivot, bool active) {
    engine::GameObject& o = e_.CreateObject(name, &parent);
    o.layer = 5;  // "UI"
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.Place(anchor, size, position, pivot);
    // Comes last, so a node that starts hidden is already placed when it is shown.
    o.SetActive(active);
    return rt;
}

ui::RectTransform& UiKit::Group(const std::string& name, engine::Transform& parent, bool active) {
    ui::RectTransform& rt = Node(name, parent, {0.5f, 0.5f}, {0, 0}, {}, {0.5f, 0.5f}, active);
    rt.Stretch();
    return rt;
}

ui::Text& UiKit::Label(const std::string& name, engine::Transform& parent, const std::string& text, int size, Color color,
                       bool bold, const std::string& key) {
    // The box is 600 wide and one and a half font sizes high, 60 for size 40. Longer text wraps
    // and runs over the box instead of being cut.
    ui::RectTransform& rt = Node(name, parent, {0.5f, 0.5f}, {600, static_cast<float>(size) * 1.5f});
    auto& label = rt.gameObject().AddComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
    label.alignment = ui::TextAnchor::MiddleCenter;
    label.horizontalOverflow = ui::HorizontalWrapMode::Wrap;
    label.verticalOverflow = ui::VerticalWrapMode::Overflow;
    label.raycastTarget = false;
    if (!key.empty()) rt.gameObject().AddComponent<BaseModule::LocalizedText>().key = key;
    return label;
}

ui::Image& UiKit::Image(const std::string& name, engine::Transform& parent, const SpritePtr& sprite, Color color, bool sliced) {
    // Takes the sprite's own size, or 100 by 100 when there is no sprite.
    ui::RectTransform& rt = Node(name, parent, {0.5f, 0.5f}, sprite ? sprite->size() : Vector2{100, 100});
    auto& image = rt.gameObject().AddComponent<ui::Image>();
    image.sprite = sprite;
    image.color = color;
    image.type = sliced ? ui::Image::Type::Sliced : ui::Image::Type::Simple;
    // A sliced image is meant to stretch while its borders keep their size, so only simple images
    // hold their proportions.
    image.preserveAspect = !sliced;
    image.raycastTarget = false;
    return image;
}

ui::Button& UiKit::Button(const std::string& name, engine::Transform& parent, const std::string& caption, Color color,
                          int fontSize, const std::string& key) {
    ui::Image& image = Image(name, parent, icons_.rounded, color, true);
    StopsWorld(image);
    // A darker rim under the button reads as depth.
    auto& rim = image.gameObject().AddComponent<ui::Shadow>();
    // The rim is the button's colour at 60 percent, so a channel of 0.5 becomes 0.3.
    rim.effectColor = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1};
    rim.effectDistance = {0, -6};
    auto& button = image.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = &image;
    ui::Text& text = Label("Text", image.transform(), caption, fontSize, Color::white(), true, key);
    // Replaces the label's fixed 600-wide box with the button's own area, so the caption wraps and
    // centres inside the button.
    text.GetComponent<ui::RectTransform>()->Stretch();
    auto& outline = text.gameObject().AddComponent<ui::Outline>();
    outline.effectColor = {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 0.7f};
    outline.effectDistance = {1.5f, 1.5f};
    return button;
}

ui::Button& UiKit::IconButton(const std::string& name, engine::Transform& parent, const SpritePtr& icon, Color color) {
    ui::Image& image = Image(name, parent, icons_.disc, color);
    StopsWorld(image);
    auto& rim = image.gameObject().AddComponent<ui::Shadow>();
    rim.effectColor = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1};
    rim.effectDistance = {0, -4};
    auto& button = image.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = &image;
    ui::Image& glyph = Image("Icon", image.transform(), icon, Color::white());
    // Overrides the size taken from the sprite. The glyph is a simple image that keeps its
    // proportions, so an oblong icon fits inside the 60 by 60 square.
    glyph.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {60, 60});
    return button;
}

ui::Slider& UiKit::Bar(const std::string& name, engine::Transform& parent, Color fill) {
    ui::Image& track = Image(name, parent, icons_.pill, palette::kTrack, true);
    auto& slider = track.gameObject().AddComponent<ui::Slider>();
    slider.SetInteractable(false);
    slider.transition = ui::Selectable::Transition::None;
    ui::Image& fillImage = Image("Fill", track.transform(), icons_.pill, fill, true);
    auto* fillRect = fillImage.GetComponent<ui::RectTransform>();
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {0, 1};
    // With no size of its own the fill follows its anchors: the full height of the track and, at
    // first, no width.
    fillRect->sizeDelta = {0, 0};
    fillRect->anchoredPosition = {};
    slider.fillRect = fillRect;
    slider.SetValueWithoutNotify(0);
    return slider;
}

ui::Image& UiKit::Panel(const std::string& name, engine::Transform& parent, Color color, bool blocking) {
    ui::Image& image = Image(name, parent, icons_.rounded, color, true);
    if (blocking) StopsWorld(image);
    auto& shadow = image.gameObject().AddComponent<ui::Shadow>();
    shadow.effectColor = {0.35f, 0.2f, 0.35f, 0.18f};
    shadow.effectDistance = {0, -5};
    return image;
}

}  // namespace content::release_game
