// A polish step on a bare screen: a main camera looking at a stone tagged
// "Player" (a 2 x 2 quad facing the camera, its texture coordinates spanning
// 0..1), the stone catalogue with the stone's clean percent, a game
// controller that holds the stone (disabled, so no level starts), the money
// bar, the tools catalogue, the tools picker and a polishing machine that is
// built inactive and started by Begin(). Every test is a new process on a new
// install, with the analytics SDKs recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/statistic.h"
#include "cutting/stones_configs.h"
#include "flow/custom_tags.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "platform/platform.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/fakes/recording_analytics.h"
#include "platform/material.h"
#include "platform/memory_prefs.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "polishing/polish_machine.h"
#include "polishing/polish_machine_logic.h"
#include "polishing/tools_picker_widget.h"

namespace polish_test {

// A mask of `w` x `h` pixels, every pixel `fill`.
inline std::shared_ptr<engine::Texture2D> Mask(int w, int h, engine::Color32 fill = {90, 80, 70, 255}) {
    return std::make_shared<engine::Texture2D>(w, h, fill, "Dirt");
}

// A quad from (-1, -1) to (1, 1) in the xy plane, facing -z (the camera),
// with u along x and v along y.
inline std::shared_ptr<engine::Mesh> QuadMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
}

struct StepOptions {
    int maskWidth = 10, maskHeight = 10;
    float referenceCleanPercent = 80;
    int nextPercent = 70;
    int eraserRadius = 0;
    int gemIndex = 0;  // GameController::GemIndexToCheck
};

class PolishStep : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
        engine::Logger::ClearRecords();
        engine::Random::Shared().Seed(engine::Random::kDefaultSeed);
        recorder = std::make_unique<engine::RecordingAnalytics>();
        e = std::make_unique<engine::Engine>();
        e->screen().width = 720;
        e->screen().height = 1280;
    }
    void TearDown() override {
        e.reset();
        engine::ProcessState::ResetAll();
        recorder.reset();
        engine::Platform::Current().prefs = nullptr;
    }

    // Builds the screen; the machine's object stays inactive until Begin().
    void Build(StepOptions options = {}) {
        opts = options;
        auto scope = e->BeginBuild();

        auto& hub = e->CreateObject("Statistic").AddComponent<Statistics::Statistic>();
        hub.zorTracker = false;
        hub.appMetrica = true;
        hub.facebook = false;

        auto& cam = e->CreateObject("Main Camera");
        cam.tag = engine::Camera::MainCameraTag;
        cam.transform().localPosition = {0, 0, -10};
        cam.AddComponent<engine::Camera>();

        auto& catalogue = e->CreateObject("StonesConfigs").AddComponent<cutting::StonesConfigs>();
        catalogue.stonesConfig.resize(3);
        for (auto& record : catalogue.stonesConfig) record.referenceCleanPercent = options.referenceCleanPercent;

        auto& stoneObject = e->CreateObject("Stone");
        stoneObject.tag = CustomTags::Player;
        auto mesh = QuadMesh();
        stoneObject.AddComponent<engine::MeshFilter>(mesh);
        stoneObject.AddComponent<engine::MeshRenderer>(
            engine::MakeDirtyGemMaterial("StoneDirt", engine::Color::white(), nullptr));
        stoneObject.AddComponent<engine::MeshCollider>(mesh);
        stone = &stoneObject;

        auto& gameObject = e->CreateObject("GameController");
        controller = &gameObject.AddComponent<GameController>();
        controller->SetEnabled(false);  // Awake only: no level start
        controller->stoneReference = &stoneObject;

        auto& bar = e->CreateObject("MoneyBar").AddComponent<MoneyProgress>();
        money = &bar;

        auto& tools = e->CreateObject("PolishMachineLogic").AddComponent<PolishMachineLogic>();
        for (int id = 0; id < 4; ++id) {
            auto& model = e->CreateTemplate("Tool" + std::to_string(id));
            PolishMachineStruct record;
            record.Id = id;
            record.MachinePrefab = &model;
            record.Position = {0, 0.5f * id, 0};
            record.IsHorizontal = id % 2 == 1;
            tools.PolishMachinesList.push_back(record);
        }
        logic = &tools;

        auto& picker = e->CreateObject("ToolsPicker").AddComponent<ToolsPickerWidget>();
        toolsPicker = &picker;

        auto& next = e->CreateObject("NextButton");
        sellButton = &next.AddComponent<ui::Button>();
        auto& sliderObject = e->CreateObject("Progress");
        slider = &sliderObject.AddComponent<ui::Slider>();
        auto& textObject = e->CreateObject("ProgressText");
        progressText = &textObject.AddComponent<ui::Text>();
        progressText->text = "scene";
        tutorial = &e->CreateObject("PolishTutorial");
        finishPS = &e->CreateObject("FinishPS");
        finishPS->SetActive(false);

        auto& machineObject = e->CreateObject("PolishMachine");
        machineObject.SetActive(false);
        machineObject.transform().localPosition = {0, 0, -2};
        machine = &machineObject.AddComponent<PolishMachine>();
        machine->maskTexture = Mask(options.maskWidth, options.maskHeight);
        machine->sellButton = sellButton;
        machine->progressSlider = slider;
        machine->progressText = progressText;
        machine->polishTutorial = tutorial;
        machine->eraserRadius = options.eraserRadius;
        machine->PolishMachinesConfig = logic;
        machine->nextPercent = options.nextPercent;
        machine->FinishPS = finishPS;
        GameController::GemIndexToCheck = options.gemIndex;
    }

    // The polish step starts: the machine's object is shown, one frame runs.
    void Begin() {
        machine->gameObject().SetActive(true);
        Frame();
        recorder->Clear();
    }

    void Frame() { e->Step(1.0f / 60.0f); }

    // Erases pixel (x, y) alone (radius 0) through the machine.
    void ErasePixel(int x, int y) {
        machine->EraseAt({(x + 0.5f) / opts.maskWidth, (y + 0.5f) / opts.maskHeight});
    }

    // Summaries of the AppMetrica calls that mention `text`.
    int Reports(const std::string& text) const {
        int n = 0;
        for (const auto& line : recorder->Summaries())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    bool NextShown() const { return sellButton->gameObject().activeSelf(); }

    std::unique_ptr<engine::RecordingAnalytics> recorder;
    std::unique_ptr<engine::Engine> e;
    StepOptions opts;
    engine::GameObject* stone = nullptr;
    GameController* controller = nullptr;
    MoneyProgress* money = nullptr;
    PolishMachineLogic* logic = nullptr;
    ToolsPickerWidget* toolsPicker = nullptr;
    ui::Button* sellButton = nullptr;
    ui::Slider* slider = nullptr;
    ui::Text* progressText = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* finishPS = nullptr;
    PolishMachine* machine = nullptr;
};

}  // namespace polish_test
