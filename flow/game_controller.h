// GameController: the one controller of the game screen "Release_Game". Each
// load of that screen plays exactly one order: the controller builds the stone,
// walks the order through its steps (CharacterOrder, Sharp, Polish, Melting,
// Insert, Sell, Final), switches the object groups, header, lights and camera
// for each step, reports the step events, and ends by loading "Release_Game"
// again, which makes a fresh controller for the next order.
//
// Sections of the implementation:
//   game_controller.cpp          creation, level start, transitions, entries,
//                                group switching, buttons, restart, per-frame
//                                and per-fixed-step work, pause reporting
//   game_controller_cut.cpp      the stone build, the cut step, the falling
//                                piece, contour changes, praise
//   game_controller_insert.cpp   insert (single and complex), swipe, sell
//                                step, quality sliders, take cash
//   game_controller_stats.cpp    every analytics report the controller sends
//
// Lifetimes:
//   process   Instance, CurGemIndex, GemIndexToCheck (survive screen loads;
//             engine::ProcessState::ResetAll restores their initial values)
//   screen    everything else: settings filled by the scene builder, the
//             scene references, and the state of this one order
//   saved     through UserData only (level, gem index, vibration, coins) and
//             the preference "not_first_run"
//
// Scene references are plain fields the scene builder fills. Anything the
// screen does not supply is skipped: an absent button is not bound, an
// absent hint is not shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cutting/cut_receiver.h"
#include "flow/game_screen.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "platform/ui.h"

namespace engine {
class MeshCollider;
}

class GameController : public engine::ComponentOf<GameController>, public cutting::ICutReceiver, public IGameScreen {
public:
    enum class Steps { CharacterOrder = 0, Sharp = 1, Polish = 2, Melting = 3, Insert = 4, Sell = 5, Final = 6 };

    // Stone id whose reference model is turned by 90 degrees about X when the
    // contour picker chooses it.
    static constexpr int BuggedStoneId = 3;
    // Added to the height of a cut line's anchor point before slicing.
    static constexpr float PlaneOffsetY = -1.55f;
    // Screen pixels a swipe must go down to set the stone into the ring.
    static constexpr float SwipeToInsertPixels = 25.0f;

    // ---- process-wide state ----
    // The live controller; a new one takes the slot only when it is empty.
    static inline engine::ProcessLocal<engine::Ref<GameController>> Instance;
    // Stone id of the current order; -1: take the saved gem index.
    static inline engine::ProcessLocal<int> CurGemIndex{-1};
    // Stone id that cut progress, insert rotation and the final view refer to
    // (follows a contour change in the contour picker).
    static inline engine::ProcessLocal<int> GemIndexToCheck{-1};

    // ---- settings (defaults bind where the screen does not override them) ----
    float idleSecondsLimit = 5.0f;        // seconds without a touch before the idle hint
    float polishRotationSpeed = 50.0f;    // degrees per second of the polish spin
    float initialStonePosY = 1.85f;       // local height of the stone in the cut step
    engine::Vector3 _sellStonePos{0, 6.4f, 0};  // x places the finish-polish effect
    engine::Vector3 _cameraSharpPosition{0, 3.85f, -10};
    engine::Vector3 _cameraSharpRotation{9.4f, 0, 0};  // local Euler angles, degrees
    engine::Vector3 _cameraPolishPosition{0, 4.05f, -10};
    engine::Vector3 _cameraPolishRotation{9.4f, 0, 0};
    float _qualityAnimSpeed = 0.01f;      // quality slider animation speed, per second since level start
    int _moneyMultiplier = 150;           // coins per full quality slider
    int _moneyIncreaseStep = 31;          // coins per tick of the money count-up
    engine::Color buttonActiveOutline{1, 1, 1, 1};  // polish button text outline once it is usable

    // ---- scene references: step object groups ----
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
    ObjectList orderObjects, sharpObjects, polishObjects, meltingObjects, insertStepObjects,
        decorationStepObjects, sellObjects, finalObjects;

    // ---- scene references: lights, header, background ----
    engine::Ref<engine::GameObject> directionalLightForCharacter;
    engine::Ref<engine::GameObject> directionalLightForOthers;
    engine::Ref<ui::Text> headerText;
    engine::Ref<engine::SpriteRenderer> background;
    std::shared_ptr<engine::Sprite> backgroundSecondSprite;

    // ---- scene references: buttons ----
    engine::Ref<ui::Button> polishButton, restartButton, FailReplayButton, takeCashButton, vibroButton,
        resetButton, doneButton, PolishShopBtn;
    engine::Ref<ui::Image> vibroImage;
    std::shared_ptr<engine::Sprite> vibroOnSprite, vibroOffSprite;
    engine::Ref<engine::GameObject> grindButton;

