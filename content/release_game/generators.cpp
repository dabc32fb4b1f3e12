// The game screen's asset generators: every mesh, picture, texture and
// animator controller of content/data/screens/release_game.json is made by
// one of these, named with its parameters.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/release_game/animations.h"
#include "content/release_game/characters.h"
#include "content/release_game/contour_shapes.h"
#include "content/release_game/contour_sprites.h"
#include "content/release_game/contour_shapes.h"
#include "content/release_game/decorations.h"
#include "content/release_game/dirt_textures.h"
#include "content/release_game/icons.h"
#include "content/release_game/melting_workshop.h"
#include "content/release_game/rings.h"
#include "content/release_game/scene_types.h"
#include "content/release_game/stone_meshes.h"
#include "content/release_game/tools.h"
#include "content/release_game/walls.h"
#include "content/showcase/textures.h"

namespace content::release_game {

using engine::GeneratorArgs;
using engine::Mesh;
using engine::Sprite;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;

namespace {

// The contour named by the parameter "contour" (its key), with its id.
const ContourShape* ContourArg(GeneratorArgs& a, int* id = nullptr) {
    // Keys are compared exactly and the first match wins. The id is the shape's position in
    // Contours(), so reordering that table changes the ids. When nothing matches, *id keeps the
    // caller's value and the error is already reported, so callers only have to return null.
    const std::string key = a.Need<std::string>("contour");
    const std::vector<ContourShape>& shapes = Contours();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].key == key) {
            if (id) *id = static_cast<int>(i);
            return &shapes[i];
        }
    a.Error("contour", "unknown contour \"" + key + "\"");
    return nullptr;
}

// A maker's result, or an error naming the parameter when it made nothing.
template <class T>
std::shared_ptr<T> Checked(GeneratorArgs& a, std::shared_ptr<T> made, const char* key, const std::string& value) {
    // A null result is passed on after the error, so the generators need no check of their own.
    // The key must be the parameter's own name, since the error is reported against it.
    if (!made) a.Error(key, "unknown value \"" + value + "\"");
    return made;
}

// Registers the sprite and texture generators. The first string of each call is the name the
// screen data refers to, so renaming one means changing the data with it. The lambdas capture
// nothing and keep no state between calls.
void AddPictures(engine::SceneRegistry& r) {
    r.AddGenerator<Sprite>("icon", [](GeneratorArgs& a) {
        const std::string name = a.Need<std::string>("name");
        return Checked(a, MakeIcon(name), "name", name);
    });
    r.AddGenerator<Sprite>("wall_sprite", [](GeneratorArgs& a) {
        const std::string wall = a.Need<std::string>("wall");
        return Checked(a, MakeWallSprite(wall), "wall", wall);
    });
    r.AddGenerator<Sprite>("tool_icon", [](GeneratorArgs& a) {
        const std::string tool = a.Need<std::string>("tool");
        return Checked(a, MakeToolIcon(tool, a.Get<bool>("silhouette", false)), "tool", tool);
    });
    // "kind": table (standing on its base), chest (on a glow, the chest prize).
    r.AddGenerator<Sprite>("decoration_sprite", [](GeneratorArgs& a) -> std::shared_ptr<Sprite> {
        const std::string key = a.Need<std::string>("decoration");
        const std::string kind = a.Get<std::string>("kind", "table");
        // The kind is checked here because the choice below treats everything but chest as table,
        // so a misspelt value would quietly give the table picture.
        if (kind != "table" && kind != "chest") {
            a.Error("kind", "expected table or chest");
            // This bare nullptr is why the lambda spells out its return type: deduction can't
            // reconcile it with the shared_ptr returned below.
            return nullptr;
        }
        const DecorationPicture picture = kind == "chest" ? DecorationPicture::Chest : DecorationPicture::Table;
        return Checked(a, MakeDecorationSprite(key, picture), "decoration", key);
    });
    r.AddGenerator<Sprite>("client_sprite", [](GeneratorArgs& a) {
        const std::string look = a.Need<std::string>("look");
        const std::string part = a.Need<std::string>("part");
        // One null can't tell whether the look or the part was at fault, so the message shows
        // both: look "a" with part "b" is reported as unknown value "a/b".
        return Checked(a, MakeClientSprite(look, part), "part", look + "/" + part);
    });
    // "kind": outline (over the rough stone), small (picker), shop, order (the gem in its ring).
    r.AddGenerator<Sprite>("contour_sprite", [](GeneratorArgs& a) -> std::shared_ptr<Sprite> {
        const ContourShape* shape = ContourArg(a);
        const std::string kind = a.Need<std::string>("kind");
        // Both parameters are read before this exit, so a bad contour doesn't keep kind from being
        // read. ContourArg has already reported the problem, so no second error is added.
        if (!shape) return nullptr;
        if (kind == "outline") return MakeOutlineSprite(*shape);
        if (kind == "small") return MakeSmallContourSprite(*shape);
        if (kind == "shop") return MakeShopContourSprite(*shape);
        if (kind == "order") return MakeOrderPreviewSprite(*shape);
        a.Error("kind", "expected outline, small, shop or order");
        return nullptr;
    });
    r.AddGenerator<Sprite>("metal_icon", [](GeneratorArgs& a) {
        return MakeMetalIcon(a.Need<engine::Color>("color"), a.Get<bool>("etched", false));
    });
    // The fallback seeds here and in frost_texture repeat the default arguments in
    // dirt_textures.h, which don't apply because a seed is always passed. Change both places
    // together.
    r.AddGenerator<Texture2D>("dirt_mask", [](GeneratorArgs& a) { return MakeDirtMask(a.Get<std::uint32_t>("seed", 11)); });
    r.AddGenerator<Texture2D>("frost_texture",
                              [](GeneratorArgs& a) { return MakeFrostTexture(a.Get<std::uint32_t>("seed", 5)); });
}

