// Building a scene file, writing the live scene back, and building that again.
#include "scene_fixture.h"

namespace scenetest {
namespace {

using engine::GameObject;

// Every kind of field and object setting the format has.
const char* kScene = R"({
  "assets": {
    "flat": {"gen": "flat_texture", "size": 8},
    "shiny": {"material": {"name": "Shiny", "shader": "Gem", "color": [0.2, 0.4, 1], "mainTexture": "flat"},
              "floats": {"_Glossiness": 0.5}, "colors": {"_FresnelColor": [1, 0.9, 0.8, 0.5]},
              "textures": {"_SplashTex": {"gen": "flat_texture", "size": 2}}},
    "crate": {"gen": "box", "size": 3, "label": "crate", "texture": "flat"}
  },
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "layer": 5,
     "transform": {"position": [0, 4.3, -9.6], "rotation": [-14, 30, 0], "scale": [2, 2, 2]}},
    {"name": "Item", "components": [{"component": "Mover", "speed": 0.3, "label": "first"}]},
    {"name": "Item", "active": false,
     "components": [{"component": "Mover", "speed": 5, "steps": -2, "seed": 4000000000, "loop": true,
                     "offset": [1, 2], "axis": [1, 0, 0], "weights4": [1, 2, 3, 4], "turn": [0, 0, 0.6, 0.8],
                     "color": [1, 0.5, 0.25, 0.75], "mode": "Jump",
                     "stage": {"seconds": 2.5, "at": "Camera"},
                     "stages": [{"count": 2}, {"seconds": 0.5, "tint": [0, 0, 0], "at": "Item"}],
                     "weights": [0.1, 0.2], "target": "Camera", "buddy": "Item@1/Child",
                     "marks": ["Camera", "Item"], "box": "crate", "material": "shiny"},
                    {"component": "Mover", "enabled": false, "box": {"gen": "box", "size": 1}}]},
    {"name": "Child", "parent": "Item@1",
     "components": [{"component": "Marker", "id": 7, "mover": {"path": "Item@1", "component": "Mover", "index": 1},
                     "raw": "Item"}]},
    {"name": "Prefab", "template": true, "components": [{"component": "Marker", "mover": "Item"}]},
    {"name": "Keeper", "keep": true}
  ]
})";

TEST_F(SceneTest, BuildsEveryKindOfField) {
    engine::SceneBuildResult result = Build(kScene);
    for (const auto& e : result.errors) ADD_FAILURE() << e.Text();
    EXPECT_EQ(result.objects, 6);

    GameObject* camera = Find("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->tag, "MainCamera");
    EXPECT_EQ(camera->layer, 5);
    EXPECT_FLOAT_EQ(camera->transform().localPosition.z, -9.6f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 346.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->transform().localScale.y, 2.0f);

    std::vector<GameObject*> items;
    for (GameObject* root : engine.GetRootObjects())
        if (root->name == "Item") items.push_back(root);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[1]->activeSelf());
    auto movers = items[1]->GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    const Mover& m = *movers[0];
    EXPECT_FLOAT_EQ(m.speed, 5);
    EXPECT_EQ(m.steps, -2);
    EXPECT_EQ(m.seed, 4000000000u);
    EXPECT_EQ(m.mode, Mode::Jump);
    EXPECT_FLOAT_EQ(m.color.a, 0.75f);
    EXPECT_FLOAT_EQ(m.stage.seconds, 2.5f);
    EXPECT_EQ(m.stage.at.get(), camera);
    ASSERT_EQ(m.stages.size(), 2u);
    EXPECT_EQ(m.stages[0].count, 2);
    EXPECT_FLOAT_EQ(m.stages[0].seconds, 1);  // left at its default
    EXPECT_EQ(m.stages[1].at.get(), items[0]);
    EXPECT_EQ(m.target.get(), &camera->transform());
    EXPECT_EQ(m.buddy.get(), &items[1]->transform().GetChild(0).gameObject());
    ASSERT_EQ(m.marks.size(), 2u);
    EXPECT_EQ(m.marks[1].get(), items[0]);
    ASSERT_NE(m.box, nullptr);
    EXPECT_EQ(m.box->label, "crate");
    ASSERT_NE(m.material, nullptr);
    EXPECT_EQ(m.material->shader, engine::ShaderKind::Gem);
    EXPECT_EQ(m.material->mainTexture, m.box->texture);  // one asset for one id
    EXPECT_FLOAT_EQ(m.material->GetFloat(engine::MaterialProperty::Glossiness), 0.5f);
    EXPECT_NE(m.material->GetTexture(engine::MaterialProperty::SplashTex), nullptr);
    EXPECT_FALSE(movers[1]->enabled());

    const Marker* marker = items[1]->transform().GetChild(0).gameObject().GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->mover.get(), movers[1]);  // picked by type and index
    EXPECT_EQ(marker->raw, items[0]->GetComponent<Mover>());

    GameObject* prefab = Find("Prefab");
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(prefab->isTemplate());
    EXPECT_TRUE(Find("Keeper")->keptOnLoad());
}

