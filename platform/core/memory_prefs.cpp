/*
 * Keeps preferences in a map in memory, each key holding one value together with its kind. The
 * typed setters go through Set and the typed getters through Read, which falls back to the
 * caller's default.
 */
#include "platform/memory_prefs.h"

namespace engine {

namespace {

template <class T>
T Read(const std::map<std::string, PrefValue>& values, const std::string& key, const T& def) {
    auto it = values.find(key);
    if (it == values.end()) return def;
    // No conversion takes place: after SetInt, GetFloat on the same key returns its default.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;  // the key holds another kind
}

}  // namespace

int MemoryPreferences::GetInt(const std::string& key, int def) const { return Read(values_, key, def); }

float MemoryPreferences::GetFloat(const std::string& key, float def) const { return Read(values_, key, def); }

std::string MemoryPreferences::GetString(const std::string& key, const std::string& def) const {
    return Read(values_, key, def);
}

// True whatever the kind, so a getter may still return its default for the key.
bool MemoryPreferences::HasKey(const std::string& key) const { return values_.contains(key); }

// Replaces the old value along with its kind.
void MemoryPreferences::Set(const std::string& key, PrefValue value) {
    values_.insert_or_assign(key, std::move(value));
}

void MemoryPreferences::SetInt(const std::string& key, int value) { Set(key, value); }
void MemoryPreferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void MemoryPreferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void MemoryPreferences::DeleteKey(const std::string& key) { values_.erase(key); }
void MemoryPreferences::DeleteAll() { values_.clear(); }

}  // namespace engine
