#include "polishing/polish_machine.h"

#include <cmath>
#include <string>

#include "analytics/statistic.h"
#include "analytics/statistic_jewelry.h"
#include "cutting/stones_configs.h"
#include "flow/custom_tags.h"
#include "flow/game_screen.h"
#include "flow/game_utils.h"
#include "flow/money_progress.h"
#include "flow/sound_effects.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "player/storage.h"
#include "player/user_data.h"
#include "polishing/dirt_strength.h"
#include "polishing/key_hit_listener.h"
#include "polishing/polish_progress.h"
#include "polishing/tools_picker_widget.h"

namespace {

// The stone the game screen measures against; -1 while there is no screen.
int GemIndexToCheck() {
    const IGameScreen* screen = IGameScreen::Instance();
    return screen ? screen->GetGemIndexToCheck() : -1;
}

}  // namespace

// ---- lifecycle ----

void PolishMachine::Awake() {
    if (!Instance) Instance = this;
}

void PolishMachine::OnDisable() { SoundEffects::SetLoop(SfxLoop::Rub, false); }

void PolishMachine::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void PolishMachine::OnEnable() {
    if (_stepStarted) return;
    _stepStarted = true;
    StartStep();
}

// ---- start of the step ----

void PolishMachine::StartStep() {
    _zValue = transform().position().z;
    pixelsCleaned = 0;
    _progressValue = 0;
    _lastPercent = -1;
    if (progressSlider) progressSlider->SetValue(0);
    if (progressText) progressText->text = "0";
    _tutoriaVisible = true;
    // The hint shows until the first stroke on the stone (the press that
    // led here may have hidden it in an earlier step).
    if (polishTutorial) polishTutorial->SetActive(true);
    _idleSeconds = 0;
    if (sellButton) {
        sellButton->gameObject().SetActive(false);
        sellButton->onClick.Subscribe([self = engine::Ref<PolishMachine>(this)] {
            if (self) self->Finish();
        });
    }
    InitModel();
    PrepareMask();
    RestPose();
}

void PolishMachine::PrepareMask() {
    if (!maskTexture || maskTexture->width() <= 0 || maskTexture->height() <= 0) {
        engine::LogError("PolishMachine: no dirt mask texture; nothing can be polished");
        return;
    }
    std::vector<engine::MaterialPtr> materials;
    if (IGameScreen* screen = IGameScreen::Instance()) materials = screen->GetStoneMaterials();
    if (materials.empty() || !materials.front()) {
        engine::LogError("PolishMachine: the polished stone has no material to show the dirt on");
    } else {
        _alphaMaterial = materials.front();
    }
    _alphaTexture = std::make_shared<engine::Texture2D>(maskTexture->width(), maskTexture->height(),
                                                        engine::Color32{0, 0, 0, 0}, "PolishMask");
    _alphaTexture->filterMode = engine::FilterMode::Bilinear;
    _alphaTexture->wrapMode = engine::WrapMode::Clamp;
    _alphaTexture->SetPixels32(maskTexture->GetPixels32());
    _mask = polishing::DirtMask(_alphaTexture);
    // The dirt the player can see: where the stone's texture layout puts it.
    const IGameScreen* screen = IGameScreen::Instance();
    const std::shared_ptr<engine::Mesh> mesh = screen ? screen->GetPolishedMesh() : nullptr;
    _coverage = polishing::UvCoverage(mesh.get(), maskTexture->width(), maskTexture->height());
    _coveredDirtAtStart = polishing::CountDirtyIn(maskTexture->GetPixels32(), _coverage);
    _coveredDirtLeft = polishing::CountDirtyIn(_alphaTexture->GetPixels32(), _coverage);
    _dirtTarget = 1;
    SetDirtStrength(1);
    // Until the first stroke the stone shows the untouched mask.
    if (_alphaMaterial) _alphaMaterial->SetTexture(engine::MaterialProperty::SplashTex, maskTexture);
}

void PolishMachine::RestPose() {
    transform().localPosition = _defaultPosition;
    transform().SetLocalEulerAngles(_defaultRotation);
}

// ---- tool model ----

