// PolishMachine: the polish step's controller. The player rubs the cut stone
// with the current polishing tool, which follows the finger; every stroke
// that lands on the stone (tagged "Player") erases a disc from the dirt mask
// that the stone's material blends over it ("_SplashTex"). The share of
// erased pixels is the polishing progress; once it is high enough the next
// button shows, and pressing it hands the purity quality to the game
// controller and ends the step.
//
// Sections of the implementation (polish_machine.cpp):
//   start of the step, tool model, per-frame stroke, erase and progress,
//   finish, analytics
//
// Lifetimes:
//   process   Instance (the first machine created; empty once it is destroyed)
//   screen    everything else: one machine per level, counters from zero
//   saved     the preference "polishTutorial" (1 once the player has rubbed)
#pragma once

#include <memory>
#include <vector>

#include "flow/complex_order_link.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/particles.h"
#include "platform/texture.h"
#include "platform/ui.h"
#include "polishing/dirt_mask.h"
#include "polishing/polish_machine_logic.h"

class PolishMachine : public engine::ComponentOf<PolishMachine> {
public:
    static constexpr const char* PolishTutorialKey = "polishTutorial";
    static constexpr float RayLength = 1000.0f;  // world units of the erase ray

    // ---- process-wide ----
    static inline engine::ProcessLocal<engine::Ref<PolishMachine>> Instance;

    // ---- scene settings ----
    std::shared_ptr<engine::Texture2D> maskTexture;  // starting state of the dirt layer
    engine::Ref<ui::Button> sellButton;              // the step's next button
    engine::Ref<ui::Slider> progressSlider;          // polishing progress, expected 0..1
    engine::Ref<ui::Text> progressText;
    engine::Ref<engine::GameObject> polishTutorial;  // the rubbing hint
    int eraserRadius = 5;                            // erase disc radius, mask pixels
    bool GetCurMachineFromEditor = false;            // use CurrentMachine instead of the player's tool
    int CurrentMachine = 0;
    engine::Ref<PolishMachineLogic> PolishMachinesConfig;  // tools catalogue
    int nextPercent = 70;                            // slider percent at which the next button shows
    engine::Ref<engine::GameObject> FinishPS;        // finishing particles
    engine::Ref<engine::ParticleSystem> GarbagePS;   // dust while rubbing
    float mouseOffsetX = 0.1f;                       // pointer world point -> tool model, world units
    float mouseOffsetY = -1.1f;
    float cleanOffsetX = 0.0f;                       // screen pixels added to the pointer before the erase ray
    float cleanOffsetY = 0.0f;
    float hintIdleSeconds = 4.0f;                    // seconds without rubbing before the hint shows again
    float dirtFadePerSecond = 2.5f;                  // dirt strength change per second, toward its target
    engine::Vector3 _defaultPosition{1.75f, 0.245f, -1.75f};  // rest pose, local
    engine::Vector3 _defaultRotation{0, 0, 0};               // rest pose, local Euler angles

    // ---- state other parts read ----
    engine::Ref<engine::GameObject> CurrentMachineGO;  // the model of the current tool
    int pixelsCleaned = 0;                           // counted erased pixels in this level

    template <class V>
    void Fields(V& v) {
        v("maskTexture", maskTexture);
        v("sellButton", sellButton);
        v("progressSlider", progressSlider);
        v("progressText", progressText);
        v("polishTutorial", polishTutorial);
        v("eraserRadius", eraserRadius);
        v("GetCurMachineFromEditor", GetCurMachineFromEditor);
        v("CurrentMachine", CurrentMachine);
        v("PolishMachinesConfig", PolishMachinesConfig);
        v("nextPercent", nextPercent);
        v("FinishPS", FinishPS);
        v("GarbagePS", GarbagePS);
        v("mouseOffsetX", mouseOffsetX);
        v("mouseOffsetY", mouseOffsetY);
        v("cleanOffsetX", cleanOffsetX);
        v("cleanOffsetY", cleanOffsetY);
        v("hintIdleSeconds", hintIdleSeconds);
        v("dirtFadePerSecond", dirtFadePerSecond);
        v("_defaultPosition", _defaultPosition);
        v("_defaultRotation", _defaultRotation);
        v("CurrentMachineGO", CurrentMachineGO);
    }

    // (Re)creates the model of the current tool (also called by the tools
    // picker after a tool change).
    void InitModel();
    // Erases a disc at texture coordinate `uv` of the stone, with the
    // progress, events and next button that go with it (step 7 of a stroke).
    void EraseAt(engine::Vector2 uv);
    // The next button's click: ends the step.
    void Finish();

    // ---- state read by tests ----
    float progressValue() const { return _progressValue; }
    bool polishStarted() const { return _polishStarted; }
    bool tutorialVisible() const { return _tutoriaVisible; }
    bool isHorizontalMachine() const { return _isHorizontalMachine; }
    const std::shared_ptr<engine::Texture2D>& alphaTexture() const { return _alphaTexture; }
    const engine::MaterialPtr& alphaMaterial() const { return _alphaMaterial; }
    // The strength the stone's dirt is drawn with now, and the one it eases to.
    float dirtStrength() const { return _dirtStrength; }
    float dirtStrengthTarget() const { return _dirtTarget; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartStep();
    void PrepareMask();
    // One frame of rubbing; true when it rubbed the stone.
    bool Stroke();
    void RestPose();
    // The rubbing hint again after hintIdleSeconds without a stroke.
    void ShowHintWhenIdle(bool rubbing);
    // The dirt's strength eased toward its target, written to the material.
    void EaseDirt();
    void SetDirtStrength(float value);
    // The pointer's world point on the machine's depth plane (z = _zValue).
    bool PointerWorldPoint(const engine::Camera& camera, engine::Vector3& point) const;
    // One counted dirty pixel: counter, slider, money bar, next button.
    void CountCleanedPixel();
    void ShowProgress(int percent);
    float ReferenceCleanPercent();
    void ReportPolishStarted();
    void ReportPolishFinished();
    // The complex order in progress, if any (flow/complex_order_link.h).
    bool IsComplexOrder() const { return IComplexOrder::InComplexOrder(); }

    bool _stepStarted = false;        // the start of the step has run (first enable)
    float _zValue = 0;                // world z of the machine when the step starts
    engine::MaterialPtr _alphaMaterial;                 // first material of the polished stone
    std::shared_ptr<engine::Texture2D> _alphaTexture;   // the live mask
    polishing::DirtMask _mask;        // erases _alphaTexture's pixels in place
    bool _tutoriaVisible = false;     // until the first stroke that hits the stone
    bool _isHorizontalMachine = false;
    bool _polishStarted = false;      // the first erased pixel of the level has happened
    float _progressValue = 0;         // the slider's value (kept without a slider)
    int _lastPercent = -1;            // percent last shown
    bool _finished = false;
    bool _referenceReported = false;  // a missing clean percent was logged
    float _idleSeconds = 0;           // seconds since the last stroke on the stone
    std::vector<bool> _coverage;      // mask pixels the stone's texture layout shows
    long long _coveredDirtLeft = 0;   // dirty pixels of the mask under _coverage, kept by each erase
    long long _coveredDirtAtStart = 0;  // dirty pixels among them before polishing
    float _dirtStrength = 1;          // what the material draws now
    float _dirtTarget = 1;            // what it eases to
};