    // ---- scene references: screens ----
    engine::Ref<engine::GameObject> GameUI, GameCommonObjects, GameScreens, PolishShopScreen;

    // ---- scene references: hints and tutorials ----
    engine::Ref<engine::GameObject> swipeToPlayHint, polishTutorial, swipeToInsertHint, chooseFormTooltip,
        chooseToolTutor;

    // ---- scene references: effects ----
    engine::Ref<engine::Animator> sparksAnimator;  // state "Grinding_Anim"
    engine::Ref<engine::GameObject> sparksPS, GlowPS, ConfettiPS, insertGlowPS;
    engine::Ref<engine::ParticleSystem> bigRocksExplosion, rockPartsPS;
    ObjectList CfxRingConnection;  // the two ring-connection effects
    engine::Ref<engine::Transform> FinishPolishPSTransform;
    engine::Ref<engine::Animator> cameraAnimator;  // triggers "Hold" and "Shake"

    // ---- scene references: transforms ----
    engine::Ref<engine::Transform> characterContainer;
    engine::Ref<engine::Transform> stoneSpawn, stoneRotation, ringSpawn;
    engine::Ref<engine::Animator> stoneContainerAnimator;  // triggers "Connect", "Rotate"

    // ---- scene references: cut step ----
    engine::Ref<engine::SpriteRenderer> stoneContour;
    engine::Ref<ui::Text> outerFigureName;
    engine::Ref<ui::Slider> cutProgressBar;
    engine::Ref<ui::Text> cutProgressText;
    engine::Ref<engine::GameObject> screenLineRenderer;  // the cut-line input object
    engine::Ref<ui::Text> greatText;
    engine::Ref<engine::GameObject> greatTextImage;
    engine::Ref<engine::Animator> greatTextAC;  // trigger "ShowText"

    // ---- scene references: order previews ----
    engine::Ref<engine::Transform> StonePreviewHolder, RingPreviewHolder, ComplexOrderContainer;
    engine::Ref<engine::GameObject> ComplexClientOrderPreview;

    // ---- scene references: insert and sell ----
    engine::Ref<engine::GameObject> orderContainer;
    engine::Ref<ui::Slider> colorQualitySlider, cutQualitySlider, purityQualitySlider;
    engine::Ref<ui::Text> moneyText, buttonMoneyValue;

    // The settings and scene references above; the order state below is the
    // controller's own.
    template <class V>
    void Fields(V& v) {
        v("idleSecondsLimit", idleSecondsLimit);
        v("polishRotationSpeed", polishRotationSpeed);
        v("initialStonePosY", initialStonePosY);
        v("_sellStonePos", _sellStonePos);
        v("_cameraSharpPosition", _cameraSharpPosition);
        v("_cameraSharpRotation", _cameraSharpRotation);
        v("_cameraPolishPosition", _cameraPolishPosition);
        v("_cameraPolishRotation", _cameraPolishRotation);
        v("_qualityAnimSpeed", _qualityAnimSpeed);
        v("_moneyMultiplier", _moneyMultiplier);
        v("_moneyIncreaseStep", _moneyIncreaseStep);
        v("buttonActiveOutline", buttonActiveOutline);
        v("orderObjects", orderObjects);
        v("sharpObjects", sharpObjects);
        v("polishObjects", polishObjects);
        v("meltingObjects", meltingObjects);
        v("insertStepObjects", insertStepObjects);
        v("decorationStepObjects", decorationStepObjects);
        v("sellObjects", sellObjects);
        v("finalObjects", finalObjects);
        v("directionalLightForCharacter", directionalLightForCharacter);
        v("directionalLightForOthers", directionalLightForOthers);
        v("headerText", headerText);
        v("background", background);
        v("backgroundSecondSprite", backgroundSecondSprite);
        v("polishButton", polishButton);
        v("restartButton", restartButton);
        v("FailReplayButton", FailReplayButton);
        v("takeCashButton", takeCashButton);
        v("vibroButton", vibroButton);
        v("resetButton", resetButton);
        v("doneButton", doneButton);
        v("PolishShopBtn", PolishShopBtn);
        v("vibroImage", vibroImage);
        v("vibroOnSprite", vibroOnSprite);
        v("vibroOffSprite", vibroOffSprite);
        v("grindButton", grindButton);
        v("GameUI", GameUI);
        v("GameCommonObjects", GameCommonObjects);
        v("GameScreens", GameScreens);
        v("PolishShopScreen", PolishShopScreen);
        v("swipeToPlayHint", swipeToPlayHint);
        v("polishTutorial", polishTutorial);
        v("swipeToInsertHint", swipeToInsertHint);
        v("chooseFormTooltip", chooseFormTooltip);
        v("chooseToolTutor", chooseToolTutor);
        v("sparksAnimator", sparksAnimator);
        v("sparksPS", sparksPS);
        v("GlowPS", GlowPS);
        v("ConfettiPS", ConfettiPS);
        v("insertGlowPS", insertGlowPS);
        v("bigRocksExplosion", bigRocksExplosion);
        v("rockPartsPS", rockPartsPS);
        v("CfxRingConnection", CfxRingConnection);
        v("FinishPolishPSTransform", FinishPolishPSTransform);
        v("cameraAnimator", cameraAnimator);
        v("characterContainer", characterContainer);
        v("stoneSpawn", stoneSpawn);
        v("stoneRotation", stoneRotation);
        v("ringSpawn", ringSpawn);
        v("stoneContainerAnimator", stoneContainerAnimator);
        v("stoneContour", stoneContour);
        v("outerFigureName", outerFigureName);
        v("cutProgressBar", cutProgressBar);
        v("cutProgressText", cutProgressText);
        v("screenLineRenderer", screenLineRenderer);
        v("greatText", greatText);
        v("greatTextImage", greatTextImage);
        v("greatTextAC", greatTextAC);
        v("StonePreviewHolder", StonePreviewHolder);
        v("RingPreviewHolder", RingPreviewHolder);
        v("ComplexOrderContainer", ComplexOrderContainer);
        v("ComplexClientOrderPreview", ComplexClientOrderPreview);
        v("orderContainer", orderContainer);
        v("colorQualitySlider", colorQualitySlider);
        v("cutQualitySlider", cutQualitySlider);
        v("purityQualitySlider", purityQualitySlider);
        v("moneyText", moneyText);
        v("buttonMoneyValue", buttonMoneyValue);
    }

