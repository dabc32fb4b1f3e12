// Building blocks of the game screen's interface: rectangles placed in the
// editor's terms, labels (optionally localized by key), rounded buttons that
// keep presses from reaching the world, bars and icons, in one palette.
#pragma once

#include <string>

#include "content/release_game/icons.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace content::release_game {

namespace palette {
inline constexpr engine::Color kInk{0.24f, 0.17f, 0.30f, 1};       // dark plum text
inline constexpr engine::Color kInkSoft{0.45f, 0.35f, 0.52f, 1};
inline constexpr engine::Color kGreen{0.22f, 0.76f, 0.47f, 1};     // go on
inline constexpr engine::Color kPink{0.96f, 0.38f, 0.55f, 1};      // act
inline constexpr engine::Color kBlue{0.27f, 0.56f, 0.93f, 1};
inline constexpr engine::Color kGold{1.0f, 0.76f, 0.22f, 1};
inline constexpr engine::Color kPanel{1.0f, 0.98f, 0.96f, 0.94f};  // cream panels
inline constexpr engine::Color kTrack{0.90f, 0.85f, 0.90f, 1};     // bar tracks
}  // namespace palette

class UiKit {
public:
    UiKit(engine::Engine& e, Icons icons) : e_(e), icons_(std::move(icons)) {}

    const Icons& icons() const { return icons_; }

    // A UI element placed at `anchor` of its parent with a fixed size and an
    // offset (canvas units); the pivot defaults to the middle.
    ui::RectTransform& Node(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                            engine::Vector2 size, engine::Vector2 position = {}, engine::Vector2 pivot = {0.5f, 0.5f},
                            bool active = true);
    // A full-size element (a group of one step's interface).
    ui::RectTransform& Group(const std::string& name, engine::Transform& parent, bool active = true);

    // A label; with a key, a LocalizedText fills it from the table (the
    // English `text` stays when the table has no such key).
    ui::Text& Label(const std::string& name, engine::Transform& parent, const std::string& text, int size,
                    engine::Color color, bool bold = false, const std::string& key = {});
    ui::Image& Image(const std::string& name, engine::Transform& parent, const SpritePtr& sprite, engine::Color color,
                     bool sliced = false);
    // A rounded button with a caption in a child named "Text", tagged
    // "StopsWorldInteractions".
    ui::Button& Button(const std::string& name, engine::Transform& parent, const std::string& caption, engine::Color color,
                       int fontSize = 44, const std::string& key = {});
    // A round icon button, tagged "StopsWorldInteractions"; its icon is the
    // child "Icon".
    ui::Button& IconButton(const std::string& name, engine::Transform& parent, const SpritePtr& icon, engine::Color color);
    // A pill bar 0..1 with a coloured fill (no handle: it only shows).
    ui::Slider& Bar(const std::string& name, engine::Transform& parent, engine::Color fill);
    // A soft-cornered panel that swallows presses when `blocking`.
    ui::Image& Panel(const std::string& name, engine::Transform& parent, engine::Color color, bool blocking);

private:
    engine::Engine& e_;
    Icons icons_;
};

// Marks a graphic's object so that presses on it do not reach the world.
void StopsWorld(ui::Graphic& graphic);

}  // namespace content::release_game
