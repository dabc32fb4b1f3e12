// The device's key-value preferences store: string keys mapped to exactly one
// of a 32-bit int, a 32-bit float or a string.
#pragma once

#include <memory>
#include <string>

namespace engine {

class IPreferences {
public:
    virtual ~IPreferences() = default;

    // A missing key, or a key holding another kind, reads as `def`.
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    // A write replaces the value and its kind.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable. Stores that write through may do nothing.
    virtual void Save() = 0;
};

// The store of the installed platform (platform/platform.h) that the game
// reads and writes; an in-memory one when the platform has none.
IPreferences& Prefs();

}  // namespace engine
