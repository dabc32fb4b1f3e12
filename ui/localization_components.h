// Components that localize what is on their object when it is created:
//   LocalizedText    the label on the same object, from a key of the table
//   LocalizedImage   the image on the same object, by system language
//   LocalizedButton  a marker for localized buttons, without behaviour
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace BaseModule {

class LocalizedText : public engine::ComponentOf<LocalizedText> {
public:
    // ---- scene settings ----
    std::string key;
    bool upperCase = false;    // upper-cased by the rules of the system language
    bool useLocalFont = true;  // take the table's font when it has one

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("upperCase", upperCase);
        v("useLocalFont", useLocalFont);
    }

    // Label = the key's text without arguments (upper-cased when upperCase),
    // when the table has the key; then the table's font. `key` is not changed.
    void SetText(const std::string& textKey);
    // Label = the text of `key` (upper-cased when upperCase) + delimeter + value.
    void Append(const std::string& value, const std::string& delimeter);

    void Awake() override;

private:
    ui::Text* Label() const;
    void ApplyFont(ui::Text& label) const;
};

class LocalizedImage : public engine::ComponentOf<LocalizedImage> {
public:
    static constexpr const char* DefaultLocale = "Russian";  // serves languages without an entry

    struct ImageLocaleSettings {
        std::string locale;  // system language
        std::shared_ptr<engine::Sprite> sprite;

        template <class V>
        void Fields(V& v) {
            v("locale", locale);
            v("sprite", sprite);
        }
    };

    // ---- scene settings ----
    std::vector<ImageLocaleSettings> images;

    template <class V>
    void Fields(V& v) {
        v("images", images);
    }

    void Awake() override;

private:
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> _dict;  // language -> sprite
    engine::Ref<ui::Image> _image;
};

class LocalizedButton : public engine::ComponentOf<LocalizedButton> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace BaseModule