void AddMeshes(engine::SceneRegistry& r) {
    // The target shape of a contour, laid out as its reference object shows it.
    r.AddGenerator<Mesh>("gem_mesh", [](GeneratorArgs& a) -> std::shared_ptr<Mesh> {
        int id = 0;
        const ContourShape* shape = ContourArg(a, &id);
        // ShownRotation takes the index ContourArg stored, so the rotation belongs to the same
        // contour as the shape. The initial 0 isn't used for an unknown key, as the null test
        // comes first.
        return shape ? MakeGemMesh(*shape, ShownRotation(id)) : nullptr;
    });
    r.AddGenerator<Mesh>("shell_mesh", [](GeneratorArgs& a) { return MakeShellMesh(a.Need<std::uint32_t>("seed")); });
    r.AddGenerator<Mesh>("ring_mesh", [](GeneratorArgs& a) -> std::shared_ptr<Mesh> {
        const std::string part = a.Need<std::string>("part");
        // A band needs no contour parameter: the first contour only fills the argument, so
        // Contours() must not be empty. This test has to come before ContourArg, which would ask
        // for one.
        if (part == "band") return MakeRingPartMesh(Contours().front(), part);
        const ContourShape* shape = ContourArg(a);
        return shape ? Checked(a, MakeRingPartMesh(*shape, part), "part", part) : nullptr;
    });
    r.AddGenerator<Mesh>("box_mesh", [](GeneratorArgs& a) {
        return MakeBoxMesh(a.Need<Vector3>("size"), a.Get<Vector2>("uvScale", {1, 1}));
    });
    r.AddGenerator<Mesh>("gold_bars_mesh", [](GeneratorArgs& a) { return MakeGoldBarsMesh(a.Get<int>("count", 3)); });
    r.AddGenerator<Mesh>("cylinder_mesh", [](GeneratorArgs& a) {
        return MakeCylinderMesh(a.Need<float>("radius"), a.Need<float>("height"), a.Get<int>("segments", 24));
    });
    // A tube along an arc in the xy plane (degrees counter-clockwise from
    // +x; a whole turn closes it): the frames of the complex orders.
    r.AddGenerator<Mesh>("arc_tube_mesh", [](GeneratorArgs& a) {
        const float radius = a.Need<float>("radius"), from = a.Need<float>("from"), to = a.Need<float>("to");
        // At least two segments, which also keeps the division below away from zero.
        const int segments = std::max(2, a.Get<int>("segments", 40));
        // The absolute value accepts a turn in either direction, and the 0.1 degree of slack
        // absorbs rounding in the angles.
        const bool closed = std::fabs(to - from) >= 359.9f;
        std::vector<Vector3> path;
        // An open arc needs both ends: 0 to 90 degrees in 40 segments gives 41 points, 2.25
        // degrees apart. A closed one leaves out the last point because it would repeat the first:
        // 0 to 360 gives 40 points, 9 degrees apart, ending at 351.
        for (int i = 0; i < (closed ? segments : segments + 1); ++i) {
            // When to is smaller than from, the step is negative and the arc runs clockwise.
            const float deg = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
            const float rad = deg * 3.14159265f / 180.0f;
            path.push_back({radius * std::cos(rad), radius * std::sin(rad), 0});
        }
        // The closed flag must agree with the point count above: a closed path stops one step
        // short and relies on the flag to join its ends.
        return MakeTubeMesh(path, a.Need<float>("tube"), closed, a.Get<int>("sides", 12));
    });
}