    // ---- state of this order that other controllers read ----
    // The rough shell that is sliced (tagged "DirtyStone") and the ordered
    // shape under it; read by the cut-line input and the grinder contacts.
    engine::Ref<engine::GameObject> stone;
    engine::Ref<engine::GameObject> stoneReference;
    engine::Ref<engine::GameObject> _stoneReferenceInside;  // the clean stone
    engine::Ref<engine::MeshCollider> _cutCollider;         // shape cut lines must not cross
    engine::Ref<engine::Transform> _stoneTransform;
    engine::Ref<engine::GameObject> _ring;
    engine::Ref<engine::GameObject> _character, _table;     // set by the order screen
    bool shopOpened = false;  // the polishing-machine shop covers the game screen

    // ---- operations other controllers call (main thread, through Instance) ----
    void InitSharpStep();          // order screen, first press
    void InvokeInsertStep() override;  // melting finished
    // Polishing finished on a complex order; run as a routine by the caller.
    engine::Routine InitComplexInsertStep() override;
    void InvokeMeltingStep() override;  // polishing finished (single order)
    void InvokeSellStep();
    void InitFinalStep();          // done button, complex order done
    // The cut-line input and the grinder contacts reach these through
    // cutting::ICutReceiver, the contour picker and the polishing machine
    // through IGameScreen; the controller registers itself with both.
    void OnLineDrawn(engine::Vector3 anchorPoint, engine::Vector3 normalDirection) override;
    void OnReferenceCollision() override;  // grinder touched the ordered shape: camera "Shake"
    engine::GameObject* GetStone() const override { return stone.get(); }
    engine::GameObject* GetStoneReference() const override { return stoneReference.get(); }
    void OnContourChanged(int stoneId) override;  // contour picker
    void OnPolishToolChanged(int idx) override;  // tools picker
    void ShowGreatText(bool ignoreProbability) override;
    void SetPurityQuality(float value) override;  // polishing finished, progress 0..1
    void OnStoneAndRingConnected();      // stone container animation event
    // The falling cut-off piece (mesh slicer), made on Instance.
    static void CreateStoneCutPart(std::shared_ptr<engine::Mesh> mesh, std::vector<engine::MaterialPtr> materials,
                                   engine::Vector3 position, engine::Vector3 normal);
    engine::Renderer* GetRingRenderer() const override;
    // The material list of stoneReference's renderer (its own copies).
    std::vector<engine::MaterialPtr> GetStoneMaterials() const override;
    int GetGemIndexToCheck() const override { return GemIndexToCheck; }
    engine::GameObject* GetStoneReferenceClean() const { return _stoneReferenceInside.get(); }
    int GetCurrentStep() const { return static_cast<int>(_currentStep); }
    Steps currentStep() const { return _currentStep; }
    float GetMoneyMultiplier() const { return static_cast<float>(_moneyMultiplier); }
    void SetCharacter(engine::GameObject* characterLink) { _character = characterLink; }
    void SetTable(engine::GameObject* tableLink) { _table = tableLink; }
    engine::GameObject* GetCharacter() const { return _character.get(); }
    engine::GameObject* GetTable() const { return _table.get(); }