TEST_F(SceneTest, WriteBuildWriteGivesTheSameText) {
    ASSERT_TRUE(Build(kScene).ok());
    engine::SceneWriteResult first = engine::WriteScene(engine, "first");
    for (const auto& e : first.errors) ADD_FAILURE() << e.Text();

    engine::Engine again;
    Counts otherCounts;
    RegisterTestTypes(again.GetService<engine::SceneRegistry>(), otherCounts);
    engine::SceneBuildResult rebuilt = engine::BuildScene(again, first.text, "first");
    for (const auto& e : rebuilt.errors) ADD_FAILURE() << e.Text();
    engine::SceneWriteResult second = engine::WriteScene(again, "second");
    EXPECT_TRUE(second.errors.empty());
    EXPECT_EQ(first.text, second.text);
}

TEST_F(SceneTest, WritesOnlyWhatDiffersFromTheDefaults) {
    ASSERT_TRUE(Build(R"({"objects": [
        {"name": "Plain", "components": [{"component": "Mover"}]},
        {"name": "Tuned", "components": [{"component": "Mover", "speed": 2, "steps": 4, "stage": {"count": 1}}]}
    ]})").ok());
    const std::string text = engine::WriteScene(engine).text;
    EXPECT_NE(text.find(R"({"component": "Mover"})"), std::string::npos) << text;
    // speed 2 is the default; of the stage only the count differs.
    EXPECT_NE(text.find(R"({"component": "Mover", "steps": 4, "stage": {"count": 1}})"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"transform\""), std::string::npos) << text;
}

TEST_F(SceneTest, RotationsReadBackBitForBit) {
    // One a designer writes in degrees, one made in code that no short
    // Euler angles give exactly.
    ASSERT_TRUE(Build(R"({"objects": [{"name": "Tilted", "transform": {"rotation": [-14, 30, 0]}}]})").ok());
    GameObject& looking = engine.CreateObject("Looking");
    looking.transform().localPosition = {0, 4.3f, -9.6f};
    looking.transform().LookAt(engine::Vector3{0, 0.35f, 0});
    const std::string text = engine::WriteScene(engine).text;
    EXPECT_NE(text.find(R"("rotation": [-14, 30, 0])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("quaternion": [)"), std::string::npos) << text;

    engine::Engine again;
    Counts otherCounts;
    RegisterTestTypes(again.GetService<engine::SceneRegistry>(), otherCounts);
    ASSERT_TRUE(engine::BuildScene(again, text, "again").ok());
    for (const char* name : {"Tilted", "Looking"}) {
        GameObject* a = Find(name);
        GameObject* b = nullptr;
        for (GameObject* root : again.GetRootObjects())
            if (root->name == name) b = root;
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->transform().localRotation, b->transform().localRotation) << name;
    }
}

TEST_F(SceneTest, GeneratorsAreMemoisedByParameters) {
    ASSERT_TRUE(Build(R"({"assets": {"a": {"gen": "flat_texture", "size": 8}},
      "objects": [
        {"name": "A", "components": [{"component": "Mover", "box": {"gen": "box", "size": 1, "texture": "a"}}]},
        {"name": "B", "components": [{"component": "Mover", "box": {"gen": "box", "size": 1, "texture": "a"}}]},
        {"name": "C", "components": [{"component": "Mover", "box": {"gen": "box", "size": 2}}]}
    ]})").ok());
    EXPECT_EQ(counts.boxes, 2);
    EXPECT_EQ(counts.textures, 1);
    EXPECT_EQ(Find("A")->GetComponent<Mover>()->box, Find("B")->GetComponent<Mover>()->box);
    EXPECT_NE(Find("A")->GetComponent<Mover>()->box, Find("C")->GetComponent<Mover>()->box);

    // A later build (a reload) with the same calls makes nothing new.
    ASSERT_TRUE(Build(R"({"objects": [{"name": "D", "components": [{"component": "Mover", "box": {"gen": "box", "size": 2}}]}]})").ok());
    EXPECT_EQ(counts.boxes, 2);
}

TEST_F(SceneTest, KeptRootIsReusedOnTheNextBuild) {
    const char* text = R"({"objects": [{"name": "Music", "keep": true, "components": [{"component": "Marker", "id": 1}]}]})";
    ASSERT_TRUE(Build(text).ok());
    ASSERT_TRUE(Build(text).ok());
    int music = 0;
    for (GameObject* root : engine.GetRootObjects()) music += root->name == "Music";
    EXPECT_EQ(music, 1);
}

struct Seen : engine::ComponentOf<Seen> {
    float value = 0, seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
    template <class V>
    void Fields(V& v) { v("value", value); }
};

TEST_F(SceneTest, FieldsAreInPlaceBeforeAwake) {
    engine.GetService<engine::SceneRegistry>().AddComponentType<Seen>("Seen");
    ASSERT_TRUE(Build(R"({"objects": [{"name": "S", "components": [{"component": "Seen", "value": 3}]}]})").ok());
    EXPECT_FLOAT_EQ(Find("S")->GetComponent<Seen>()->seenInAwake, 3);
}

}  // namespace
}  // namespace scenetest
