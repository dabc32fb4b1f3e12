// Cuts a rendered scene object in two along a plane (see mesh_slicer.h for the
// geometry): the larger piece replaces the object's mesh, both pieces get
// flat cap faces in submesh 1 (drawn with the renderer's second material),
// and the smaller piece can drop away as a falling object.
//
// The slicer and its buffers are process-wide and reused from cut to cut:
// one cut at a time, main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace cutting {

class MeshCut {
public:
    // Where the slicer hands things on. The cut step controller sets these:
    // `createStoneCutPart` makes the falling piece (its static
    // CreateStoneCutPart), `capFailed` clears the cut-line input's Cutting
    // flag. Either may be empty.
    struct Hooks {
        std::function<void(std::shared_ptr<engine::Mesh> piece, std::vector<engine::MaterialPtr> materials,
                           engine::Vector3 position, engine::Vector3 normal)>
            createStoneCutPart;
        std::function<void()> capFailed;
    };
    static Hooks& hooks();

    // Cuts `victim` (mesh filter and mesh renderer) by the plane through
    // `anchorPoint` with normal `normalDirection` (both world space).
    // Returns the victim when it was cut, or null when no cut happened (no
    // renderer or mesh, a plane that misses, or in reference mode a plane
    // that crosses the object). With `isReference` the call only tests
    // whether the plane leaves the object whole: the victim changes only when
    // the smaller side is empty.
    static engine::GameObject* Cut(engine::GameObject& victim, engine::Vector3 anchorPoint,
                                   engine::Vector3 normalDirection, bool createCutPart, bool isReference);

    // Hands its arguments on to hooks().createStoneCutPart.
    static void CreateStoneCutPart(std::shared_ptr<engine::Mesh> mesh, std::vector<engine::MaterialPtr> materials,
                                   engine::Vector3 position, engine::Vector3 normal);

    static constexpr const char* kLeftMeshName = "Split Mesh Left";
    static constexpr const char* kRightMeshName = "Split Mesh Right";
};

}  // namespace cutting
