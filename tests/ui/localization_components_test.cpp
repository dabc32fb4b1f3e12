/*
 * Checks the components that localize a label or a picture when they wake. Objects are built
 * inside a BeginBuild scope, so the component's fields are in place by then. The label test needs
 * a manager first, because its texts come from the manager's table; the image tests make none, as
 * each image component carries its own sprites by language.
 */
#include "localization_fixture.h"

#include "ui/localization_components.h"

namespace localization_test {
namespace {

using BaseModule::LocalizedImage;
using BaseModule::LocalizedText;

class Components : public Localization {
protected:
    // A label with a LocalizedText made with `key` and `upperCase`.
    LocalizedText& MakeLocalizedLabel(const std::string& key, bool upperCase, const std::string& sceneText) {
        // Waking waits until this scope ends on return, so the key, the case flag and the scene
        // text set below are already there when LocalizedText fills the label.
        auto scope = e->BeginBuild();
        auto& object = e->CreateObject("Label");
        object.AddComponent<ui::Text>().text = sceneText;
        auto& localized = object.AddComponent<LocalizedText>();
        localized.key = key;
        localized.upperCase = upperCase;
        return localized;
    }
    static std::string LabelOf(const LocalizedText& c) { return c.GetComponent<ui::Text>()->text; }
};

TEST_F(Components, LocalizedTextFillsItsLabelWhenCreated) {
    // Must come before the manager is made, since the manager picks its table by the language when
    // it wakes.
    engine::Device::SetSystemLanguage("Russian");
    MakeEnglishAndRussian();
    LocalizedText& upper = MakeLocalizedLabel("order", true, "scene");
    // The table holds "Заказ", so the upper-casing has to work beyond ASCII letters.
    EXPECT_EQ(LabelOf(upper), "ЗАКАЗ");
    EXPECT_EQ(upper.GetComponent<ui::Text>()->font, russianFont);

    LocalizedText& missing = MakeLocalizedLabel("no_such_key", false, "scene");
    EXPECT_EQ(LabelOf(missing), "scene");

    LocalizedText& plain = MakeLocalizedLabel("order", false, "scene");
    plain.useLocalFont = false;
    // The component has already woken by now, so the font is cleared by hand; it must stay null
    // when SetText runs with useLocalFont off.
    plain.GetComponent<ui::Text>()->font = nullptr;
    plain.SetText("order");
    EXPECT_EQ(LabelOf(plain), "Заказ");
    EXPECT_EQ(plain.GetComponent<ui::Text>()->font, nullptr);
    EXPECT_EQ(plain.key, "order");

    // The second argument goes between the present text and the first: "ЗАКАЗ", then " #", then
    // "5".
    upper.Append("5", " #");
    EXPECT_EQ(LabelOf(upper), "ЗАКАЗ #5");
}

TEST_F(Components, LocalizedImageShowsTheLanguageSpriteOrTheRussianOne) {
    auto english = std::make_shared<engine::Sprite>();
    auto russian = std::make_shared<engine::Sprite>();
    // Builds a new picture for each call, because the sprite is chosen when the component wakes.
    auto make = [&] {
        auto scope = e->BeginBuild();
        auto& object = e->CreateObject("Picture");
        ui::Image& image = object.AddComponent<ui::Image>();
        object.AddComponent<LocalizedImage>().images = {{"English", english}, {"Russian", russian}};
        return &image;
    };
    engine::Device::SetSystemLanguage("English");
    EXPECT_EQ(make()->overrideSprite, english);
    engine::Device::SetSystemLanguage("Japanese");
    // Japanese has no sprite, and the Russian one is taken although English stands first in the
    // list.
    EXPECT_EQ(make()->overrideSprite, russian);
}

TEST_F(Components, LocalizedImageSetupFaultsAreLogged) {
    auto first = std::make_shared<engine::Sprite>();
    auto second = std::make_shared<engine::Sprite>();
    ui::Image* image = nullptr;
    {
        // The inner block ends the scope, so the component has woken before the checks below.
        auto scope = e->BeginBuild();
        auto& object = e->CreateObject("Picture");
        image = &object.AddComponent<ui::Image>();
        object.AddComponent<LocalizedImage>().images = {{"English", first}, {"English", second}};
    }
    // Of two entries for one language the first is used.
    EXPECT_EQ(image->overrideSprite, first);
    EXPECT_EQ(Errors("two images for English"), 1);

    engine::Device::SetSystemLanguage("German");
    {
        auto scope = e->BeginBuild();
        auto& object = e->CreateObject("Picture");
        image = &object.AddComponent<ui::Image>();
        object.AddComponent<LocalizedImage>().images = {{"English", first}};
    }
    // Neither German nor the Russian substitute is in the list, so no sprite is set and the error
    // names Russian.
    EXPECT_EQ(image->overrideSprite, nullptr);
    EXPECT_EQ(Errors("has no image for Russian"), 1);
}

}  // namespace
}  // namespace localization_test
