/*
 * Looks up settings as text, where a stored value wins over a declared default. Declarations form
 * one process-wide list, while values belong to the current Platform and change with
 * Platform::Install. Loading parses into a separate map first, and Merge copies it over the stored
 * values only on success. Declare keys before loading, since undeclared ones are reported as
 * unknown, though their values are still kept. GetInt and GetBool parse the text on each call, so
 * text of the wrong kind shows up when read, not when loaded.
 */
#include "platform/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"
#include "platform/platform.h"

namespace engine {
namespace {

std::vector<SettingDef>& Definitions() {
    static std::vector<SettingDef> defs;
    return defs;
}

// The pointer leads into the vector, so it must not be kept across a Declare, which may move the
// elements.
const SettingDef* FindDef(const std::string& key) {
    for (const auto& d : Definitions())
        if (d.key == key) return &d;
    return nullptr;
}

// Lets the first few problems of one kind through to the log and counts the
// rest, so a file of many thousand bad keys gives a few lines and a summary.
class RepeatCap {
  public:
    // Of 25 problems, the first ten return true and Dropped() ends at 15.
    bool Take() {
        if (listed_ < kListed) {
            ++listed_;
            return true;
        }
        ++dropped_;
        return false;
    }
    long long Dropped() const { return dropped_; }

  private:
    static constexpr int kListed = 10;
    int listed_ = 0;
    long long dropped_ = 0;
};

}  // namespace

SettingValues& Settings::Values() { return Platform::Current().settings; }

void Settings::Declare(SettingDef def) {
    for (auto& d : Definitions()) {
        // Declaring a key again replaces its definition in place, so keys stay unique and FindDef
        // has one match at most.
        if (d.key == def.key) {
            d = std::move(def);
            return;
        }
    }
    Definitions().push_back(std::move(def));
}

const std::vector<SettingDef>& Settings::Known() { return Definitions(); }

namespace {

// A failed read leaves the stored settings untouched. A good one overwrites key by key, so later
// loads win and keys they do not mention survive.
void Merge(Result<SettingValues> read) {
    if (!read) {
        LogError(read.error().message);
        return;
    }
    for (auto& [key, value] : *read) Platform::Current().settings[key] = std::move(value);
}

}  // namespace

void Settings::LoadFile(const std::filesystem::path& file) { Merge(ReadFile(file)); }

void Settings::LoadJson(const std::string& text, const std::string& sourceName) { Merge(ParseJson(text, sourceName)); }

Result<SettingValues> Settings::ReadFile(const std::filesystem::path& file, IfMissing ifMissing) {
    std::error_code ec;
    // A missing file is not an error: the empty result changes nothing when merged. A file that
    // exists but cannot be opened is an error.
    if (!std::filesystem::exists(file, ec)) {
        if (ifMissing == IfMissing::Warn)
            LogWarning("Settings file " + file.string() + " does not exist; using defaults");
        return SettingValues{};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"Settings file " + file.string() + " cannot be read; using defaults"};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), file.string());
}

Result<SettingValues> Settings::ParseJson(const std::string& text, const std::string& sourceName) {
    // With exceptions off, malformed text gives a discarded value, which the next check turns into
    // an Error.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object())
        return Error{"Settings file " + sourceName + " is not a JSON object; using defaults"};
    SettingValues values;
    RepeatCap unknownKeys, badValues;
    for (const auto& [key, value] : doc.items()) {
        const SettingDef* def = FindDef(key);
        // Take() runs only for unknown keys, so known ones do not use up the ten log lines.
        if (!def && unknownKeys.Take())
            LogWarning("Settings file " + sourceName + ": unknown key \"" + key + "\"");
        std::string asText;
        if (value.is_string()) {
            asText = value.get<std::string>();
        } else if (value.is_boolean()) {
            asText = value.get<bool>() ? "true" : "false";
        } else if (value.is_number_integer()) {
            asText = std::to_string(value.get<long long>());
        } else if (value.is_number()) {
            // Fractions keep their JSON form: 2.0 becomes "2.0", which GetInt does not accept as a
            // whole number.
            asText = value.dump();
        } else {
            // The value itself is never logged: it may be a secret.
            if (badValues.Take())
                LogError("Settings file " + sourceName + ": key \"" + key +
                     "\" must be a string, number or bool; using its default");
            continue;
        }
        values[key] = asText;
    }
    if (unknownKeys.Dropped() > 0)
        LogWarning("Settings file " + sourceName + ": " + std::to_string(unknownKeys.Dropped()) +
                   " more unknown keys not listed");
    if (badValues.Dropped() > 0)
        LogError("Settings file " + sourceName + ": " + std::to_string(badValues.Dropped()) +
                 " more keys that are not a string, number or bool not listed; they use their defaults");
    return values;
}

std::string Settings::GetString(const std::string& key) {
    auto it = Values().find(key);
    // A stored empty string also wins over the declared default.
    if (it != Values().end()) return it->second;
    const SettingDef* def = FindDef(key);
    // A key that is neither stored nor declared gives an empty string, which GetInt and GetBool
    // treat as unset: they return the fallback without logging.
    return def ? def->defaultValue : std::string();
}

int Settings::GetInt(const std::string& key, int fallback) {
    std::string text = GetString(key);
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used);
        // The whole text must be used: "12px" parses as 12 but uses two of four characters, so it
        // is refused. Text without a number, or a number too large for int, throws and ends at the
        // same fallback.
        if (used == text.size()) return v;
    } catch (...) {
    }
    if (!text.empty()) LogError("Setting \"" + key + "\" is not a whole number; using " + std::to_string(fallback));
    return fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    std::string text = GetString(key);
    // Only these exact spellings count; "TRUE" is logged and gives the fallback.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    if (!text.empty()) LogError("Setting \"" + key + "\" is not true or false; using the default");
    return fallback;
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

// Definitions stay, so GetString returns the declared defaults again.
void Settings::ResetToDefaults() { Values().clear(); }

}  // namespace engine
