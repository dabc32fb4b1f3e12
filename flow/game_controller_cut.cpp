// GameController, the cut step: building the stone of the order, entering the
// cut step, the order preview, one cut (slice, progress, next button), praise,
// the falling cut-off piece, contour changes and the ring.
#include <cmath>
#include <string>

#include "cutting/contour_picker_widget.h"
#include "cutting/mesh_cut.h"
#include "cutting/rock_part_gravity.h"
#include "cutting/stones_configs.h"
#include "flow/custom_tags.h"
#include "flow/game_controller.h"
#include "flow/game_controller_scene.h"
#include "flow/money_progress.h"
#include "flow/order_screen_controller.h"
#include "flow/progressbar_controller.h"
#include "platform/physics.h"
#include "player/storage.h"
#include "player/user_data.h"
#include "ui/extensions.h"
#include "ui/localization_manager.h"

using engine::GameObject;
using engine::Vector3;
using flow_scene::SetActive;

namespace {

constexpr const char* kNotFirstRunKey = "not_first_run";  // 1 once the cut step has been entered
constexpr float kCutPartLifetime = 1.0f;                  // seconds a falling piece lives
constexpr float kRockBurstDrop = 1.5f;                    // the rock burst sits this far below the pointer
constexpr float kRockBurstZ = -0.5f;
constexpr float kFinishPolishY = 2.1f, kFinishPolishZ = -3.0f;

// Guards the catalogue lookups against a bad id. Both ends are inclusive: -1 fails, while 0 and
// GetLastId() itself pass.
bool IsStoneId(int id) { return id >= 0 && id <= cutting::StonesConfigs::GetLastId(); }

// The cut step's size measure of a mesh: the squared diagonal of its own box.
float SizeMeasure(const engine::Mesh& mesh) { return mesh.bounds().size().SqrMagnitude(); }

// Writes y alone, so the x and z the object already has stay as they are.
void SetLocalY(engine::Transform& t, float y) { t.localPosition.y = y; }

// A contour's name is a localization key; a name that is none is shown as it is.
std::string FigureName(const std::string& keyOrName) {
    return BaseModule::LocalizationManager::HasLocalizedValue(keyOrName)
               ? BaseModule::LocalizationManager::GetLocalizedValue(keyOrName)
               : keyOrName;
}

}  // namespace

// ---- building the stone ----

void GameController::CreateStone() {
    // A complex order names its own stone; a single order uses GetStoneIndex. The checks on the id
    // and its template come before any field is written, so a failed build leaves the controller's
    // stone references and indexes untouched.
    const int id = IsComplexOrder() ? ComplexCurrentGemId() : GetStoneIndex();
    if (!IsStoneId(id) || !stoneSpawn) {
        engine::LogError("GameController: no stone " + std::to_string(id) + " to build");
        return;
    }
    auto prefab = cutting::StonesConfigs::GetStonePrefab(id);
    if (!prefab) {
        engine::LogError("GameController: stone " + std::to_string(id) + " has no template");
        return;
    }
    GameObject& made = engine().Instantiate(*prefab, stoneSpawn.get());
    made.tag = CustomTags::DirtyStone;
    if (auto* collider = made.GetComponent<engine::MeshCollider>()) collider->convex = true;
    stone = &made;

    // Both indexes start on the same stone. They part only when the contour picker calls
    // OnContourChanged, which moves GemIndexToCheck alone.
    GemIndexToCheck = CurGemIndex = id;

    // The references rest on the template's child order: child 0 of the shell is the ordered
    // shape, child 0 of that shape is the clean stone, and child 1 of the shell carries the
    // collider for cut lines. A missing child gives null, so code that uses these fields has to
    // test them.
    engine::Transform& root = made.transform();
    stoneReference = root.childCount() > 0 ? &root.GetChild(0).gameObject() : nullptr;
    _stoneReferenceInside = stoneReference && stoneReference->transform().childCount() > 0
                                ? &stoneReference->transform().GetChild(0).gameObject()
                                : nullptr;
    _cutCollider = root.childCount() > 1 ? root.GetChild(1).gameObject().GetComponent<engine::MeshCollider>() : nullptr;

    if (stoneContour) {
        const int shown = GetStoneIndex();
        stoneContour->sprite = cutting::StonesConfigs::GetNormalContour(shown);
        SetLocalY(stoneContour->transform(), cutting::StonesConfigs::GetConfig(shown).contourY);
    }
    // Making the burst a child of the shell ties it to the stone: it moves with it and is hidden
    // along with it by the SetActive(false) below.
    if (bigRocksExplosion) {
        bigRocksExplosion->transform().SetParent(&root, true);
        bigRocksExplosion->transform().SetPosition(root.position());
    }

    // The stone stays hidden during the order screen until InitSharpStep turns it on. The order
    // screen is initialised last, when the stone and its references are already in place.
    made.SetActive(false);
    for (std::size_t i = 0; i < orderObjects.size() && i < 2; ++i) SetActive(orderObjects[i], true);
    if (OrderScreenController::Instance) OrderScreenController::Instance->Init();
}

