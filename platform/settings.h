// Settings read at start from one JSON object (the settings file): service
// addresses, SDK keys, plugin class paths, mail account. Code asks for a key
// and gets the file's value or the default the caller registered. Keys marked
// secret never reach the log.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/result.h"

namespace engine {

// Values read from the settings file (or set by tests and options), by key.
// The installed platform holds the process's values (platform/platform.h).
using SettingValues = std::map<std::string, std::string>;

struct SettingDef {
    std::string key;
    std::string defaultValue;
    bool secret = false;
    std::string description;
};

class Settings {
public:
    // Every known key with its default. Features declare their keys once,
    // before the file is loaded (see settings_catalog.cpp). The catalogue is
    // part of the program, not of a platform: installing one keeps it.
    static void Declare(SettingDef def);
    static const std::vector<SettingDef>& Known();

    // Reads the file. A missing file keeps the defaults silently; a malformed
    // file logs an error naming it and keeps the defaults; an unknown key is a
    // warning; a value that is not a string, number or bool is an error. Only
    // the first ten of each kind are listed, then one line counts the rest.
    // LoadFile and LoadJson merge into the installed platform's values and
    // log a failure; ReadFile and ParseJson give the values read (a missing
    // file: none) or the failure. Problems with single keys are logged while
    // reading and do not fail the whole.
    static void LoadFile(const std::filesystem::path& file);
    static void LoadJson(const std::string& text, const std::string& sourceName);
    // Silent suits a default file that may well be absent; Warn suits a file
    // the user named, whose absence is likely a typing slip.
    enum class IfMissing { Silent, Warn };
    static Result<SettingValues> ReadFile(const std::filesystem::path& file, IfMissing ifMissing = IfMissing::Silent);
    static Result<SettingValues> ParseJson(const std::string& text, const std::string& sourceName);

    static std::string GetString(const std::string& key);
    static int GetInt(const std::string& key, int fallback = 0);
    static bool GetBool(const std::string& key, bool fallback = false);
    static void Set(const std::string& key, const std::string& value);  // tests and options
    static void ResetToDefaults();

private:
    static SettingValues& Values();
};

}  // namespace engine
