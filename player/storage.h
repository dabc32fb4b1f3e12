// Storage: the game's typed view of the preferences store (engine::Prefs()).
// Bools are ints (1 true, anything else false), int arrays are space lists,
// and three application-wide flags raise an event when written. Every write
// made here is flushed at once (IPreferences::Save).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/process_state.h"

class Storage {
  public:
    static constexpr const char* LicenseAgreementShownKey = "license_agreement_shown";
    static constexpr const char* SoundsEnabledKey = "sounds_enabled";
    static constexpr const char* VibroEnabledKey = "vibro_enabled";

    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetFloat(const std::string& key, float value);

    // True exactly when the stored int (or `defValue` as 1 or 0) equals 1.
    static bool GetBool(const std::string& key, bool defValue = false);
    static void SetBool(const std::string& key, bool value);

    // The space list stored at `key`. An absent key gives `defValues` back
    // itself: pass it with std::move and the very same buffer is returned, no
    // copy is made. A stored text that does not parse (including the empty
    // text of an array saved empty) logs "Problem with parse int array" and
    // gives an empty array; the stored text is left as it is.
    static std::vector<int> GetArray(const std::string& key, std::vector<int> defValues = {});
    static void SetArray(const std::string& key, std::span<const int> array);

    // Deletes every key of the store, the game's progress included.
    static void Clear();

    // "license_agreement_shown", default false.
    static bool LicenseAgreementWasShown();
    static void SetLicenseAgreementWasShown(bool value);
    // "sounds_enabled", default true; a write raises OnSoundEnableChanged->
    static bool SoundsEnabled();
    static void SetSoundsEnabled(bool value);
    // "vibro_enabled", default true; a write raises OnVibroEnableChanged-> Not
    // the game's vibration switch "VibroEnabled" of UserData.
    static bool VibroEnabled();
    static void SetVibroEnabled(bool value);

    // Raised after the new value is stored and flushed, even when it did not
    // change. Process-wide; a process reset drops every handler.
    static engine::ProcessLocal<engine::Event<bool>> OnSoundEnableChanged;
    static engine::ProcessLocal<engine::Event<bool>> OnVibroEnableChanged;
};