// Registers the animator controllers. Their parameters are all read with Need, so none has a
// fallback, and the results are returned without going through Checked.
void AddControllers(engine::SceneRegistry& r) {
    using engine::AnimatorController;
    r.AddGenerator<AnimatorController>("camera_rig_controller", [](GeneratorArgs&) { return CameraRigController(); });
    r.AddGenerator<AnimatorController>("stone_container_controller", [](GeneratorArgs& a) {
        return StoneContainerController(a.Need<float>("hoverY"), a.Need<float>("seatY"));
    });
    r.AddGenerator<AnimatorController>("pulse_controller", [](GeneratorArgs&) { return PulseController(); });
    r.AddGenerator<AnimatorController>("great_text_controller", [](GeneratorArgs&) { return GreatTextController(); });
    r.AddGenerator<AnimatorController>("new_money_controller", [](GeneratorArgs&) { return NewMoneyController(); });
    r.AddGenerator<AnimatorController>("coin_flight_controller",
                                       [](GeneratorArgs& a) { return CoinFlightController(a.Need<float>("seconds")); });
    r.AddGenerator<AnimatorController>("walk_controller", [](GeneratorArgs& a) {
        return CharacterWalkController(a.Need<float>("fromX"), a.Need<float>("toX"), a.Need<float>("seconds"));
    });
    r.AddGenerator<AnimatorController>("client_controller",
                                       [](GeneratorArgs& a) { return ClientController(a.Need<float>("headY")); });
    r.AddGenerator<AnimatorController>("hand_swipe_controller", [](GeneratorArgs& a) {
        return HandSwipeController(a.Need<Vector2>("from"), a.Need<Vector2>("to"), a.Need<float>("seconds"));
    });
    r.AddGenerator<AnimatorController>("hand_rub_controller", [](GeneratorArgs& a) {
        return HandRubController(a.Need<Vector2>("centre"), a.Need<float>("radius"), a.Need<float>("seconds"));
    });
    r.AddGenerator<AnimatorController>("sway_controller", [](GeneratorArgs& a) {
        return SwayController(a.Need<float>("degrees"), a.Need<float>("seconds"));
    });
    r.AddGenerator<AnimatorController>("breathe_controller", [](GeneratorArgs& a) {
        return BreatheController(a.Need<float>("amount"), a.Need<float>("seconds"));
    });
    // The registered name and the maker's name differ here: the function is MeltingScreenAnimator,
    // without the Controller ending of the others.
    r.AddGenerator<AnimatorController>("melting_screen_controller",
                                       [](GeneratorArgs&) { return MeltingScreenAnimator(); });
    r.AddGenerator<AnimatorController>("sparks_controller", [](GeneratorArgs&) { return SparksController(); });
    r.AddGenerator<AnimatorController>("key_fly_controller", [](GeneratorArgs& a) {
        return KeyFlyController(a.Need<Vector3>("from"), a.Need<Vector3>("to"), a.Need<float>("seconds"));
    });
    r.AddGenerator<AnimatorController>("decor_insert_controller", [](GeneratorArgs& a) {
        return DecorInsertController(a.Need<float>("hoverY"), a.Need<float>("hoverScale"), a.Need<float>("seatScale"));
    });
    r.AddGenerator<AnimatorController>("poof_controller",
                                       [](GeneratorArgs& a) { return PoofController(a.Need<float>("seconds")); });
}

}  // namespace

// Has to run before a scene that names these generators is built from the same registry. The three
// groups share no names and no state, so their order doesn't matter.
void RegisterReleaseGameGenerators(engine::SceneRegistry& registry) {
    AddPictures(registry);
    AddMeshes(registry);
    AddControllers(registry);
}

}  // namespace content::release_game
