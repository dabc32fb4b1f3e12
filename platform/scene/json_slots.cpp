#include "platform/scene/json_slots.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace engine::scene_detail {

namespace {

const char* KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        default: return "an unreadable value";
    }
}

std::string Expected(const std::string& what, const Json& got) { return "expected " + what + ", got " + KindOf(got); }

// Reads an array of `n` numbers (or n-1 when `optionalLast` gives the last).
bool ReadFloats(const Json& v, float* out, std::size_t n, bool allowShort) {
    if (!v.is_array() || v.size() > n || v.size() < (allowShort ? n - 1 : n)) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

Json Floats(const float* values, std::size_t n) {
    Json a = Json::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back(TidyJson(values[i]));
    return a;
}

// Normalised only when it is not a unit quaternion already, so a written
// rotation reads back bit for bit.
Quaternion Unit(Quaternion q) {
    const float m = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::fabs(m - 1.0f) > 1e-5f ? q.Normalized() : q;
}

std::string EnumChoices(const EnumSlot& e) {
    std::string text;
    for (std::size_t i = 0; i < e.names.size(); ++i) text += (i ? ", " : "") + std::string(e.names[i]);
    return text;
}

// Collects the slots a Fields declaration hands out, in order.
class SlotList final : public FieldVisitor {
public:
    std::vector<std::pair<std::string, FieldSlot>> slots;
    void Field(std::string_view name, const FieldSlot& slot) override { slots.emplace_back(std::string(name), slot); }
};

// Writes values for comparison only: references and assets by identity, so
// that two equal values compare equal without naming anything.
class IdentityContext final : public WriteContext {
public:
    Json Reference(const ReferenceSlot& slot, const std::string&) override { return Identity(slot.get(slot.field)); }
    Json Asset(const std::shared_ptr<const void>& asset, const std::type_info&, const std::string&) override {
        return Identity(asset.get());
    }

private:
    static Json Identity(const void* p) {
        if (!p) return nullptr;
        char text[32];
        std::snprintf(text, sizeof text, "%p", p);
        return text;
    }
};

}  // namespace

