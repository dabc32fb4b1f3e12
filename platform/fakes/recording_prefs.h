// Test double of the preferences store: an in-memory store that counts the
// calls made to it and can be told to lose writes, as a store on a failing
// disk would after the game has moved on.
#pragma once

#include <string>

#include "platform/memory_prefs.h"

namespace engine {

class RecordingPreferences : public MemoryPreferences {
  public:
    int writes = 0;           // SetInt/SetFloat/SetString/DeleteKey/DeleteAll calls
    int saves = 0;            // Save calls
    bool loseWrites = false;  // when set, writes are counted but not kept

    void SetInt(const std::string& key, int value) override {
        ++writes;
        if (!loseWrites) MemoryPreferences::SetInt(key, value);
    }
    void SetFloat(const std::string& key, float value) override {
        ++writes;
        if (!loseWrites) MemoryPreferences::SetFloat(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        ++writes;
        if (!loseWrites) MemoryPreferences::SetString(key, value);
    }
    void DeleteKey(const std::string& key) override {
        ++writes;
        if (!loseWrites) MemoryPreferences::DeleteKey(key);
    }
    void DeleteAll() override {
        ++writes;
        if (!loseWrites) MemoryPreferences::DeleteAll();
    }
    void Save() override { ++saves; }
};

}  // namespace engine