// ---- entering the cut step ----

void GameController::InitSharpStep() {
    // Needs the stone from CreateStone, because the preview is a copy of its clean inner stone.
    // Made here, before the contour picker can swap meshes, the copy keeps showing the shape that
    // was ordered.
    CreateOrderPreview();
    ReportLoadLevel();

    _currentStep = Steps::Sharp;
    const int shown = GetStoneIndex();
    if (outerFigureName) {
        outerFigureName->text = FigureName(cutting::StonesConfigs::GetConfig(shown).outerFigureName);
        BaseModule::LocalizationManager::ApplyLocalizedFont(*outerFigureName);
    }

    SetActive(PolishShopBtn, false);
    SetLights(false);
    SetActive(stone, true);
    SetHeader("cut");

    CreateRing(shown);
    ShowAndHideObjects(sharpObjects);

    UserData& user = UserData::Instance();
    if (user.IsCutTutorialActive()) {
        SetActive(swipeToPlayHint, true);
        user.DisableCutTutorial();
    }

    SetActive(screenLineRenderer, true);
    if (cutProgressBar) cutProgressBar->SetValue(0);
    if (cutProgressText) cutProgressText->text = "0";
    SetActive(vibroButton, true);
    SetActive(bigRocksExplosion, false);
    _animateQuality = false;
    for (const auto& effect : CfxRingConnection) SetActive(effect, false);

    if (_cam) {
        _cam->transform().SetLocalEulerAngles(_cameraSharpRotation);
        _cam->transform().localPosition = _cameraSharpPosition;
    }
    SetActive(background, true);
    _rotatePolish = false;

    if (stone) {
        _stoneTransform = &stone->transform();
        _stoneTransform->localPosition = {0, initialStonePosY, 0};
    }

    // Cleared before collecting, so entering the step again does not list the same outlines twice.
    // SharpStone recolours them when the next button becomes usable.
    _polishButtonOutlines.clear();
    if (polishButton)
        if (engine::Transform* text = polishButton->transform().Find("Text"))
            for (auto* outline : text->gameObject().GetComponents<ui::Outline>()) _polishButtonOutlines.emplace_back(outline);

    // The finish effect is placed now but kept off. Only its x comes from the settings; height and
    // depth are fixed.
    if (FinishPolishPSTransform) {
        FinishPolishPSTransform->gameObject().SetActive(false);
        FinishPolishPSTransform->localPosition = {_sellStonePos.x, kFinishPolishY, kFinishPolishZ};
    }

    // The flag is read before it is written, so the first entry still counts as a first run.
    // Exactly one of the two hints is then chosen: the swipe hint on the first run, the form
    // tooltip on later ones.
    const bool firstRun = Storage::GetInt(kNotFirstRunKey, 0) == 0;
    Storage::SetInt(kNotFirstRunKey, 1);
    SetActive(swipeToPlayHint, firstRun);
    SetActive(chooseFormTooltip, !firstRun);
    ProgressbarController::UpdateProgress();
}

void GameController::CreateOrderPreview() {
    // Complex orders come with a later screen; every order here is single.
    const int shown = GetStoneIndex();
    // Each part of the preview is optional: without a holder, a clean stone or a ring template,
    // that copy is left out and the step goes on.
    if (StonePreviewHolder && _stoneReferenceInside)
        engine().Instantiate(*_stoneReferenceInside, StonePreviewHolder.get());
    if (RingPreviewHolder)
        if (auto ring = cutting::StonesConfigs::GetConfig(shown).ringPrefab) engine().Instantiate(*ring, RingPreviewHolder.get());
    SetActive(StonePreviewHolder, true);
    SetActive(RingPreviewHolder, true);
    SetActive(ComplexClientOrderPreview, false);
}

// ---- one cut ----

