// EraserCutter: a brush-shaped eraser with the polishing machine's erase
// mechanism. While the pointer is held it follows the finger and erases the
// brush sprite's shape from the dirt mask of the stone under it (tagged
// "DirtyStone"). It only counts erased pixels: no progress bar, no events.
// No game screen places it; it serves experiments with brush shapes.
//
// Lifetimes: screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "polishing/dirt_mask.h"

class EraserCutter : public engine::ComponentOf<EraserCutter> {
public:
    static constexpr float RayLength = 1000.0f;

    // ---- scene settings ----
    std::shared_ptr<engine::Texture2D> maskTexture;
    engine::Ref<engine::MeshRenderer> stone;
    engine::Ref<engine::SpriteRenderer> eraserSprite;  // its sprite is the brush

    template <class V>
    void Fields(V& v) {
        v("maskTexture", maskTexture);
        v("stone", stone);
        v("eraserSprite", eraserSprite);
    }

    // Erases the brush at texture coordinate `uv` and shows the result.
    void EraseAt(engine::Vector2 uv);

    int pixelsCleaned() const { return _pixelsCleaned; }
    const std::shared_ptr<engine::Texture2D>& alphaTexture() const { return _alphaTexture; }

    void Start() override;
    void Update() override;

private:
    float _zValue = 0;
    engine::MaterialPtr _alphaMaterial;
    std::shared_ptr<engine::Texture2D> _alphaTexture;
    polishing::DirtMask _mask;
    std::vector<engine::Color32> _eraserColors;  // brush pixels, row by row
    int _eraserWidth = 0, _eraserHeight = 0;
    int _pixelsCleaned = 0;
};
