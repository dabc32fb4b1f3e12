// Test access to the fields a component declares (platform/fields.h), by
// name: fixtures bind references the way a scene file does, and content tests
// walk every declared reference to find the ones a screen left empty.
//
// Only top-level fields are found by name; lists and structs are walked
// through their slots.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/gameobject.h"

namespace test_support {

namespace field_access_detail {

class Finder final : public engine::FieldVisitor {
public:
    explicit Finder(std::string_view name) : name_(name) {}
    void Field(std::string_view name, const engine::FieldSlot& slot) override {
        if (!found && name == name_) found = slot;
    }
    std::optional<engine::FieldSlot> found;

private:
    std::string_view name_;
};

class Names final : public engine::FieldVisitor {
public:
    void Field(std::string_view name, const engine::FieldSlot&) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

// Collects the paths of empty references, assets and lists, and of empty
// entries in lists ("items[2].adsIcon").
class EmptyFinder final : public engine::FieldVisitor {
public:
    void Field(std::string_view name, const engine::FieldSlot& slot) override { Check(prefix_ + std::string(name), slot); }
    std::vector<std::string> empty;

private:
    void Check(const std::string& path, const engine::FieldSlot& slot) {
        if (const auto* ref = std::get_if<engine::ReferenceSlot>(&slot.value)) {
            if (!ref->get(ref->field)) empty.push_back(path);
        } else if (const auto* asset = std::get_if<engine::AssetSlot>(&slot.value)) {
            if (!asset->get(asset->field)) empty.push_back(path);
        } else if (const auto* list = std::get_if<engine::ListSlot>(&slot.value)) {
            const std::size_t n = list->size(list->field);
            if (n == 0) empty.push_back(path);
            for (std::size_t i = 0; i < n; ++i)
                Check(path + "[" + std::to_string(i) + "]", list->element(list->field, i));
        } else if (const auto* nested = std::get_if<engine::StructSlot>(&slot.value)) {
            const std::string saved = prefix_;
            prefix_ = path + ".";
            nested->visit(nested->object, *this);
            prefix_ = saved;
        }
    }
    std::string prefix_;
};

}  // namespace field_access_detail

// The slot of the field `name` that `component` declares, or nothing.
inline std::optional<engine::FieldSlot> FindField(engine::Component& component, std::string_view name) {
    field_access_detail::Finder finder(name);
    component.VisitFields(finder);
    return finder.found;
}

// The names of the fields `component` declares, in declaration order.
inline std::vector<std::string> FieldNames(engine::Component& component) {
    field_access_detail::Names names;
    component.VisitFields(names);
    return names.names;
}

// Paths of the declared references, assets and lists left empty (see
// EmptyFinder); values never count as empty.
inline std::vector<std::string> EmptyFields(engine::Component& component) {
    field_access_detail::EmptyFinder finder;
    component.VisitFields(finder);
    return finder.empty;
}

// Points the reference field `name` at `target` (nullptr clears it). False
// when there is no such reference field or `target` is not of its type.
inline bool SetField(engine::Component& component, std::string_view name, engine::Object* target) {
    std::optional<engine::FieldSlot> slot = FindField(component, name);
    const auto* ref = slot ? std::get_if<engine::ReferenceSlot>(&slot->value) : nullptr;
    return ref && ref->set(ref->field, target);
}

// Points the reference field `name` at `object` itself or at its first
// component of the field's type, as a scene file naming an object does.
inline bool BindField(engine::Component& component, std::string_view name, engine::GameObject& object) {
    std::optional<engine::FieldSlot> slot = FindField(component, name);
    const auto* ref = slot ? std::get_if<engine::ReferenceSlot>(&slot->value) : nullptr;
    if (!ref) return false;
    engine::Object* target = ref->resolve(object);
    return target && ref->set(ref->field, target);
}

// Fills the list of references `name` with `objects`, each bound like
// BindField. False (the list then holds what bound so far) on the first
// object that does not fit.
inline bool BindList(engine::Component& component, std::string_view name,
                     std::initializer_list<engine::GameObject*> objects) {
    std::optional<engine::FieldSlot> slot = FindField(component, name);
    const auto* list = slot ? std::get_if<engine::ListSlot>(&slot->value) : nullptr;
    if (!list) return false;
    list->resize(list->field, objects.size());
    std::size_t i = 0;
    for (engine::GameObject* object : objects) {
        engine::FieldSlot element = list->element(list->field, i++);
        const auto* ref = std::get_if<engine::ReferenceSlot>(&element.value);
        engine::Object* target = ref && object ? ref->resolve(*object) : nullptr;
        if (!target || !ref->set(ref->field, target)) return false;
    }
    return true;
}

// Sets the value field `name` (bool, int, float, std::string, vectors,
// colours, ...; an enum by its own type). False when there is no such field
// of type T.
template <class T>
bool SetValue(engine::Component& component, std::string_view name, const T& value) {
    std::optional<engine::FieldSlot> slot = FindField(component, name);
    if (!slot) return false;
    if constexpr (std::is_enum_v<T>) {
        const auto* e = std::get_if<engine::EnumSlot>(&slot->value);
        if (!e || *e->type != typeid(T)) return false;
        e->set(e->field, static_cast<int>(value));
        return true;
    } else {
        T* const* field = std::get_if<T*>(&slot->value);
        if (!field) return false;
        **field = value;
        return true;
    }
}

inline bool SetValue(engine::Component& component, std::string_view name, const char* value) {
    return SetValue(component, name, std::string(value));
}

}  // namespace test_support