    // ---- level and stone choice ----
    // The saved level; 0 or less is repaired to 1 and saved.
    static int GetCurrentLevel();
    // CurGemIndex, else the saved gem index; past the last-but-one catalogue
    // id it wraps to 0.
    static int GetStoneIndex();
    // Saves level 1 and gem index 0 (nothing else; no reload).
    static void ResetGameProgress();

    // ---- the controller's own steps (also reachable for tests) ----
    void CreateStone();
    void SharpStone(engine::Vector3 anchorPoint, engine::Vector3 normalDirection);
    void InitCharacterOrderStep();
    void InitPolishStep();
    void InitMeltingStep();
    void InitInsertStep();
    void InitSellStep();
    void ShowAndHideObjects(const ObjectList& group);
    void HoldCamera();
    void Restart();
    void OnPolishButtonClick();
    void OnFailReplayButtonClick();
    void OnTakeCashButtonClick();
    void OnVibroButtonClick();
    void OnDoneButtonClick();
    void OnShopButtonClick();
    void OnShopClosed();   // the polishing-machine shop closed
    void OnSwipeToInsert();

    // ---- state read by tests and the step progress bar ----
    bool vibroEnabled() const { return _vibroEnabled; }
    bool checkIdle() const { return _checkIdle; }
    bool checkSwipeToInsert() const { return _checkSwipeToInsert; }
    bool animateQuality() const { return _animateQuality; }
    bool rotatePolish() const { return _rotatePolish; }
    bool sharpStarted() const { return _sharpStarted; }
    float afkTime() const { return _afkTime; }
    int moneyToAdd() const { return _moneyToAdd; }
    bool cashTaken() const { return _cashTaken; }

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Level start, in the documented order.
    void StartLevel();
    // Pays an order whose final screen was left without continue.
    void CreditPendingPayout();
    void BindButtons();
    void ShowVibroSprite();
    void SetHeader(const std::string& key);
    void SetOrderHeader(bool withSpace);
    void SetLights(bool forCharacter);
    void RemoveReferenceRenderer();
    void CreateOrderPreview();
    void CreateRing(int stoneId);
    void ResetStone();
    void CheckIdle(float stepSeconds);
    void GrinderFeedback();
    void AnimateQuality();
    void CheckSwipeToInsert();
    engine::Routine CountMoney();
    engine::Routine ReloadAfter(float seconds);
    void ScheduleEntry(float seconds, void (GameController::*entry)());
    void ReloadGame();

    // Analytics (game_controller_stats.cpp).
    void ReportLevelStart();
    void ReportLoadLevel();
    void ReportPolishStart();
    void ReportRestart();
    void ReportAppStateChange();
    void ReportCuttingStarted(int level);
    void ReportCuttingFinished(int level);
    void ReportInsertStarted();
    void ReportInsertSwiped(int level);
    void ReportInsertFinished();
    void ReportInsertDone(int level);
    void ReportSellStart();
    void ReportCashTaken(int level);
    void ReportFailReplay();

    // Complex orders and the keys manager come with later screens; these
    // answer for an absent controller.
    bool IsComplexOrder() const;
    int ComplexCurrentGemId() const;
    bool IsMainPrizeAvailable() const;

    // ---- state of this order ----
    Steps _currentStep = Steps::Sharp;  // the level start sets CharacterOrder
    float _startTime = 0;               // engine time of the level start, seconds
    bool _vibroEnabled = false;
    bool _checkIdle = true;             // until the stone is swiped into the ring
    float _afkTime = 0;                 // seconds without a touch
    bool _rotatePolish = false;
    bool _checkSwipeToInsert = false;
    engine::Vector3 _swipeStart, _swipeEnd;  // screen pixels
    bool _animateQuality = false;
    bool _sharpStarted = false;
    float _cutQualityValue = 0;         // no step sets it: the cut slider stays at 0
    float _puriityQualityValue = 0;
    int _moneyToAdd = 0;
    bool _cashTaken = false;            // the take-cash button credits once per sell step
    engine::Ref<engine::Camera> _cam;
    std::vector<engine::Ref<ui::Outline>> _polishButtonOutlines;  // of the polish button's "Text"
    int _shopClosedSubscription = 0;  // ShopTabsController::OnShopClosed, while enabled

};