double Tidy(float value) {
    if (!std::isfinite(value)) return 0.0;
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

Json TidyJson(float value) {
    const double d = Tidy(value);
    // Whole numbers as such ("30", not "30.0"); no "-0".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    return d;
}

std::string JoinField(const std::string& where, std::string_view name) {
    if (where.empty()) return std::string(name);
    return where + "." + std::string(name);
}

void ReadSlot(const Json& v, const FieldSlot& slot, ReadContext& cx, const std::string& where) {
    std::visit(
        [&](auto&& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, bool*>) {
                if (v.is_boolean()) *s = v.get<bool>();
                else cx.Error(where, Expected("true or false", v));
            } else if constexpr (std::is_same_v<S, int*>) {
                if (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
                    v.get<long long>() <= std::numeric_limits<int>::max())
                    *s = v.get<int>();
                else cx.Error(where, Expected("a whole number", v));
            } else if constexpr (std::is_same_v<S, std::uint32_t*>) {
                if (v.is_number_integer() && v.get<long long>() >= 0 &&
                    v.get<long long>() <= std::numeric_limits<std::uint32_t>::max())
                    *s = v.get<std::uint32_t>();
                else cx.Error(where, Expected("a whole number >= 0", v));
            } else if constexpr (std::is_same_v<S, float*>) {
                if (v.is_number()) *s = v.get<float>();
                else cx.Error(where, Expected("a number", v));
            } else if constexpr (std::is_same_v<S, double*>) {
                if (v.is_number()) *s = v.get<double>();
                else cx.Error(where, Expected("a number", v));
            } else if constexpr (std::is_same_v<S, Rect*>) {
                float f[4];
                if (ReadFloats(v, f, 4, false)) *s = {f[0], f[1], f[2], f[3]};
                else cx.Error(where, Expected("[x, y, width, height]", v));
            } else if constexpr (std::is_same_v<S, std::string*>) {
                if (v.is_string()) *s = v.get<std::string>();
                else cx.Error(where, Expected("a string", v));
            } else if constexpr (std::is_same_v<S, Vector2*>) {
                float f[2];
                if (ReadFloats(v, f, 2, false)) *s = {f[0], f[1]};
                else cx.Error(where, Expected("[x, y]", v));
            } else if constexpr (std::is_same_v<S, Vector3*>) {
                float f[3];
                if (ReadFloats(v, f, 3, false)) *s = {f[0], f[1], f[2]};
                else cx.Error(where, Expected("[x, y, z]", v));
            } else if constexpr (std::is_same_v<S, Vector4*>) {
                float f[4];
                if (ReadFloats(v, f, 4, false)) *s = {f[0], f[1], f[2], f[3]};
                else cx.Error(where, Expected("[x, y, z, w]", v));
            } else if constexpr (std::is_same_v<S, Quaternion*>) {
                float f[4];
                if (ReadFloats(v, f, 4, false)) *s = Unit(Quaternion{f[0], f[1], f[2], f[3]});
                else cx.Error(where, Expected("[x, y, z, w]", v));
            } else if constexpr (std::is_same_v<S, Color*>) {
                float f[4] = {1, 1, 1, 1};
                if (ReadFloats(v, f, 4, true)) *s = {f[0], f[1], f[2], f[3]};
                else cx.Error(where, Expected("[r, g, b] or [r, g, b, a]", v));
            } else if constexpr (std::is_same_v<S, EnumSlot>) {
                if (v.is_number_integer()) {
                    const long long n = v.get<long long>();
                    if (!s.names.empty() && (n < 0 || n >= static_cast<long long>(s.names.size())))
                        cx.Error(where, "value " + std::to_string(n) + " is out of range (0.." +
                                            std::to_string(s.names.size() - 1) + ")");
                    else s.set(s.field, static_cast<int>(n));
                } else if (v.is_string() && !s.names.empty()) {
                    const std::string name = v.get<std::string>();
                    for (std::size_t i = 0; i < s.names.size(); ++i)
                        if (s.names[i] == name) return s.set(s.field, static_cast<int>(i));
                    cx.Error(where, "unknown value \"" + name + "\" (one of " + EnumChoices(s) + ")");
                } else {
                    cx.Error(where, Expected(s.names.empty() ? "a whole number" : "one of " + EnumChoices(s), v));
                }
            } else if constexpr (std::is_same_v<S, ReferenceSlot>) {
                if (v.is_null()) s.set(s.field, nullptr);
                else if (v.is_string() || v.is_object()) cx.Reference(s, v, where);
                else cx.Error(where, Expected("an object path or null", v));
            } else if constexpr (std::is_same_v<S, AssetSlot>) {
                if (v.is_null()) return s.set(s.field, nullptr);
                if (!v.is_string() && !v.is_object()) return cx.Error(where, Expected("an asset id or {\"gen\": ...}", v));
                if (auto asset = cx.Asset(v, *s.assetType, where)) s.set(s.field, std::move(asset));
            } else if constexpr (std::is_same_v<S, StructSlot>) {
                if (!v.is_object()) return cx.Error(where, Expected("an object of fields", v));
                ReadFields(v, [&](FieldVisitor& fv) { s.visit(s.object, fv); }, cx, where);
            } else {
                static_assert(std::is_same_v<S, ListSlot>, "a field kind the scene builder does not know");
                if (!v.is_array()) return cx.Error(where, Expected("an array", v));
                s.resize(s.field, v.size());
                for (std::size_t i = 0; i < v.size(); ++i)
                    ReadSlot(v[i], s.element(s.field, i), cx, where + "[" + std::to_string(i) + "]");
            }
        },
        slot.value);
}

