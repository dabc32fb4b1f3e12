// The game's layout in any window: the autoplay bot plays one order in a
// portrait phone, a tall phone, a landscape and a square window, and through
// every step the laid-out rectangles of its key elements (the stone, the
// client's bubble and the ring in it, the order card, hints, bars, buttons,
// the praise badge) stay inside the window and do not overlap each other;
// the ordered ring stays in its bubble and card, the result buttons in their
// card.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "content/release_game/release_game.h"
#include "content/screens.h"
#include "flow/game_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render_component.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "tests/support/game_harness.h"

namespace app {
namespace {

using engine::Rect;
using Steps = GameController::Steps;

// UI elements, by path, that each step shows.
const std::vector<std::string> kCommon = {"GameUI/Header", "GameUI/StepProgress", "GameUI/TopBar/RestartButton",
                                          "GameUI/TopBar/VibroButton", "GameUI/TopBar/Coins"};
const std::map<Steps, std::vector<std::string>> kStepElements = {
    {Steps::CharacterOrder, {"GameUI/OrderUI/TapPanel"}},
    {Steps::Sharp,
     {"GameUI/SharpUI/OuterFigureName", "GameUI/SharpUI/CutProgressBar", "GameUI/SharpUI/CutProgressText",
      "GameUI/SharpUI/GrindButton", "GameUI/SharpUI/ContourPicker", "GameUI/SharpUI/ChooseFormTooltip",
      "GameUI/SharpUI/PolishButton", "GameUI/SharpUI/SwipeToPlayHint/Caption", "GameUI/GreatTextImage"}},
    {Steps::Polish,
     {"GameUI/MoneyBar", "GameUI/PolishUI/Title", "GameUI/PolishUI/PolishProgress", "GameUI/PolishUI/PolishProgressText",
      "GameUI/PolishUI/ToolsPicker", "GameUI/PolishUI/ChooseToolTutor", "GameUI/PolishUI/NextButton",
      "GameUI/PolishUI/PolishTutorial/Caption"}},
    {Steps::Melting,
     {"GameUI/MoneyBar", "GameUI/MeltingUI/TemperatureSlider", "GameUI/MeltingUI/MoldSlider",
      "GameUI/MeltingUI/MetalPicker", "GameUI/MeltingUI/MetallTutorial/Caption", "GameUI/MeltingUI/MeltTutorial/Caption",
      "GameUI/MeltingUI/MoldTutorial/Caption"}},
    {Steps::Insert, {"GameUI/MoneyBar", "GameUI/InsertUI/SwipeToInsertHint/Caption", "GameUI/InsertUI/DoneButton"}},
    {Steps::Final, {"GameUI/FinalUI/ResultPanel"}},
};
// Scene objects whose drawn bounds no element may cover.
const std::map<Steps, std::vector<std::string>> kStepScene = {
    {Steps::CharacterOrder, {"OrderScene/ClientOrderPreview"}},
    {Steps::Sharp, {"GameCommonObjects/StoneRotation/StoneContainer/StoneSpawn", "SharpScene/OrderCard"}},
    {Steps::Polish, {"GameCommonObjects/StoneRotation/StoneContainer/StoneSpawn"}},
    {Steps::Insert, {"GameCommonObjects/StoneRotation/StoneContainer/StoneSpawn"}},
    {Steps::Final, {"FinalScene/FinalRingView"}},
};
// Things that must stay inside another: (inner, outer).
const std::vector<std::pair<std::string, std::string>> kInside = {
    {"OrderScene/ClientOrderPreview/RingPreviewHolder", "OrderScene/ClientOrderPreview"},
    {"SharpScene/OrderCard/CutRingPreviewHolder", "SharpScene/OrderCard"},
    {"GameUI/FinalUI/ResultPanel/ContinueButton", "GameUI/FinalUI/ResultPanel"},
    {"GameUI/FinalUI/ResultPanel/ClaimButton", "GameUI/FinalUI/ResultPanel"},
};

// Elements every order shows at some point, so the checks above saw them.
const std::vector<std::string> kMustSee = {
    "OrderScene/ClientOrderPreview", "GameCommonObjects/StoneRotation/StoneContainer/StoneSpawn",
    "GameUI/GreatTextImage", "GameUI/SharpUI/PolishButton", "GameUI/PolishUI/NextButton",
    "GameUI/InsertUI/DoneButton", "GameUI/FinalUI/ResultPanel", "FinalScene/FinalRingView"};

constexpr float kSlack = 2;          // pixels of shadow or border two boxes may share
constexpr float kSettleSeconds = 1;  // panels slide in at the start of a step
constexpr int kEveryFrames = 10;

std::string Describe(Rect r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

bool Overlap(Rect a, Rect b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

bool Inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Seen: active, and not faded out by a canvas group.
bool Seen(const engine::GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    float alpha = 1;
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* group = t->gameObject().GetComponent<ui::CanvasGroup>()) alpha *= group->alpha;
    return alpha > 0.05f;
}

// The screen box of a UI element, or of what the scene draws under an object.
std::optional<Rect> BoxOf(engine::Engine& e, const std::string& path) {
    engine::GameObject* o = e.Find(path);
    if (!o || !Seen(*o)) return std::nullopt;
    if (auto* rt = o->GetComponent<ui::RectTransform>()) return rt->screenRect();
    engine::Camera* camera = engine::Camera::main(e);
    if (!camera) return std::nullopt;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Renderer* r : o->GetComponentsInChildren<engine::Renderer>()) {
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        for (int i = 0; i < 8; ++i) {
            const engine::Vector3 corner{(i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                                         (i & 4) ? b.max().z : b.min().z};
            const engine::Vector3 s = camera->WorldToScreenPoint(corner);
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
        }
    }
    if (x1 < x0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// A scene object's own drawing (a bubble or card sprite without what sits in it).
std::optional<Rect> OwnBoxOf(engine::Engine& e, const std::string& path) {
    engine::GameObject* o = e.Find(path);
    if (!o || !Seen(*o)) return std::nullopt;
    if (o->GetComponent<ui::RectTransform>()) return BoxOf(e, path);
    auto* r = o->GetComponent<engine::Renderer>();
    engine::Camera* camera = engine::Camera::main(e);
    if (!r || !camera) return BoxOf(e, path);
    const engine::Bounds b = r->bounds();
    const engine::Vector3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
    return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
}

struct Window {
    int width, height;
};

// Problems seen while one order is played in `w`: what went wrong (the first
// time it was seen) by the elements and the step it concerns.
std::map<std::string, std::string> PlayOneOrder(Window w) {
    test_support::GameHarness harness;
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    harness.engine().screen().width = w.width;
    harness.engine().screen().height = w.height;
    harness.AddScreens(content::RegisterScreens);
    harness.Load(content::kGameScreen);
    engine::Engine& e = harness.engine();
    e.SetRenderHook([&e] { engine::Camera::RaisePostRenderAll(e); });
    const Rect window{0, 0, static_cast<float>(w.width), static_cast<float>(w.height)};
    std::map<std::string, std::string> problems;
    auto report = [&](const std::string& what, const std::string& details) { problems.emplace(what, details); };
    std::set<Steps> checked;
    std::set<std::string> seen;
    AutoplayBot bot(1, [](const AutoplayBot::OrderReport&, int) {});
    Steps step = Steps::CharacterOrder;
    float stepStart = 0;
    for (int frame = 0; frame < 60 * 120 && bot.Tick(e); ++frame) {
        harness.Step();
        GameController* gc = GameController::Instance.get();
        if (!gc) continue;
        if (gc->currentStep() != step) {
            step = gc->currentStep();
            stepStart = e.time();
        }
        if (e.time() - stepStart < kSettleSeconds || frame % kEveryFrames) continue;
        const std::string at = " in step " + std::to_string(static_cast<int>(step)) + " at " +
                               std::to_string(w.width) + "x" + std::to_string(w.height);
        std::vector<std::pair<std::string, Rect>> ui, scene;
        auto elements = kCommon;
        if (auto it = kStepElements.find(step); it != kStepElements.end())
            elements.insert(elements.end(), it->second.begin(), it->second.end());
        for (const std::string& path : elements)
            if (auto box = BoxOf(e, path)) ui.emplace_back(path, *box);
        if (auto it = kStepScene.find(step); it != kStepScene.end())
            for (const std::string& path : it->second)
                if (auto box = BoxOf(e, path)) scene.emplace_back(path, *box);
        checked.insert(step);
        for (const auto* list : {&ui, &scene})
            for (const auto& [path, box] : *list) seen.insert(path);
        for (const auto* list : {&ui, &scene})
            for (const auto& [path, box] : *list)
                if (!Inside(box, window)) report(path + " leaves the window" + at, Describe(box));
        for (std::size_t i = 0; i < ui.size(); ++i) {
            for (std::size_t j = i + 1; j < ui.size(); ++j)
                if (Overlap(ui[i].second, ui[j].second))
                    report(ui[i].first + " overlaps " + ui[j].first + at,
                           Describe(ui[i].second) + " and " + Describe(ui[j].second));
            for (const auto& [path, box] : scene)
                if (Overlap(ui[i].second, box))
                    report(ui[i].first + " covers " + path + at, Describe(ui[i].second) + " and " + Describe(box));
        }
        for (const auto& [inner, outer] : kInside) {
            const auto in = BoxOf(e, inner);
            const auto out = OwnBoxOf(e, outer);
            if (in && out && !Inside(*in, *out))
                report(inner + " is not inside " + outer + at, Describe(*in) + " and " + Describe(*out));
        }
    }
    if (bot.ordersPlayed() != 1) report("the bot did not finish the order", "");
    for (Steps s : {Steps::CharacterOrder, Steps::Sharp, Steps::Polish, Steps::Insert, Steps::Final})
        if (!checked.count(s)) report("step " + std::to_string(static_cast<int>(s)) + " was never looked at", "");
    for (const std::string& path : kMustSee)
        if (!seen.count(path)) report(path + " was never seen", "");
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
    return problems;
}

TEST(WindowLayout, KeyElementsOfEveryStepStayInTheWindowAndApart) {
    for (const Window w : {Window{720, 1280}, Window{1080, 1920}, Window{1280, 720}, Window{640, 640}}) {
        for (const auto& [problem, details] : PlayOneOrder(w)) ADD_FAILURE() << problem << ": " << details;
    }
}

}  // namespace
}  // namespace app
