// The "Showcase" screen: what the renderer, the UI toolkit and the animation
// system can do, on one screen. A lit faceted gem turns on a wooden table
// beside a gold ring, with glints and an orbiting spark with a trail; labels
// in English and Russian; a slider sets the gem's speed; "Sparkle" sets off
// a particle burst; "Animate" plays an animation whose event changes a label.
//
// Object names tests rely on: "Main Camera", "Gem", "Ring", "SparkleBurst",
// "Canvas/Title", "Canvas/TitleRu", "Canvas/Panel/SpeedSlider",
// "Canvas/Panel/SparkleButton", "Canvas/Panel/AnimateButton",
// "Canvas/Panel/EventLabel".
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kShowcaseScreen = "Showcase";

// Registers the screen under kShowcaseScreen.
void RegisterShowcase(engine::Engine& engine);
// Builds the screen's objects into the current scene from its file
// (content/data/screens/showcase.json, read through Resources).
void BuildShowcase(engine::Engine& engine);

}  // namespace content
