// A preferences store kept in memory only: the default store until the runner
// installs a persistent one, and the store tests use as "a new install".
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/prefs.h"

namespace engine {

// One stored value: exactly one of the three kinds the store knows.
using PrefValue = std::variant<int, float, std::string>;

class MemoryPreferences : public IPreferences {
  public:
    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    bool HasKey(const std::string& key) const override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override {}

    // Every stored key with its value, in key order (for tests and the
    // persistent stores that keep a copy in memory).
    const std::map<std::string, PrefValue>& Values() const { return values_; }
    void Set(const std::string& key, PrefValue value);

  private:
    std::map<std::string, PrefValue> values_;
};

}  // namespace engine
