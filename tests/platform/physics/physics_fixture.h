// Shared pieces of the physics tests: an engine stepped at the fixed step,
// small meshes with known texture coordinates, and a probe component that
// records the physics messages it receives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace physics_test {

// A cube of edge `size` centred at the origin: 24 vertices, each face a quad
// with texture coordinates 0..1, wound so that Cross(b - a, c - a) points out.
std::shared_ptr<engine::Mesh> MakeCube(float size = 1.0f);
// A square of edge 2 in the plane z = 0 facing -z; uv = ((x + 1) / 2, (y + 1) / 2).
std::shared_ptr<engine::Mesh> MakeQuad();

class Probe : public engine::ComponentOf<Probe> {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(engine::Collider& other) override { Add("enter " + other.gameObject().name); }
    void OnTriggerStay(engine::Collider& other) override { Add("stay " + other.gameObject().name); }
    void OnTriggerExit(engine::Collider& other) override { Add("exit " + other.gameObject().name); }
    void OnMouseDown() override { Add("down"); }
    void OnMouseDrag() override { Add("drag"); }
    void OnMouseUp() override { Add("up"); }
    void OnMouseUpAsButton() override { Add("click"); }

private:
    void Add(const std::string& what) {
        if (log) log->push_back(gameObject().name + ": " + what);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    engine::GameObject& Object(const std::string& name, engine::Vector3 position = {}) {
        engine::GameObject& o = engine.CreateObject(name);
        o.transform().localPosition = position;
        return o;
    }
    engine::BoxCollider& Box(const std::string& name, engine::Vector3 position, engine::Vector3 size = {1, 1, 1}) {
        return Object(name, position).AddComponent<engine::BoxCollider>(engine::Vector3{}, size);
    }
    void StepSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(kStep);
    }
    engine::PhysicsWorld& world() { return engine.GetService<engine::PhysicsWorld>(); }

    engine::Engine engine;
};

}  // namespace physics_test