void ReadFields(const Json& object, const VisitFn& visit, ReadContext& cx, const std::string& where,
                std::initializer_list<std::string_view> skipKeys) {
    SlotList list;
    visit(list);
    for (auto& [name, slot] : list.slots) {
        auto it = object.find(name);
        if (it != object.end()) ReadSlot(*it, slot, cx, JoinField(where, name));
    }
    // A plain search: a type has tens of fields, and this runs for every
    // component of every screen load.
    const auto known = [&list](const std::string& key) {
        for (const auto& entry : list.slots)
            if (entry.first == key) return true;
        return false;
    };
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (known(it.key())) continue;
        bool skipped = false;
        for (auto k : skipKeys) skipped = skipped || k == it.key();
        if (!skipped) cx.Error(JoinField(where, it.key()), "unknown field");
    }
}

Json WriteSlot(const FieldSlot& slot, WriteContext& cx, const std::string& where) {
    return std::visit(
        [&](auto&& s) -> Json {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, float*>) {
                return TidyJson(*s);
            } else if constexpr (std::is_same_v<S, double*>) {
                return *s;
            } else if constexpr (std::is_same_v<S, Rect*>) {
                return Floats(&s->x, 4);
            } else if constexpr (std::is_same_v<S, bool*> || std::is_same_v<S, int*> ||
                                 std::is_same_v<S, std::uint32_t*> || std::is_same_v<S, std::string*>) {
                return *s;
            } else if constexpr (std::is_same_v<S, Vector2*>) {
                return Floats(&s->x, 2);
            } else if constexpr (std::is_same_v<S, Vector3*>) {
                return Floats(&s->x, 3);
            } else if constexpr (std::is_same_v<S, Vector4*> || std::is_same_v<S, Quaternion*>) {
                return Floats(&s->x, 4);
            } else if constexpr (std::is_same_v<S, Color*>) {
                return Floats(&s->r, s->a == 1.0f ? 3 : 4);
            } else if constexpr (std::is_same_v<S, EnumSlot>) {
                const int n = s.get(s.field);
                if (n >= 0 && static_cast<std::size_t>(n) < s.names.size()) return std::string(s.names[n]);
                return n;
            } else if constexpr (std::is_same_v<S, ReferenceSlot>) {
                return cx.Reference(s, where);
            } else if constexpr (std::is_same_v<S, AssetSlot>) {
                return cx.Asset(s.get(s.field), *s.assetType, where);
            } else if constexpr (std::is_same_v<S, StructSlot>) {
                SlotList list;
                s.visit(s.object, list);
                Json out = Json::object();
                for (auto& [name, field] : list.slots) out[name] = WriteSlot(field, cx, JoinField(where, name));
                return out;
            } else {
                static_assert(std::is_same_v<S, ListSlot>, "a field kind the scene writer does not know");
                Json out = Json::array();
                const std::size_t n = s.size(s.field);
                // Elements whole, also struct ones: a list reads as a table.
                for (std::size_t i = 0; i < n; ++i)
                    out.push_back(WriteSlot(s.element(s.field, i), cx, where + "[" + std::to_string(i) + "]"));
                return out;
            }
        },
        slot.value);
}

Json WriteFieldsDiff(const VisitFn& live, const VisitFn& defaults, WriteContext& cx, const std::string& where) {
    SlotList a, b;
    live(a);
    defaults(b);
    IdentityContext identity;
    Json out = Json::object();
    for (std::size_t i = 0; i < a.slots.size(); ++i) {
        const auto& [name, slot] = a.slots[i];
        const std::string at = JoinField(where, name);
        const FieldSlot* base = i < b.slots.size() && b.slots[i].first == name ? &b.slots[i].second : nullptr;
        if (base && WriteSlot(slot, identity, at) == WriteSlot(*base, identity, at)) continue;
        const auto* st = std::get_if<StructSlot>(&slot.value);
        const auto* bst = base ? std::get_if<StructSlot>(&base->value) : nullptr;
        if (st && bst)
            out[name] = WriteFieldsDiff([&](FieldVisitor& v) { st->visit(st->object, v); },
                                        [&](FieldVisitor& v) { bst->visit(bst->object, v); }, cx, at);
        else out[name] = WriteSlot(slot, cx, at);
    }
    return out;
}

}  // namespace engine::scene_detail
