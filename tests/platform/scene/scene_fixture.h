// Test components and generators for the scene builder and writer: every
// field kind of fields.h, a component that refers to another by type, and
// generators of a test asset and a texture that count their calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/material.h"
#include "platform/scene_data.h"
#include "platform/texture.h"

namespace scenetest {

enum class Mode { Idle, Run, Jump };

}  // namespace scenetest

template <>
struct engine::EnumNames<scenetest::Mode> {
    static constexpr std::string_view names[] = {"Idle", "Run", "Jump"};
};

namespace scenetest {

struct Stage {
    float seconds = 1;
    int count = 0;
    engine::Color tint;
    engine::Ref<engine::GameObject> at;
    template <class V>
    void Fields(V& v) {
        v("seconds", seconds);
        v("count", count);
        v("tint", tint);
        v("at", at);
    }
};

// What the "box" generator makes.
struct Box {
    std::string label;
    int size = 0;
    std::shared_ptr<engine::Texture2D> texture;
};

class Mover : public engine::ComponentOf<Mover> {
public:
    float speed = 2;
    int steps = 3;
    std::uint32_t seed = 0;
    bool loop = false;
    std::string label;
    engine::Vector2 offset;
    engine::Vector3 axis{0, 1, 0};
    engine::Vector4 weights4;
    engine::Quaternion turn;
    engine::Color color;
    Mode mode = Mode::Idle;
    Stage stage;
    std::vector<Stage> stages;
    std::vector<float> weights;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> buddy;
    std::vector<engine::Ref<engine::GameObject>> marks;
    std::shared_ptr<Box> box;
    std::shared_ptr<engine::Material> material;

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("steps", steps);
        v("seed", seed);
        v("loop", loop);
        v("label", label);
        v("offset", offset);
        v("axis", axis);
        v("weights4", weights4);
        v("turn", turn);
        v("color", color);
        v("mode", mode);
        v("stage", stage);
        v("stages", stages);
        v("weights", weights);
        v("target", target);
        v("buddy", buddy);
        v("marks", marks);
        v("box", box);
        v("material", material);
    }
};

class Marker : public engine::ComponentOf<Marker> {
public:
    int id = 0;
    engine::Ref<Mover> mover;
    Mover* raw = nullptr;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("mover", mover);
        v("raw", raw);
    }
};

struct Counts {
    int boxes = 0, textures = 0;
};

inline void RegisterTestTypes(engine::SceneRegistry& r, Counts& counts) {
    r.AddComponentType<Mover>("Mover");
    r.AddComponentType<Marker>("Marker");
    r.AddGenerator<Box>("box", [&counts](engine::GeneratorArgs& a) {
        ++counts.boxes;
        auto box = std::make_shared<Box>();
        box->size = a.Need<int>("size");
        box->label = a.Get<std::string>("label", "box");
        box->texture = a.Get<std::shared_ptr<engine::Texture2D>>("texture", nullptr);
        if (box->size < 0) a.Error("size", "expected a size >= 0");
        return box;
    });
    r.AddGenerator<engine::Texture2D>("flat_texture", [&counts](engine::GeneratorArgs& a) {
        ++counts.textures;
        const int size = a.Get<int>("size", 4);
        return std::make_shared<engine::Texture2D>(size, size, engine::Color32{255, 255, 255, 255}, "flat");
    });
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(engine.GetService<engine::SceneRegistry>(), counts); }

    engine::SceneBuildResult Build(const std::string& text) { return engine::BuildScene(engine, text, "test.json"); }

    engine::GameObject* Find(const std::string& path) {
        for (engine::GameObject* root : engine.GetRootObjects()) {
            if (root->name == path) return root;
            auto slash = path.find('/');
            if (slash != std::string::npos && root->name == path.substr(0, slash))
                if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    Counts counts;
    engine::Engine engine;
};

}  // namespace scenetest
