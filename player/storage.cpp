/*
 * Reads and writes typed values through engine::Prefs(). Bools pass through the int functions and
 * arrays through the string functions, so they share the same save after each write. The sound and
 * vibration setters also raise their event, once the value is stored.
 */
#include "player/storage.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/process_state.h"
#include "player/list_encoding.h"

engine::ProcessLocal<engine::Event<bool>> Storage::OnSoundEnableChanged;
engine::ProcessLocal<engine::Event<bool>> Storage::OnVibroEnableChanged;

std::string Storage::GetString(const std::string& key, const std::string& def) {
    return engine::Prefs().GetString(key, def);
}

void Storage::SetString(const std::string& key, const std::string& value) {
    engine::Prefs().SetString(key, value);
    engine::Prefs().Save();
}

int Storage::GetInt(const std::string& key, int def) { return engine::Prefs().GetInt(key, def); }

void Storage::SetInt(const std::string& key, int value) {
    engine::Prefs().SetInt(key, value);
    engine::Prefs().Save();
}

float Storage::GetFloat(const std::string& key, float def) { return engine::Prefs().GetFloat(key, def); }

void Storage::SetFloat(const std::string& key, float value) {
    engine::Prefs().SetFloat(key, value);
    engine::Prefs().Save();
}

// The default is turned into 1 or 0 first, so a stored value and an absent key go through the same
// test; a stored 2 reads as false.
bool Storage::GetBool(const std::string& key, bool defValue) { return GetInt(key, defValue ? 1 : 0) == 1; }

void Storage::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

std::vector<int> Storage::GetArray(const std::string& key, std::vector<int> defValues) {
    // The key is checked separately because GetString gives "" for an absent key, which would look
    // like a text that does not parse and lose the defaults.
    if (!engine::Prefs().HasKey(key)) return defValues;
    auto values = ListEncoding::ParseSpaceList(GetString(key));
    if (!values) {
        engine::LogError("Problem with parse int array");
        return {};
    }
    // Moves the vector out of the optional instead of copying it.
    return std::move(*values);
}

void Storage::SetArray(const std::string& key, std::span<const int> array) {
    SetString(key, ListEncoding::JoinSpaceList(array));
}

void Storage::Clear() {
    engine::Prefs().DeleteAll();
    engine::Prefs().Save();
}

bool Storage::LicenseAgreementWasShown() { return GetBool(LicenseAgreementShownKey, false); }
void Storage::SetLicenseAgreementWasShown(bool value) { SetBool(LicenseAgreementShownKey, value); }

bool Storage::SoundsEnabled() { return GetBool(SoundsEnabledKey, true); }

void Storage::SetSoundsEnabled(bool value) {
    // Storing comes before the event, so a handler that asks SoundsEnabled() already gets the new
    // value.
    SetBool(SoundsEnabledKey, value);
    OnSoundEnableChanged->Invoke(value);
}

bool Storage::VibroEnabled() { return GetBool(VibroEnabledKey, true); }

void Storage::SetVibroEnabled(bool value) {
    SetBool(VibroEnabledKey, value);
    OnVibroEnableChanged->Invoke(value);
}
