/*
 * Puts text, font and sprite for the device language on an object when it wakes. Text comes
 * through the static lookups of LocalizationManager, so a label that wakes before the manager has
 * loaded its table keeps its scene text. Images do not use the manager: they choose from their own
 * list by system language.
 */
#include "ui/localization_components.h"

#include "platform/device.h"
#include "ui/localization_manager.h"

namespace BaseModule {

// ---- LocalizedText ----

void LocalizedText::Awake() { SetText(key); }

ui::Text* LocalizedText::Label() const { return GetComponent<ui::Text>(); }

void LocalizedText::ApplyFont(ui::Text& label) const {
    if (!useLocalFont) return;
    LocalizationManager::ApplyLocalizedFont(label);
}

void LocalizedText::SetText(const std::string& textKey) {
    ui::Text* label = Label();
    if (!label) {
        engine::LogError("LocalizedText on \"" + name() + "\" has no label");
        return;
    }
    // Checked first because GetLocalizedValue answers a missing key with a not-found message,
    // which would overwrite the scene text.
    if (LocalizationManager::HasLocalizedValue(textKey)) {
        std::string value = LocalizationManager::GetLocalizedValue(textKey);
        label->text = upperCase ? ui::ToUpper(value, engine::Device::systemLanguage()) : std::move(value);
    }
    ApplyFont(*label);
}

void LocalizedText::Append(const std::string& value, const std::string& delimeter) {
    ui::Text* label = Label();
    if (!label) {
        engine::LogError("LocalizedText on \"" + name() + "\" has no label");
        return;
    }
    // The head is looked up again from `key`, so a second call replaces the earlier value: a head
    // "Score" with delimiter ": " and values "5", then "7", ends as "Score: 7".
    std::string head = LocalizationManager::GetLocalizedValue(key);
    if (upperCase) head = ui::ToUpper(head, engine::Device::systemLanguage());
    label->text = head + delimeter + value;
    ApplyFont(*label);
}

// ---- LocalizedImage ----

void LocalizedImage::Awake() {
    _dict.clear();
    for (const auto& entry : images) {
        // emplace leaves an existing entry untouched, so the list order decides between
        // duplicates.
        if (!_dict.emplace(entry.locale, entry.sprite).second)
            engine::LogError("LocalizedImage on \"" + name() + "\": two images for " + entry.locale +
                             "; the first one is kept");
    }
    _image = GetComponent<ui::Image>();
    if (!_image) {
        engine::LogError("LocalizedImage on \"" + name() + "\" has no image");
        return;
    }
    auto it = _dict.find(engine::Device::systemLanguage());
    if (it == _dict.end()) it = _dict.find(DefaultLocale);
    if (it == _dict.end()) {
        engine::LogError("LocalizedImage on \"" + name() + "\" has no image for " + DefaultLocale);
        return;
    }
    _image->overrideSprite = it->second;
}

}  // namespace BaseModule