void PolishMachine::InitModel() {
    if (CurrentMachineGO) engine().Destroy(*CurrentMachineGO);
    CurrentMachineGO = nullptr;
    if (!PolishMachinesConfig) {
        engine::LogError("PolishMachine: no tools catalogue; the tool model is not shown");
        return;
    }
    const int id = GetCurMachineFromEditor ? CurrentMachine : PolishMachineLogic::GetUserCurPolishMachineId();
    const PolishMachineStruct& record = PolishMachinesConfig->GetMachineConfigById(id);
    _isHorizontalMachine = record.IsHorizontal;
    if (!record.MachinePrefab) {
        engine::LogError("PolishMachine: tool " + std::to_string(id) + " has no model");
        return;
    }
    engine::GameObject& model = engine().Instantiate(*record.MachinePrefab, &transform());
    model.transform().localPosition = record.Position;
    model.transform().SetRotation(engine::Quaternion::identity());
    CurrentMachineGO = &model;
}

// ---- every frame ----

void PolishMachine::Update() {
    EaseDirt();
    const engine::Input& input = engine().input();
    const bool rubbing = input.GetMouseButton(0) && !GameUtils::IgnoreWorldInteractions(engine());
    ShowHintWhenIdle(rubbing);
    if (rubbing) {
        SoundEffects::SetLoop(SfxLoop::Rub, Stroke());
        return;
    }
    SoundEffects::SetLoop(SfxLoop::Rub, false);
    if (GarbagePS) GarbagePS->Stop();
    RestPose();
}

void PolishMachine::ShowHintWhenIdle(bool rubbing) {
    if (rubbing || _finished || _progressValue >= 1.0f) {
        _idleSeconds = 0;
        return;
    }
    _idleSeconds += engine().deltaTime();
    if (_idleSeconds > hintIdleSeconds && polishTutorial && !polishTutorial->activeSelf()) polishTutorial->SetActive(true);
}

void PolishMachine::EaseDirt() {
    if (_dirtStrength != _dirtTarget)
        SetDirtStrength(polishing::StepToward(_dirtStrength, _dirtTarget, dirtFadePerSecond, engine().deltaTime()));
}

void PolishMachine::SetDirtStrength(float value) {
    _dirtStrength = value;
    if (_alphaMaterial) _alphaMaterial->SetFloat(engine::MaterialProperty::DirtStrength, value);
}

bool PolishMachine::PointerWorldPoint(const engine::Camera& camera, engine::Vector3& point) const {
    const engine::Ray ray = camera.ScreenPointToRay(engine().input().mousePosition());
    if (std::fabs(ray.direction.z) > 1e-6f) {
        const float t = (_zValue - ray.origin.z) / ray.direction.z;
        point = ray.origin + ray.direction * t;
        return true;
    }
    // A view along the plane: take the point at the plane's distance.
    engine::Vector3 screen = engine().input().mousePosition();
    screen.z = _zValue - camera.transform().position().z;
    point = camera.ScreenToWorldPoint(screen);
    return true;
}

bool PolishMachine::Stroke() {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return false;

    // The tool follows the finger at the machine's depth.
    engine::Vector3 world;
    if (PointerWorldPoint(*camera, world))
        transform().localPosition = {world.x + mouseOffsetX, world.y + mouseOffsetY, _zValue};

    engine::Vector3 screen = engine().input().mousePosition();
    screen.x += cleanOffsetX;
    screen.y += cleanOffsetY;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(engine(), camera->ScreenPointToRay(screen), hit, RayLength)) return false;
    engine::GameObject* target = hit.gameObject();
    if (!target) return false;

    if (target->CompareTag(CustomTags::Key))
        if (auto* key = target->GetComponentInParent<KeyHitListener>(true)) key->OnPlayerHittedKey();
    if (!target->CompareTag(CustomTags::Player)) return false;

    GameUtils::Vibrate();
    const engine::Vector3 workingAxis = _isHorizontalMachine ? engine::Vector3{0, 0, -1} : engine::Vector3{0, -1, 0};
    transform().localRotation = engine::Quaternion::FromToRotation(workingAxis, hit.normal);

    EraseAt(hit.textureCoord);

    if (GarbagePS && !GarbagePS->isPlaying()) GarbagePS->Play();
    if (polishTutorial) polishTutorial->SetActive(false);
    _idleSeconds = 0;
    if (_tutoriaVisible) {
        _tutoriaVisible = false;
        Storage::SetInt(PolishTutorialKey, 1);
    }
    return true;
}

// ---- erase and progress ----

