// Screens as data: building a scene from a JSON file and writing a live scene
// back in the same form.
//
// A scene file (content/data/screens/*.json):
//   {
//     "assets": {
//       "wood": {"gen": "wood_texture", "size": 256},
//       "table_wood": {"material": {"name": "Wood", "shader": "Lit", "mainTexture": "wood"},
//                      "floats": {"_Glossiness": 0}}
//     },
//     "objects": [
//       {"name": "Main Camera", "tag": "MainCamera",
//        "transform": {"position": [0, 4.3, -9.6], "rotation": [14, 0, 0]},
//        "components": [{"component": "Camera", "fieldOfView": 30}]},
//       {"name": "Gem", "parent": "Gem Pivot", "active": false,
//        "components": [{"component": "MeshFilter", "mesh": {"gen": "faceted_gem", "contour": "oval", "facets": 16}},
//                       {"component": "Spinner", "target": "Gem Pivot"}]}
//     ]
//   }
//
// Objects, one block each, in tree order (a parent before its children):
//   name       required; "parent" is the path of an object above ("A/B")
//   template   a root made with Engine::CreateTemplate
//   keep       a root kept across screen loads (DontDestroyOnLoad); when a kept
//              root of that name is already there it is reused, not made twice
//   active, tag, layer
//   transform  position, rotation (Euler degrees) or quaternion [x, y, z, w],
//              and scale, all local; the writer gives a quaternion only when
//              no Euler angles to a thousandth of a degree make the same one
//   components each {"component": registered name, "enabled": false?, field: value}
// Paths: names joined by "/"; the second object of the same name under one
// parent is "Name@1", the third "Name@2", and so on.
//
// Field values by kind (fields.h): numbers, strings and booleans as such;
// vectors and quaternions as arrays; colours [r, g, b] or [r, g, b, a]; enums
// by name or number; structs as objects; lists as arrays. A reference is an
// object path, or {"path": ..., "component": type name, "index": n} to pick a
// component, or null; references are resolved after every object exists. An
// asset is an id of the asset table, an inline {"gen": ...} or
// {"material": ...}, or null. Inside generator parameters another asset is
// named the same way.
//
// Materials are described by Material's fields plus its named properties
// ("floats", "colors", "textures"); each declaration makes a fresh material
// per build, since game code may change a material it holds. Generator
// results are shared and memoised by the registry (scene_registry.h).
//
// Errors: everything wrong in a file is collected with the file, the object
// path and the field, logged once each, and the builder goes on with what it
// can (a bad field keeps its default, an unknown component is left out, an
// object under a missing parent is left out with its children).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/scene_registry.h"

namespace engine {

struct SceneBuildResult {
    int objects = 0;  // objects made (or reused, for kept ones)
    std::vector<SceneError> errors;
    bool ok() const { return errors.empty(); }
};

// Builds the scene in `text` into the engine's current scene, inside a
// BuildScope (Awake/OnEnable run when the outermost scope ends). `file` names
// the text in messages. Uses engine.GetService<SceneRegistry>().
SceneBuildResult BuildScene(Engine& engine, std::string_view text, const std::string& file);
// Reads `path` and builds it; an unreadable file is one error.
SceneBuildResult BuildSceneFile(Engine& engine, const std::filesystem::path& path);

// Registers a screen whose build is BuildSceneFile(path).
void RegisterSceneScreen(Engine& engine, std::string screenName, std::filesystem::path path);

// An asset made from a declaration as a scene file writes it ({"gen": ...} or
// {"material": ...}) through the registry, so code that builds objects
// itself shares (and the writer names) the same assets. nullptr, with the
// errors logged, when it cannot be made or is not a T.
std::shared_ptr<const void> MakeSceneAsset(Engine& engine, std::string_view declaration, const std::type_info& type);
template <class T>
std::shared_ptr<T> MakeSceneAsset(Engine& engine, std::string_view declaration) {
    return std::const_pointer_cast<T>(
        std::static_pointer_cast<const T>(MakeSceneAsset(engine, declaration, typeid(std::remove_const_t<T>))));
}

struct SceneWriteResult {
    std::string text;
    std::vector<SceneError> errors;  // things that could not be written (left out of the text)
};

// Writes every root object of the engine's scene (templates and kept objects
// included) with their children and registered components. Only fields that
// differ from a default-constructed component are written; assets by their id
// or generator call. The output is stable: writing a scene built from the
// writer's own output gives the same text. `file` names it in messages.
SceneWriteResult WriteScene(Engine& engine, const std::string& file = "scene");

}  // namespace engine
