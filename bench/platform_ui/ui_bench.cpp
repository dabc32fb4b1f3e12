// Cost of the UI and animation per frame on a screen about the size of the
// game's busiest one: a shop grid of 60 cards (image, icon, two labels with
// an outline, a button each) inside a scroll view, a header, and 100
// animators tweening UI elements.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

struct Screen {
    engine::Engine engine;
    std::shared_ptr<engine::Sprite> sprite;
    int elements = 0;

    engine::GameObject& Element(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 size) {
        engine::GameObject& o = engine.CreateObject(name, &parent.transform());
        o.AddComponent<ui::RectTransform>().Place(anchor, size);
        ++elements;
        return o;
    }

    explicit Screen(int animators) {
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        sprite = engine::MakeSprite(std::make_shared<engine::Texture2D>(64, 64), "card");
        sprite->border = {8, 8, 8, 8};
        engine::GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        auto& scaler = canvas.AddComponent<ui::CanvasScaler>();
        scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {720, 1280};

        engine::GameObject& header = Element(canvas, "Header", {0.5f, 1}, {720, 120});
        header.AddComponent<ui::Text>().text = "SHOP";
        engine::GameObject& view = Element(canvas, "Scroll", {0.5f, 0.5f}, {700, 1000});
        view.AddComponent<ui::Image>();
        auto& scroll = view.AddComponent<ui::ScrollRect>();
        engine::GameObject& content = Element(view, "Content", {0.5f, 1}, {700, 2400});
        content.GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
        auto& grid = content.AddComponent<ui::GridLayoutGroup>();
        grid.cellSize = {220, 300};
        grid.spacing = {10, 10};
        scroll.content = content.GetComponent<ui::RectTransform>();
        scroll.horizontal = false;
        for (int i = 0; i < 60; ++i) {
            engine::GameObject& card = Element(content, "Card" + std::to_string(i), {0, 1}, {220, 300});
            auto& image = card.AddComponent<ui::Image>();
            image.sprite = sprite;
            image.type = ui::Image::Type::Sliced;
            card.AddComponent<ui::Button>();
            Element(card, "Icon", {0.5f, 0.6f}, {120, 120}).AddComponent<ui::Image>().sprite = sprite;
            auto& name = Element(card, "Name", {0.5f, 0.2f}, {200, 40}).AddComponent<ui::Text>();
            name.text = "Контур " + std::to_string(i);
            name.fontSize = 26;
            name.alignment = ui::TextAnchor::MiddleCenter;
            name.gameObject().AddComponent<ui::Outline>();
            auto& price = Element(card, "Price", {0.5f, 0.08f}, {200, 30}).AddComponent<ui::Text>();
            price.text = std::to_string(100 * i) + " coins";
            price.fontSize = 20;
        }
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->loop = true;
        clip->Add("", engine::AnimatedProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 1, 1, 1.1f))
            .Add("", engine::AnimatedProperty::LocalScaleY, engine::AnimationCurve::Linear(0, 1, 1, 1.1f))
            .Add("Icon", engine::AnimatedProperty::ColorA, engine::AnimationCurve::Linear(0, 1, 1, 0.5f))
            .AddEvent(0.5f, "Pulse");
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Pulse", clip);
        for (int i = 0; i < animators; ++i) {
            engine::GameObject& card = content.transform().GetChild(i % 60).gameObject();
            auto& a = card.AddComponent<engine::Animator>();
            a.controller = controller;
            a.SetEventHandler("Pulse", [](const engine::AnimationEvent&) {});
        }
        engine.Step(1.0f / 60.0f);
    }
};

void BM_LayoutPass(benchmark::State& state) {
    Screen s(0);
    auto& ui = s.engine.GetService<ui::UISystem>();
    for (auto _ : state) ui.Layout();
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Screen s(0);
    auto& ui = s.engine.GetService<ui::UISystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({540, 960}));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList(benchmark::State& state) {
    Screen s(0);
    auto& ui = s.engine.GetService<ui::UISystem>();
    engine::DrawList list;
    for (auto _ : state) {
        list.Clear();
        ui.BuildDrawList(list);
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// One whole engine frame: layout twice, pointer events, 100 animators and the draw list.
void BM_Frame(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    auto& ui = s.engine.GetService<ui::UISystem>();
    engine::DrawList list;
    for (auto _ : state) {
        s.engine.Step(1.0f / 60.0f);
        list.Clear();
        ui.BuildDrawList(list);
    }
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
