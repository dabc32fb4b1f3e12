#include "app/device_facts.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/platform.h"

namespace app {
namespace {

bool IsDeviceId(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string NewDeviceId() {
    std::random_device source;
    std::ostringstream out;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        out << part;
    }
    return out.str();
}

std::string SystemLocale() {
    // The first preferred locale SDL reports (it reads LANGUAGE, LC_ALL and
    // LANG on Linux) as "language_COUNTRY" or "language"; "" when it knows none.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string language = locales[0].language ? locales[0].language : "";
        if (!language.empty() && locales[0].country && *locales[0].country)
            language += std::string("_") + locales[0].country;
        SDL_free(locales);
        return language;
    }
    return "";
}

}  // namespace

std::string LanguageNameForLocale(const std::string& locale) {
    std::string code, country;
    std::size_t i = 0;
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-'))
        for (++i; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
            country += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    // Chinese is written in two scripts: traditional where these regions
    // (or the script tag "Hant") say so, simplified elsewhere.
    if (code == "zh")
        return country == "TW" || country == "HK" || country == "MO" || country == "HANT" ? "ChineseTraditional"
                                                                                         : "ChineseSimplified";
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"}, {"ru", "Russian"}, {"de", "German"},  {"fr", "French"},    {"es", "Spanish"},
        {"it", "Italian"}, {"pt", "Portuguese"}, {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"pl", "Polish"},
        {"tr", "Turkish"}, {"ja", "Japanese"}, {"ko", "Korean"},   {"ar", "Arabic"},
    };
    for (auto [c, name] : kNames)
        if (code == c) return name;
    return "Unknown";
}

engine::DeviceFacts DesktopDeviceFacts(const std::filesystem::path& folder) {
    const auto file = folder / "device_id";
    std::string id;
    if (std::ifstream in(file); in) std::getline(in, id);
    if (!IsDeviceId(id)) {
        if (!id.empty()) engine::LogWarning("Device id in " + file.string() + " is malformed; a new one is made");
        id = NewDeviceId();
        std::ofstream out(file, std::ios::trunc);
        out << id << '\n';
        if (!out) engine::LogError("Cannot write " + file.string() + "; the device id lasts for this run only");
    }
    engine::DeviceFacts facts;
    facts.deviceUniqueIdentifier = id;
    std::string locale = SystemLocale();
    facts.systemLanguage = locale.empty() ? engine::Device::DefaultSystemLanguage : LanguageNameForLocale(locale);
    return facts;
}

void SetUpDeviceFacts(const std::filesystem::path& folder) {
    engine::Platform::Current().device = DesktopDeviceFacts(folder);
}

}  // namespace app
