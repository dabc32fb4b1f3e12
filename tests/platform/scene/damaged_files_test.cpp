// Damaged scene files: each gives one clear error naming the file, the object
// and the field, the rest of the file is still built, and nothing crashes.
#include "scene_fixture.h"

#include "platform/log.h"

namespace scenetest {
namespace {

struct Damage {
    const char* what;
    const char* text;
    const char* error;  // the whole error text
};

// Objects "A" (a Mover) and "B" (a Marker) around the damaged part, so that
// each case shows the rest of the file still loads.
std::string Around(const std::string& objects, const std::string& assets = "{}") {
    return R"({"assets": )" + assets + R"(, "objects": [{"name": "A", "components": [{"component": "Mover"}]}, )" +
           objects + R"(, {"name": "B", "components": [{"component": "Marker"}]}]})";
}

const Damage kDamages[] = {
    {"bad JSON", R"({"objects": [{"name": "A",})", ""},
    {"unknown component type", R"({"name": "X", "components": [{"component": "Nope"}]})",
     R"(test.json: object "X": components[0]: unknown component type "Nope")"},
    {"unknown field", R"({"name": "X", "components": [{"component": "Mover", "sped": 1}]})",
     R"(test.json: object "X": Mover.sped: unknown field)"},
    {"wrong value type", R"({"name": "X", "components": [{"component": "Mover", "speed": "fast"}]})",
     R"(test.json: object "X": Mover.speed: expected a number, got a string)"},
    {"wrong vector size", R"({"name": "X", "components": [{"component": "Mover", "axis": [1, 2]}]})",
     R"(test.json: object "X": Mover.axis: expected [x, y, z], got an array)"},
    {"unknown enum name", R"({"name": "X", "components": [{"component": "Mover", "mode": "Fly"}]})",
     R"(test.json: object "X": Mover.mode: unknown value "Fly" (one of Idle, Run, Jump))"},
    {"enum number out of range", R"({"name": "X", "components": [{"component": "Mover", "mode": 7}]})",
     R"(test.json: object "X": Mover.mode: value 7 is out of range (0..2))"},
    {"nested field", R"({"name": "X", "components": [{"component": "Mover", "stages": [{}, {"count": 1.5}]}]})",
     R"(test.json: object "X": Mover.stages[1].count: expected a whole number, got a number)"},
    {"reference to a missing path", R"({"name": "X", "components": [{"component": "Mover", "target": "Nowhere"}]})",
     R"(test.json: object "X": Mover.target: no object at path "Nowhere")"},
    {"reference to an object without the type", R"({"name": "X", "components": [{"component": "Marker", "mover": "B"}]})",
     R"(test.json: object "X": Marker.mover: object "B" has no Mover for this reference)"},
    {"reference to a component of the wrong type",
     R"({"name": "X", "components": [{"component": "Marker", "mover": {"path": "B", "component": "Marker"}}]})",
     R"(test.json: object "X": Marker.mover: the field holds a Mover; B's Marker is not one)"},
    {"unknown generator", R"({"name": "X", "components": [{"component": "Mover", "box": {"gen": "crate"}}]})",
     R"(test.json: object "X": Mover.box: unknown generator "crate")"},
    {"unknown asset id", R"({"name": "X", "components": [{"component": "Mover", "box": "missing"}]})",
     R"(test.json: object "X": Mover.box: unknown asset id "missing")"},
    {"asset of the wrong type", R"({"name": "X", "components": [{"component": "Mover", "material": {"gen": "flat_texture"}}]})",
     R"(test.json: object "X": Mover.material: the asset is a Texture2D, the field holds a Material)"},
    {"generator parameter missing", R"({"name": "X", "components": [{"component": "Mover", "box": {"gen": "box"}}]})",
     R"(test.json: object "X": Mover.box.size: missing parameter)"},
    {"generator parameter unknown",
     R"({"name": "X", "components": [{"component": "Mover", "box": {"gen": "box", "size": 1, "colour": 2}}]})",
     R"(test.json: object "X": Mover.box.colour: unknown parameter of generator "box")"},
    {"generator's own check", R"({"name": "X", "components": [{"component": "Mover", "box": {"gen": "box", "size": -1}}]})",
     R"(test.json: object "X": Mover.box.size: expected a size >= 0)"},
    {"missing parent", R"({"name": "X", "parent": "Ghost"}, {"name": "Y", "parent": "Ghost/X"})",
     R"(test.json: object "Ghost/X": parent: no object "Ghost" above this one)"},
    {"object without a name", R"({"components": []})", R"(test.json: object "objects[1]": name: expected the object's name (a non-empty string))"},
    {"unknown object key", R"({"name": "X", "colour": 1})",
     R"(test.json: object "X": colour: unknown key of an object (name, parent, template, keep, active, tag, layer, transform, components))"},
    {"rotation as a quaternion", R"({"name": "X", "transform": {"rotation": [0, 0, 0, 1]}})",
     R"(test.json: object "X": transform.rotation: expected Euler angles in degrees [x, y, z])"},
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.what; }

class DamagedFile : public SceneTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, GivesOneClearErrorAndBuildsTheRest) {
    const Damage& d = GetParam();
    const bool wholeFile = std::string(d.what) == "bad JSON";
    engine::Logger::ClearRecords();
    engine::SceneBuildResult result = Build(wholeFile ? d.text : Around(d.text));
    ASSERT_EQ(result.errors.size(), 1u) << d.what << ": " << (result.errors.empty() ? "" : result.errors.back().Text());
    const std::string text = result.errors[0].Text();
    if (wholeFile) {
        EXPECT_EQ(text.rfind("test.json: not valid JSON: parse error at line 1, column 27", 0), 0u) << text;
        return;
    }
    EXPECT_EQ(text, d.error);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, text), 1);
    // The objects around the damage are built.
    EXPECT_NE(Find("A"), nullptr);
    EXPECT_NE(Find("B"), nullptr);
    EXPECT_NE(Find("B")->GetComponent<Marker>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                             return name;
                         });

// Found by fuzzing: the parser reports a number beyond a double apart from
// syntax errors, and the game ended on it.
TEST_F(SceneTest, ANumberBeyondADoubleIsAJsonErrorNotACrash) {
    engine::SceneBuildResult result = Build(R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0, 0]}}]})");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].Text().rfind("test.json: not valid JSON: number overflow", 0), 0u) << result.errors[0].Text();
}

TEST_F(SceneTest, AnErrorInADeclaredAssetIsToldOnceForAllItsUses) {
    engine::SceneBuildResult result = Build(Around(
        R"({"name": "X", "components": [{"component": "Mover", "box": "broken"}, {"component": "Mover", "box": "broken"}]})",
        R"({"broken": {"gen": "box", "size": "big"}})"));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].Text(), "test.json: assets.broken.size: expected a whole number, got a string");
}

TEST_F(SceneTest, AnUnreadableFileIsOneError) {
    engine::SceneBuildResult result = engine::BuildSceneFile(engine, "/nonexistent/screen.json");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].Text(), "/nonexistent/screen.json: cannot read the file");
}

TEST_F(SceneTest, WritingAnUnregisteredComponentLeavesItOut) {
    struct Loose : engine::ComponentOf<Loose> {};
    engine.CreateObject("L").AddComponent<Loose>();
    engine::SceneWriteResult written = engine::WriteScene(engine, "out.json");
    ASSERT_EQ(written.errors.size(), 1u);
    EXPECT_EQ(written.errors[0].Text(), R"(out.json: object "L": component Loose is not registered; left out)");
}

}  // namespace
}  // namespace scenetest
