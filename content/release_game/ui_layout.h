// The game screen's interface: one screen-space canvas ("GameUI") with the
// top bar, the header, the step progress bar, the money bar, one group per
// step, the praise badge and the cut line, laid out for 720 x 1280 and
// scaled to the window.
#pragma once

#include <vector>

#include "content/release_game/ui_kit.h"
#include "cutting/contour_picker_widget.h"
#include "flow/final_screen_controller.h"
#include "flow/money_progress.h"
#include "flow/progressbar_controller.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace content::release_game {

struct GameUi {
    engine::GameObject* canvas = nullptr;
    ui::CanvasScaler* scaler = nullptr;
    ui::GraphicRaycaster* raycaster = nullptr;

    // Always shown.
    ui::Button *restartButton = nullptr, *vibroButton = nullptr, *failReplayButton = nullptr, *resetButton = nullptr;
    ui::Image* vibroImage = nullptr;
    ui::Text* headerText = nullptr;
    MoneyProgress* moneyBar = nullptr;
    ProgressbarController* stepBar = nullptr;
    engine::GameObject* greatTextImage = nullptr;
    ui::Text* greatText = nullptr;
    engine::Animator* greatTextAC = nullptr;
    ui::RectTransform* cutLine = nullptr;

    // Order step.
    engine::GameObject* orderUi = nullptr;
    ui::Text* orderNumber = nullptr;

    // Cut step.
    engine::GameObject* sharpUi = nullptr;
    ui::Text* outerFigureName = nullptr;
    ui::Slider* cutProgressBar = nullptr;
    ui::Text* cutProgressText = nullptr;
    ui::Button* polishButton = nullptr;
    engine::GameObject* grindButton = nullptr;
    engine::GameObject* chooseFormTooltip = nullptr;
    engine::GameObject* swipeToPlayHint = nullptr;
    ContourPickerWidget* contourPicker = nullptr;

    // Polish step.
    engine::GameObject* polishUi = nullptr;
    ui::Slider* polishProgress = nullptr;
    ui::Text* polishProgressText = nullptr;
    engine::GameObject* polishTutorial = nullptr;
    ui::Button* polishNextButton = nullptr;

    // Insert step.
    engine::GameObject* insertUi = nullptr;
    engine::GameObject* swipeToInsertHint = nullptr;
    ui::Button* doneButton = nullptr;

    // Sell step.
    engine::GameObject* sellUi = nullptr;
    ui::Slider *colorQuality = nullptr, *cutQuality = nullptr, *purityQuality = nullptr;
    ui::Text *moneyText = nullptr, *buttonMoneyValue = nullptr;
    ui::Button* takeCashButton = nullptr;

    // Final step.
    engine::GameObject* finalUi = nullptr;
    FinalScreenController* finalScreen = nullptr;
};

// Builds the canvas and everything on it.
GameUi BuildGameUi(engine::Engine& e, UiKit& kit);

}  // namespace content::release_game