void GameController::OnLineDrawn(Vector3 anchorPoint, Vector3 normalDirection) {
    if (_rotatePolish) return;  // the polish step: the shell is gone
    SharpStone(anchorPoint, normalDirection);
}

void GameController::SharpStone(Vector3 anchorPoint, Vector3 normalDirection) {
    if (!stone || !stone->GetComponent<engine::MeshFilter>()) return;

    // The line was drawn in the camera's view; bring its plane back into the
    // world by undoing the camera's pitch, and lower it to the stone.
    const float pitch = _cam ? _cam->transform().eulerAngles().x : 0.0f;
    // The rotation is about the X axis, so a normal of (1, 0, 0) comes out unchanged, while one
    // with a y or z part is tilted back by the pitch.
    const Vector3 normal = engine::Quaternion::AngleAxis(-pitch, Vector3::right()) * normalDirection;
    Vector3 anchor = anchorPoint;
    // With the offset of -1.55, an anchor drawn at height 3.0 cuts at 1.45.
    anchor.y += PlaneOffsetY;

    // Everything below runs only for a cut that landed. A miss sends no report, gives no praise
    // and leaves progress, colliders and the contour picker as they were.
    if (!cutting::MeshCut::Cut(*stone, anchor, normal, true, false)) return;  // the line missed

    // Only the first landed cut reports the start of cutting; the flag keeps later cuts from
    // reporting it again.
    if (!_sharpStarted) {
        _sharpStarted = true;
        ReportCuttingStarted(UserData::Instance().GetLevel());
    }

    auto* filter = stone->GetComponent<engine::MeshFilter>();
    // The colliders still have the shape from before the cut. They are removed at once, not
    // deferred, so the old shape is gone before the collider for the new mesh is added.
    for (auto* old : stone->GetComponents<engine::MeshCollider>()) engine().DestroyImmediate(*old);
    stone->AddComponent<engine::MeshCollider>(filter->mesh, true);

    // A box of 3 by 4 by 0 measures 25. The value drops only when a cut shortens the box, so
    // trimming a corner inside the same extents leaves progress where it was.
    const float m = SizeMeasure(*filter->mesh);
    ShowGreatText(false);

    // Progress R / m: 1 once the stone is down to the reference size, more
    // below it (the money bar caps it; the slider clamps it).
    const float reference = cutting::StonesConfigs::GetReferenceCutVolume(GemIndexToCheck);
    // With a reference of 6, a measure of 8 gives 0.75 and a measure of 5 gives 1.2. A measure of
    // 0 counts as finished instead of dividing by zero.
    const float progress = m > 0 ? reference / m : 1.0f;
    if (cutProgressBar) cutProgressBar->SetValue(progress);
    MoneyProgress::UpdateBar(progress);

    // This tests the measure itself, not the progress value, so smaller is better and meeting the
    // threshold exactly is enough. Each further cut below it passes again and pulses the button
    // once more.
    if (m <= cutting::StonesConfigs::GetCutNextButtonVolume(GemIndexToCheck) && polishButton) {
        polishButton->gameObject().SetActive(true);
        if (auto* animator = polishButton->GetComponent<engine::Animator>()) animator->SetTrigger("Pulse");
        SetActive(grindButton, false);
        HoldCamera();
        for (const auto& outline : _polishButtonOutlines)
            if (outline) outline->effectColor = buttonActiveOutline;
    }

    if (ContourPickerWidget::Instance) ContourPickerWidget::Instance->Hide();
}

// ---- praise ----

void GameController::ShowGreatText(bool ignoreProbability) {
    engine::Random& random = engine::Random::Shared();
    // A draw of 2 skips the praise. A forced call never makes this draw, so it takes one number
    // fewer from the shared random source.
    if (!ignoreProbability && random.Range(0, 3) == 2) return;
    const int k = random.Range(0, 4);
    BaseModule::LocalizationManager::SetLocalizedText(greatText, "wow_text_" + std::to_string(k));
    SetActive(greatTextImage, true);
    if (greatTextAC) greatTextAC->SetTrigger("ShowText");
}

// ---- the falling piece ----

