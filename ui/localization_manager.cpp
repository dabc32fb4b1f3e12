/*
 * Loads one JSON table into a map from key to template and serves texts, counted forms and fonts
 * from it. Awake picks the entry and Load fills the map; the static calls then reach both through
 * Instance and have their own answer for when no manager exists. Fill is the common path for
 * texts: on its nullopt GetLocalizedValue returns a visible message, while SetLocalizedText leaves
 * the label alone. The loaded index leads to the table's fonts, and the loaded language selects
 * the plural rules.
 */
#include "ui/localization_manager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/device.h"
#include "platform/resources.h"
#include "ui/plural_rules.h"

namespace BaseModule {
namespace {

std::string NotFoundText(const std::string& key, const LocalizedArgs& values) {
    // The joined arguments go in as one value: key "order" with 3 and "x" gives "Text with key
    // order not found, args=3,x".
    return FormatLocalized(LocalizationManager::NotFoundTemplate, {key, JoinLocalizedArgs(values)})
        .value_or(std::string());
}

}  // namespace

// ---- table records ----

std::optional<LocalizedData::LocalizationData> LocalizedData::Parse(std::string_view json, std::string& error) {
    error.clear();
    // The last argument turns exceptions off, so malformed input comes back as a discarded value.
    nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "the table is not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("items") || !root["items"].is_array()) {
        error = "the table has no \"items\" array";
        return std::nullopt;
    }
    LocalizationData data;
    const auto& items = root["items"];
    data.items.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const bool usable = item.is_object() && item.contains("key") && item["key"].is_string() &&
                            item.contains("value") && item["value"].is_string();
        if (!usable) {
            // Messages add up so that a single load reports every bad item. A non-empty error can
            // therefore accompany a usable result.
            if (!error.empty()) error += "; ";
            error += "item " + std::to_string(i) + " has no text key and value";
            continue;
        }
        data.items.push_back({item["key"].get<std::string>(), item["value"].get<std::string>()});
    }
    return data;
}

// ---- manager lifecycle ----

void LocalizationManager::Awake() {
    // A later manager leaves before touching Instance or reading a table, so the first one's texts
    // stay in use.
    if (Instance && Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());

    _localizedText.clear();
    _loadedLanguage = engine::Device::systemLanguage();
    _loadedIndex = FindFile(_loadedLanguage);
    if (_loadedIndex < 0) {
        engine::LogWarning(NoFileMessage);
        // Plural rules must fit the table being read, so the language changes together with the
        // entry.
        _loadedLanguage = fallbackLanguage;
        if (!fallbackLanguage.empty()) _loadedIndex = FindFile(fallbackLanguage);
    }
    // The index is kept even if Load cannot read the table; the entry's font is then still applied
    // to labels.
    if (_loadedIndex >= 0) Load(texts[_loadedIndex]);
}

void LocalizationManager::OnDestroy() {
    // Only the registered manager clears Instance, so the removal of a duplicate does not cut off
    // the lookups.
    if (Instance.get() == this) Instance = nullptr;
}

int LocalizationManager::FindFile(std::string_view language) const {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& languages = texts[i].languages;
        if (std::find(languages.begin(), languages.end(), language) != languages.end()) return static_cast<int>(i);
    }
    return -1;
}

const LocalizationManager::LocalizationFile* LocalizationManager::loadedFile() const {
    return _loadedIndex >= 0 && _loadedIndex < static_cast<int>(texts.size()) ? &texts[_loadedIndex] : nullptr;
}

void LocalizationManager::Load(const LocalizationFile& file) {
    _localizedText.clear();
    std::optional<std::string> text = engine::Resources::LoadText(file.file);
    if (!text) return;  // the loader has logged why
    std::string error;
    std::optional<LocalizedData::LocalizationData> data = LocalizedData::Parse(*text, error);
    // Logged before the test of `data`, since a table with skipped items has both an error and
    // data.
    if (!error.empty()) engine::LogError("Localization table \"" + file.file + "\": " + error);
    if (!data) return;
    for (auto& item : data->items) {
        // The first entry of a key wins. Testing before the moves keeps item.key intact for the
        // warning.
        if (_localizedText.count(item.key)) {
            engine::LogWarning("Key " + item.key + " is already exist");
            continue;
        }
        _localizedText.emplace(std::move(item.key), std::move(item.value));
    }
}

// ---- lookups ----

std::optional<std::string> LocalizationManager::Fill(const std::string& key, const LocalizedArgs& values) const {
    // A missing key returns silently, because each caller decides what that means; only a template
    // that fails to fill is logged here.
    auto it = _localizedText.find(key);
    if (it == _localizedText.end()) return std::nullopt;
    std::optional<std::string> filled = FormatLocalized(it->second, values);
    if (!filled) engine::LogError("Localization exception " + key + ", values=" + JoinLocalizedArgs(values));
    return filled;
}

bool LocalizationManager::HasLocalizedValue(const std::string& key) {
    return Instance && Instance->_localizedText.count(key) > 0;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key, const LocalizedArgs& values) {
    if (!Instance) {
        engine::LogWarning(NotInitedMessage);
        return "";
    }
    if (std::optional<std::string> filled = Instance->Fill(key, values)) return *filled;
    return NotFoundText(key, values);
}

// Chooses a key and leaves the filling to the caller. The base key is returned without a test, so
// when no form exists the not-found text names the key the caller passed.
std::string LocalizationManager::CountedKey(const std::string& key, long long count) {
    if (!Instance) return key;
    const std::string language = Instance->_loadedLanguage;
    const std::string formKey = key + std::string(PluralSuffix(PluralCategoryFor(language, count)));
    if (Instance->_localizedText.count(formKey)) return formKey;
    const std::string other = key + std::string(PluralSuffix(PluralCategory::Other));
    return Instance->_localizedText.count(other) ? other : key;
}

std::string LocalizationManager::GetLocalizedCount(const std::string& key, long long count) {
    return GetLocalizedValue(CountedKey(key, count), {count});
}

void LocalizationManager::SetLocalizedCount(ui::Text* text, const std::string& key, long long count) {
    SetLocalizedText(text, CountedKey(key, count), {count});
}

void LocalizationManager::SetLocalizedText(ui::Text* text, const std::string& key, const LocalizedArgs& values) {
    if (!Instance) {
        engine::LogWarning(NotInitedMessage);
        return;
    }
    if (!text) return;
    // The text is complete before the label is touched, so a failure changes neither its text nor
    // its font.
    std::optional<std::string> filled = Instance->Fill(key, values);
    if (!filled) return;
    text->text = std::move(*filled);
    ApplyLocalizedFont(*text);
}

void LocalizationManager::ApplyLocalizedFont(ui::Text& label) {
    if (!Instance) return;
    const LocalizationFile* file = Instance->loadedFile();
    if (!file) return;
    // A font object takes precedence over both names.
    if (file->font) {
        label.SetFont(file->font);
        return;
    }
    // A bold label uses boldFontName only if it is set; otherwise it shares fontName with the
    // other labels.
    const std::string& name =
        label.fontStyle == ui::FontStyle::Bold && !file->boldFontName.empty() ? file->boldFontName : file->fontName;
    if (name.empty()) return;
    // The old font object is cleared so that it does not stay on the label beside the new name.
    label.font = nullptr;
    label.fontName = name;
}

std::shared_ptr<ui::Font> LocalizationManager::LocalizedFont() {
    if (!Instance) return nullptr;
    const LocalizationFile* file = Instance->loadedFile();
    return file ? file->font : nullptr;
}

}  // namespace BaseModule
