/*
 * Turns the configuration text into an AdsConfig and picks ids from it by the debug switch. Parse
 * hands the JSON root to a Reader, nested objects get Readers of their own, and an inner error is
 * copied outward to the root Reader. The first error wins: once a Reader holds one, its later
 * reads find nothing, so Parse can issue its reads in a row and test for failure once at the end.
 */
#include "ads/ads_config.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace AdsModule {

namespace {

using Json = nlohmann::json;

// Reads the keys of one JSON object into a record; the first key of the
// wrong JSON type ends the reading with a message naming its path. Unknown
// keys (a "comment", say) are left alone.
class Reader {
  public:
    Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    void Int(const char* key, int& out) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_number_integer()) return Fail(key, "an integer");
        // The parser stores integers without a minus sign as unsigned, so they are range-checked
        // as unsigned: 18446744073709551615 read as int64 would turn into -1 and pass. Here
        // 2147483648 fails as not "an int", while 1.0 has already failed above as not "an
        // integer". On failure `out` keeps its value.
        if (value->is_number_unsigned()) {
            const auto v = value->get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Fail(key, "an int");
            out = static_cast<int>(v);
            return;
        }
        const auto v = value->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return Fail(key, "an int");
        out = static_cast<int>(v);
    }
    void String(const char* key, std::string& out) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_string()) return Fail(key, "a string");
        out = value->get<std::string>();
    }
    void Bool(const char* key, bool& out) {
        const Json* value = Find(key);
        if (!value) return;
        if (!value->is_boolean()) return Fail(key, "true or false");
        out = value->get<bool>();
    }
    // The object under `key`, or nullptr (absent, or the wrong type: failed).
    const Json* Object(const char* key) {
        const Json* value = Find(key);
        if (value && !value->is_object()) Fail(key, "an object");
        return value && value->is_object() ? value : nullptr;
    }
    const Json* Array(const char* key) {
        const Json* value = Find(key);
        if (value && !value->is_array()) Fail(key, "an array");
        return value && value->is_array() ? value : nullptr;
    }
    // Gives "tessorAppId.androidId" for a nested key and the bare key at the root, whose path is
    // empty.
    std::string PathOf(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

    std::string error;  // the first problem met; empty when none

  private:
    // Once an error is held, a key counts as absent, so the typed readers return without touching
    // their output.
    const Json* Find(const char* key) const {
        if (!error.empty()) return nullptr;
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Fail(const char* key, const char* expected) {
        if (error.empty()) error = "\"" + PathOf(key) + "\" must be " + expected;
    }

    // Held by reference, so the parsed JSON must outlive the Reader.
    const Json& object_;
    std::string path_;
};

// Reads `key` as an object whose members go through `read(Reader&)`.
template <class F>
void ReadObject(Reader& outer, const char* key, F&& read) {
    // An absent key skips `read`, which leaves the defaults in place.
    const Json* object = outer.Object(key);
    if (!object) return;
    Reader inner(*object, outer.PathOf(key));
    read(inner);
    if (!inner.error.empty() && outer.error.empty()) outer.error = inner.error;
}

}  // namespace

int AdsConfig::TessorAppId() const { return UsesIosIds() ? tessorAppId.iosId : tessorAppId.androidId; }

const std::string& AdsConfig::TessorToken() const {
    return UsesIosIds() ? tessorToken.iosId : tessorToken.androidId;
}

const std::string& AdsConfig::MopubAdUnitId() const {
    return UsesIosIds() ? mopubAdUnitId.iosId : mopubAdUnitId.androidId;
}

// The first placement of a repeated name wins. A match whose id key was left out of the JSON gives
// 0, which is not the same as nullopt.
std::optional<int> AdsConfig::FindPlacementId(std::string_view placementName) const {
    for (const AdPlacement& placement : placements) {
        if (placement.name == placementName) return UsesIosIds() ? placement.iosId : placement.androidId;
    }
    return std::nullopt;
}

engine::Result<AdsConfig> AdsConfig::Parse(std::string_view json) {
    // With exceptions off, malformed text comes back as a discarded value instead of a throw.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return engine::Error{"the ads configuration is not JSON"};
    if (!root.is_object()) return engine::Error{"the ads configuration is not a JSON object"};

    AdsConfig config;
    Reader reader(root, "");
    ReadObject(reader, "tessorAppId", [&](Reader& r) {
        r.Int("androidId", config.tessorAppId.androidId);
        r.Int("iosId", config.tessorAppId.iosId);
    });
    // The returned lambda captures `ids` by reference, which holds because `config` outlives the
    // ReadObject call that runs it.
    auto readStringIds = [](StringPlatformId& ids) {
        return [&ids](Reader& r) {
            r.String("androidId", ids.androidId);
            r.String("iosId", ids.iosId);
        };
    };
    ReadObject(reader, "tessorToken", readStringIds(config.tessorToken));
    ReadObject(reader, "mopubAdUnitId", readStringIds(config.mopubAdUnitId));
    reader.String("mopubItunesAppId", config.mopubItunesAppId);
    if (const Json* list = reader.Array("placements")) {
        for (std::size_t i = 0; i < list->size() && reader.error.empty(); ++i) {
            const std::string path = "placements[" + std::to_string(i) + "]";
            const Json& item = (*list)[i];
            if (!item.is_object()) {
                reader.error = "\"" + path + "\" must be an object";
                break;
            }
            AdPlacement placement;
            Reader r(item, path);
            r.String("name", placement.name);
            r.Int("androidId", placement.androidId);
            r.Int("iosId", placement.iosId);
            // The path of `r` already carries the index, as in "placements[2].iosId", so its
            // message is taken over as it is; the loop condition then ends the list.
            if (!r.error.empty()) reader.error = r.error;
            config.placements.push_back(std::move(placement));
        }
    }
    reader.Bool("isDebug", config.isDebug);
    reader.Bool("useAndroidIds", config.useAndroidIds);
    // `config` may be partly filled at this point; an error discards it whole.
    if (!reader.error.empty()) return engine::Error{"ads configuration: " + reader.error};
    return config;
}

}  // namespace AdsModule
