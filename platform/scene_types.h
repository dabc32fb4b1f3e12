// The engine's own entries of the scene registry (scene_registry.h): its
// component types under their class names, and generators of the assets
// every screen uses. Each layer has one such function; whoever sets up an
// engine calls the ones its screens need.
#pragma once

#include "platform/scene_registry.h"

namespace engine {

// Camera, Light, MeshFilter, MeshRenderer, SpriteRenderer, ParticleSystem,
// TrailRenderer; generators:
//   "sprite"             texture, name, pixelsPerUnit (100)
//   "metal_material"     look (GoldStandard, GoldWhite, GoldRose, GoldMeteorite)
//   "gem_material"       name, color
//   "dirty_gem_material" name, color, mask (a texture, may be absent)
void RegisterEngineSceneTypes(SceneRegistry& registry);

// BoxCollider, MeshCollider, Rigidbody (platform/physics).
void RegisterPhysicsSceneTypes(SceneRegistry& registry);

// Animator (platform/animation).
void RegisterAnimationSceneTypes(SceneRegistry& registry);

}  // namespace engine

namespace ui {

// Every UI component: RectTransform, Canvas, CanvasScaler, CanvasGroup,
// RectMask2D, GraphicRaycaster, Image, RawImage, Text, Shadow, Outline,
// Button, Toggle, Slider, ScrollRect, InputField, the layout components.
void RegisterSceneTypes(engine::SceneRegistry& registry);

}  // namespace ui
