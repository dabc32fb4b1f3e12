// IGameScreen: what the steps below the game screen ask of the screen's
// controller, which lives in a later layer: the contour picker of the cut
// step reports a contour change, the tools picker a tool change, the
// polishing machine reads the stone and hands the polished stone on. GameController implements it and registers
// itself when it is created; the first screen registered stays in use until
// the object given as its lifetime dies. The melting screen reads the ring and
// hands the cast ring on to the insert step.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/material.h"

namespace engine {
class Mesh;
class Renderer;
}

class IGameScreen {
public:
    virtual ~IGameScreen() = default;

    // ---- the contour picker ----
    virtual void OnContourChanged(int stoneId) = 0;

    // ---- the tools picker ----
    // The player took another polishing tool (the tool-choice hint goes).
    virtual void OnPolishToolChanged(int toolId) = 0;

    // ---- the polishing machine ----
    // Stone id the polish progress is measured against; -1: none yet.
    virtual int GetGemIndexToCheck() const = 0;
    // The material list of the polished stone's renderer.
    virtual std::vector<engine::MaterialPtr> GetStoneMaterials() const = 0;
    // The polished stone's mesh (its texture layout says where the dirt can
    // be seen); null when the screen has none.
    virtual std::shared_ptr<engine::Mesh> GetPolishedMesh() const { return nullptr; }
    virtual void ShowGreatText(bool ignoreProbability) = 0;
    virtual void SetPurityQuality(float value) = 0;  // progress 0..1
    // Polishing finished: the insert step of a single order, or (run as a
    // routine by the caller) of a complex order.
    virtual void InvokeInsertStep() = 0;
    virtual engine::Routine InitComplexInsertStep() = 0;
    // Polishing finished on a single order: the melting step comes next.
    virtual void InvokeMeltingStep() = 0;

    // ---- the melting screen and the metal picker ----
    // The renderer of the order's ring; null before there is one.
    virtual engine::Renderer* GetRingRenderer() const = 0;

    // The screen in use, or null.
    static IGameScreen* Instance();
    // Makes `screen` the one in use while `lifetime` lives, unless another
    // live screen is registered already. Returns whether it took the slot.
    static bool Register(IGameScreen& screen, const engine::Object& lifetime);
    // Frees the slot if `screen` holds it.
    static void Unregister(const IGameScreen& screen);

private:
    struct Slot {
        IGameScreen* screen = nullptr;
        std::shared_ptr<bool> alive;
    };
    static Slot& TheSlot();
};