void GameController::CreateStoneCutPart(std::shared_ptr<engine::Mesh> mesh, std::vector<engine::MaterialPtr> materials,
                                        Vector3 position, Vector3 normal) {
    (void)normal;
    // The function is static, so it reaches the scene through Instance. With no live controller
    // the piece is dropped and the mesh passed in is released.
    GameController* self = Instance.get();
    if (!self) return;
    engine::Engine& e = self->engine();

    if (self->rockPartsPS) {
        // The burst follows the pointer, not the piece: a pointer at world height 4 puts it at
        // 2.5. Without a main camera it plays wherever it was last placed.
        if (engine::Camera* cam = engine::Camera::main(e)) {
            const Vector3 p = cam->ScreenToWorldPoint(e.input().mousePosition());
            self->rockPartsPS->transform().localPosition = {p.x, p.y - kRockBurstDrop, kRockBurstZ};
        }
        self->rockPartsPS->gameObject().SetActive(true);
        self->rockPartsPS->Play();
    }

    GameObject& piece = e.CreateObject("CutPart");
    piece.transform().SetPosition(position);
    piece.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterials = std::move(materials);
    piece.AddComponent<cutting::RockPartGravity>();
    // The delayed destroy keeps pieces from piling up, since only those cut within the last second
    // are still in the scene.
    e.Destroy(piece, kCutPartLifetime);
}

// ---- contour change ----

void GameController::OnContourChanged(int stoneId) {
    if (!IsStoneId(stoneId)) {
        engine::LogError("GameController: no contour " + std::to_string(stoneId));
        return;
    }
    const cutting::StonesConfigs::StoneConfig config = cutting::StonesConfigs::GetConfig(stoneId);
    // One mesh serves the visible shape, its collider, the clean stone and the cut-line collider,
    // so what the player sees and what stops a line change together. The rough shell is not
    // touched.
    const std::shared_ptr<engine::Mesh> mesh = cutting::StonesConfigs::GetBasicMesh(stoneId);

    if (stoneReference) {
        if (auto* filter = stoneReference->GetComponent<engine::MeshFilter>()) filter->mesh = mesh;
        if (auto* collider = stoneReference->GetComponent<engine::MeshCollider>()) collider->sharedMesh = mesh;
        engine::Transform& t = stoneReference->transform();
        t.localPosition.z = config.zPosition;
        t.localScale = {1, 1, 1};
        // The angles are set for every stone, not just the turned one, so moving from stone 3 to
        // another clears the 90 degrees left from before.
        t.SetLocalEulerAngles(stoneId == BuggedStoneId ? Vector3{90, 0, 0} : Vector3{});
    }
    if (_stoneReferenceInside)
        if (auto* filter = _stoneReferenceInside->GetComponent<engine::MeshFilter>()) filter->mesh = mesh;
    if (_cutCollider) {
        _cutCollider->sharedMesh = mesh;
        if (auto* filter = _cutCollider->GetComponent<engine::MeshFilter>()) filter->mesh = mesh;
        _cutCollider->transform().SetLocalEulerAngles({});
    }
    if (stoneContour) {
        stoneContour->sprite = config.contour;
        SetLocalY(stoneContour->transform(), config.contourY);
    }

    // Progress, the next-button threshold, the insert rotation and the final
    // view follow the new shape; CurGemIndex keeps the order's own stone.
    GemIndexToCheck = stoneId;

    // The old ring goes first, because CreateRing only adds one under ringSpawn and would
    // otherwise leave two there.
    if (ringSpawn) BaseModule::Extensions::ClearImmediate(*ringSpawn);
    CreateRing(stoneId);
}

// ---- the ring ----

void GameController::CreateRing(int stoneId) {
    // With no spawn point, a bad id or no ring template, the method returns without touching
    // _ring, so callers must allow for it being empty.
    if (!ringSpawn || !IsStoneId(stoneId)) return;
    auto ringPrefab = cutting::StonesConfigs::GetConfig(stoneId).ringPrefab;
    if (!ringPrefab) return;
    GameObject& ring = engine().Instantiate(*ringPrefab, ringSpawn.get());
    ring.transform().localScale = {1, 1, 1};
    // The ring is made ahead of time but stays hidden through the cut step.
    ring.SetActive(false);
    _ring = &ring;
}

engine::Renderer* GameController::GetRingRenderer() const {
    // The true argument includes inactive objects, which matters because CreateRing leaves the
    // ring switched off.
    return _ring ? _ring->GetComponentInChildren<engine::Renderer>(true) : nullptr;
}

std::vector<engine::MaterialPtr> GameController::GetStoneMaterials() const {
    // A missing shape or renderer gives an empty list, so callers must not index it unchecked.
    if (!stoneReference) return {};
    auto* renderer = stoneReference->GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->materials() : std::vector<engine::MaterialPtr>{};
}
