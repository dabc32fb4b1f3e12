#include "polishing/eraser_cutter.h"

#include "flow/custom_tags.h"
#include "platform/camera.h"
#include "platform/physics.h"

void EraserCutter::Start() {
    _zValue = transform().position().z;
    _pixelsCleaned = 0;
    if (!maskTexture || maskTexture->width() <= 0 || maskTexture->height() <= 0) {
        engine::LogError("EraserCutter: no dirt mask texture; nothing can be erased");
        return;
    }
    if (stone) {
        const auto& materials = stone->materials();
        if (!materials.empty()) _alphaMaterial = materials.front();
    }
    if (!_alphaMaterial) engine::LogError("EraserCutter: the stone has no material to show the dirt on");
    _alphaTexture = std::make_shared<engine::Texture2D>(maskTexture->width(), maskTexture->height(),
                                                        engine::Color32{0, 0, 0, 0}, "EraserMask");
    _alphaTexture->SetPixels32(maskTexture->GetPixels32());
    _mask = polishing::DirtMask(_alphaTexture);
    if (_alphaMaterial) _alphaMaterial->SetTexture(engine::MaterialProperty::SplashTex, maskTexture);

    const auto& sprite = eraserSprite ? eraserSprite->sprite : nullptr;
    if (sprite && sprite->texture) {
        _eraserColors = sprite->texture->GetPixels32();
        _eraserWidth = sprite->texture->width();
        _eraserHeight = sprite->texture->height();
    } else {
        engine::LogError("EraserCutter: no brush sprite; nothing can be erased");
    }
}

void EraserCutter::Update() {
    const engine::Input& input = engine().input();
    if (input.GetKeyDown(engine::KeyCode::R)) {
        // Developer shortcut: start the screen again.
        engine().LoadScreen(engine().activeScreen());
        return;
    }
    if (!input.GetMouseButton(0)) return;
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(input.mousePosition());
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(engine(), ray, hit, RayLength) && hit.gameObject() &&
        hit.gameObject()->CompareTag(CustomTags::DirtyStone))
        EraseAt(hit.textureCoord);
    engine::Vector3 screen = input.mousePosition();
    screen.z = _zValue - camera->transform().position().z;
    const engine::Vector3 world = camera->ScreenToWorldPoint(screen);
    transform().localPosition = {world.x, world.y, _zValue};
}

void EraserCutter::EraseAt(engine::Vector2 uv) {
    if (!_alphaTexture) return;
    const polishing::MaskPixel centre = polishing::TexturePixel(uv, _mask.width(), _mask.height());
    _pixelsCleaned += _mask.EraseBrush(centre.x, centre.y, _eraserColors, _eraserWidth, _eraserHeight);
    _alphaTexture->Apply();
    if (_alphaMaterial && _alphaMaterial->GetTexture(engine::MaterialProperty::SplashTex) != _alphaTexture)
        _alphaMaterial->SetTexture(engine::MaterialProperty::SplashTex, _alphaTexture);
}
