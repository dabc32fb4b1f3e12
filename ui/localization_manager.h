// LocalizationManager: the text table of the device's language and the
// filling of labels from it by key.
//
// The language is the system language (engine::Device::systemLanguage()).
// The scene lists the tables in `texts`; the first entry whose `languages`
// name the system language is loaded. When none does, the warning "No
// localize file " is logged and the entry of `fallbackLanguage` ("English")
// is loaded instead; without such an entry the table stays empty and every
// label keeps its scene text.
//
// Table resources (engine::Resources) are JSON:
//   {"items": [{"key": "order", "value": "Order"}, ...]}
// Values are templates with positional placeholders {0}, {1}, ...
//
// Lifetimes:
//   process   Instance: the first manager created survives screen loads; a
//             later one destroys its own object.
//   run       the loaded table (kept by that first manager)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "ui/localization_format.h"

namespace BaseModule {

// The table's records as they stand in the resource.
struct LocalizedData {
    struct LocalizationItem {
        std::string key;
        std::string value;
    };
    struct LocalizationData {
        std::vector<LocalizationItem> items;
    };

    // Reads a table. Malformed JSON, or a root without an "items" array, is
    // nullopt with `error` set; an item without a text key or value is
    // skipped and described in `error` (the other items are kept).
    static std::optional<LocalizationData> Parse(std::string_view json, std::string& error);
};

class LocalizationManager : public engine::ComponentOf<LocalizationManager> {
public:
    static constexpr const char* NotInitedMessage = "Localization manager not inited yet";
    static constexpr const char* NoFileMessage = "No localize file ";
    static constexpr const char* NotFoundTemplate = "Text with key {0} not found, args={1}";

    struct LocalizationFile {
        std::vector<std::string> languages;  // system languages that use this table
        std::string file;                    // resource name of the table
        std::shared_ptr<ui::Font> font;      // may be absent
        // Without `font`: fonts the UI system finds by name (see
        // UISystem::GetFont), for bold labels and for the others; an empty
        // name leaves that kind of label with its own font.
        std::string fontName;
        std::string boldFontName;

        template <class V>
        void Fields(V& v) {
            v("languages", languages);
            v("file", file);
            v("font", font);
            v("fontName", fontName);
            v("boldFontName", boldFontName);
        }
    };

    // ---- scene settings ----
    std::vector<LocalizationFile> texts;
    // The language whose table serves a system language that no entry names.
    std::string fallbackLanguage = "English";

    template <class V>
    void Fields(V& v) {
        v("texts", texts);
        v("fallbackLanguage", fallbackLanguage);
    }

    // ---- process-wide ----
    static inline engine::ProcessLocal<engine::Ref<LocalizationManager>> Instance;

    // True when the manager exists and the table has `key`.
    static bool HasLocalizedValue(const std::string& key);
    // The filled template of `key`. No manager: a warning and "". A missing
    // key, or a template that cannot be filled (logged as an error), gives
    // "Text with key <key> not found, args=<values joined with ",">".
    static std::string GetLocalizedValue(const std::string& key, const LocalizedArgs& values = {});
    // Sets the label to the filled template of `key` and, when the table has
    // a font, the label's font. A missing key, an absent label or a template
    // that cannot be filled (logged as an error) leaves the label as it was.
    static void SetLocalizedText(ui::Text* text, const std::string& key, const LocalizedArgs& values = {});
    static void SetLocalizedText(const engine::Ref<ui::Text>& text, const std::string& key,
                                 const LocalizedArgs& values = {}) {
        SetLocalizedText(text.get(), key, values);
    }
    // Counted texts: the form of `key` that the loaded table's language uses
    // for `count` (see plural_rules.h: "coins_one", "coins_few", ...), filled
    // with the count as {0}. A table without that form falls back to
    // "<key>_other", then to `key` itself.
    static std::string GetLocalizedCount(const std::string& key, long long count);
    static void SetLocalizedCount(ui::Text* text, const std::string& key, long long count);

    // The font of the loaded table; nullptr without a manager or a font.
    static std::shared_ptr<ui::Font> LocalizedFont();
    // Gives the label the loaded table's font: `font`, else the named font
    // for its style. Nothing changes without a manager or a font.
    static void ApplyLocalizedFont(ui::Text& label);

    // The loaded table's entry (nullptr when none was loaded), for tests and tools.
    const LocalizationFile* loadedFile() const;
    std::size_t size() const { return _localizedText.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    int FindFile(std::string_view language) const;  // index into texts, or -1
    void Load(const LocalizationFile& file);
    // The filled template, or nullopt (error logged) when it cannot be filled;
    // also nullopt without the key (nothing logged).
    std::optional<std::string> Fill(const std::string& key, const LocalizedArgs& values) const;

    // The key of the form `count` takes (the base key without a manager).
    static std::string CountedKey(const std::string& key, long long count);

    std::unordered_map<std::string, std::string> _localizedText;  // key -> template
    int _loadedIndex = -1;                                         // into `texts`
    std::string _loadedLanguage;  // whose plural rules apply: the system's or the fallback
};

}  // namespace BaseModule