void PolishMachine::EraseAt(engine::Vector2 uv) {
    // The first pixel of the disc starts the polishing, clean or not.
    if (eraserRadius >= 0 && !_polishStarted) {
        _polishStarted = true;
        ReportPolishStarted();
    }
    if (!_alphaTexture) return;

    const polishing::MaskPixel centre = polishing::TexturePixel(uv, _mask.width(), _mask.height());
    long long coveredErased = 0;
    const int dirty = _mask.EraseDisc(centre.x, centre.y, eraserRadius, _coverage, coveredErased);
    _coveredDirtLeft -= coveredErased;
    if (dirty > 0 && GemIndexToCheck() >= 0) {
        if (ToolsPickerWidget::Instance) ToolsPickerWidget::Instance->Hide();
        for (int i = 0; i < dirty; ++i) CountCleanedPixel();
    }
    if (dirty > 0 && _coveredDirtAtStart > 0) {
        const float left = static_cast<float>(_coveredDirtLeft) /
                           static_cast<float>(_coveredDirtAtStart);
        _dirtTarget = polishing::DirtStrength(_progressValue, left);
    }

    _alphaTexture->Apply();
    if (_alphaMaterial && _alphaMaterial->GetTexture(engine::MaterialProperty::SplashTex) != _alphaTexture)
        _alphaMaterial->SetTexture(engine::MaterialProperty::SplashTex, _alphaTexture);
}

void PolishMachine::CountCleanedPixel() {
    ++pixelsCleaned;
    const int percent = polishing::CleanPercent(pixelsCleaned, _mask.pixelCount());
    // The slider, the money bar and the next button only change when the
    // percent does; repeating them for the same percent would change nothing.
    if (percent != _lastPercent) ShowProgress(percent);
}

void PolishMachine::ShowProgress(int percent) {
    _lastPercent = percent;
    const float raw = polishing::ProgressValue(percent, ReferenceCleanPercent());
    if (progressSlider) {
        progressSlider->SetValue(raw);
        _progressValue = progressSlider->value();
    } else {
        _progressValue = engine::Clamp01(raw);
    }
    MoneyProgress::UpdateBar(_progressValue);
    if (sellButton && polishing::ReachesNext(_progressValue, nextPercent) && !sellButton->gameObject().activeSelf())
        sellButton->gameObject().SetActive(true);
}

float PolishMachine::ReferenceCleanPercent() {
    const float reference = cutting::StonesConfigs::GetPolishCleanPercent(GemIndexToCheck());
    if (reference > 0) return reference;
    // A stone without a usable reference would divide by zero; the whole
    // mask then counts as fully polished.
    if (_referenceReported) return 100.0f;
    _referenceReported = true;
    engine::LogError("PolishMachine: stone " + std::to_string(GemIndexToCheck()) +
                     " has no clean percent above 0; 100 is used");
    return 100.0f;
}

// ---- finish ----

void PolishMachine::Finish() {
    if (_finished) return;
    _finished = true;
    if (sellButton) sellButton->SetInteractable(false);
    // A full bar ends clean even when the next button beats the fade.
    if (_dirtTarget <= 0) SetDirtStrength(0);
    ReportPolishFinished();
    if (FinishPS) FinishPS->SetActive(true);
    IGameScreen* controller = IGameScreen::Instance();
    if (!controller) {
        engine::LogError("PolishMachine: no game controller to hand the polished stone to");
        return;
    }
    controller->ShowGreatText(true);
    controller->SetPurityQuality(_progressValue);
    if (IsComplexOrder()) StartCoroutine(controller->InitComplexInsertStep());
    else controller->InvokeMeltingStep();
}

// ---- analytics ----

void PolishMachine::ReportPolishStarted() {
    Statistics::Statistic::SendEvent(StatisticJewelry::GroupPolish, StatisticJewelry::PolishStarted);
    StatisticJewelry::MainEvent(StatisticJewelry::MainPolishStart, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressPolishStart, UserData::Instance().GetLevel());
}

void PolishMachine::ReportPolishFinished() {
    Statistics::Statistic::SendEvent(StatisticJewelry::GroupPolish, StatisticJewelry::PolishFinished);
    StatisticJewelry::MainEvent(StatisticJewelry::MainPolishFinish, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressPolishFinish,
                                              UserData::Instance().GetLevel());
}
