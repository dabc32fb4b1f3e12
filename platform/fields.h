// Field declarations: each component (and each settings struct it holds)
// names its fields once, and everything that walks fields goes through that
// one list: copying with reference remapping (Engine::Instantiate), the scene
// builder that fills fields from data, the scene writer, and the tests that
// check every scene reference is filled.
//
// A class declares its own members, starting with its base's when the base
// declares any:
//
//   class Launcher : public engine::ComponentOf<Launcher> {
//   public:
//       float speed = 1;
//       engine::Ref<engine::Transform> muzzle;
//       std::vector<engine::Ref<engine::GameObject>> marks;
//       template <class V> void Fields(V& v) {
//           v("speed", speed);
//           v("muzzle", muzzle);
//           v("marks", marks);
//       }
//   };
//
//   class Fancy : public engine::ComponentOf<Fancy, Spinner> {
//       template <class V> void Fields(V& v) { Spinner::Fields(v); v("glow", glow); }
//   };
//
// Field kinds (anything else fails to compile with a message):
//   values      bool, int, std::uint32_t, float, double, std::string, Vector2,
//               Vector3, Vector4, Quaternion, Color, Rect
//   enums       any enum (stored as its integer; names through EnumNames<E>)
//   references  Ref<T> and T* where T is a GameObject, Transform or component
//   assets      std::shared_ptr<T> of a non-scene type (mesh, sprite, texture,
//               material, animator controller, font)
//   structs     a type with its own `template <class V> void Fields(V&)`
//   lists       std::vector of any kind above
//
// Only settings and scene references are declared; state a component builds
// for itself at run time stays undeclared and is not copied by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class Component;
class GameObject;

// Optional names of an enum's values, in order of their integers, for data
// files that say "Sliced" rather than 1. Specialise next to the enum:
//   template <> struct EnumNames<ui::Image::Type> {
//       static constexpr std::string_view names[] = {"Simple", "Sliced", "Filled"};
//   };
template <class E>
struct EnumNames {};

struct FieldSlot;
class FieldVisitor;

struct EnumSlot {
    void* field;
    const std::type_info* type;
    int (*get)(const void* field);
    void (*set)(void* field, int value);
    std::span<const std::string_view> names;  // empty: integers only
};

// A Ref<T> or T* field. `resolve` picks the target a path names: the object
// itself for a GameObject field, else its first component that is a T.
struct ReferenceSlot {
    void* field;
    const std::type_info* targetType;
    Object* (*get)(const void* field);
    // False (and the field unchanged) when `target` is not a T; nullptr clears.
    bool (*set)(void* field, Object* target);
    Object* (*resolve)(GameObject& object);
};

// A std::shared_ptr<T> to a shared resource.
struct AssetSlot {
    void* field;
    const std::type_info* assetType;  // typeid(T) without const
    std::shared_ptr<const void> (*get)(const void* field);
    // The caller checks that `asset` holds a T (by assetType).
    void (*set)(void* field, std::shared_ptr<const void> asset);
};

// A value with its own Fields declaration.
struct StructSlot {
    void* object;
    const std::type_info* type;
    void (*visit)(void* object, FieldVisitor& visitor);
};

// A std::vector of any field kind.
struct ListSlot {
    void* field;
    const std::type_info* elementType;
    std::size_t (*size)(const void* field);
    void (*resize)(void* field, std::size_t size);
    FieldSlot (*element)(void* field, std::size_t index);
};

using FieldValue = std::variant<bool*, int*, std::uint32_t*, float*, double*, std::string*, Vector2*, Vector3*,
                                Vector4*, Quaternion*, Color*, Rect*, EnumSlot, ReferenceSlot, AssetSlot, StructSlot,
                                ListSlot>;

struct FieldSlot {
    FieldValue value;
};

// What walks fields without being a template: the scene builder, the writer,
// the remapping of references, the tests.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, const FieldSlot& slot) = 0;
};

namespace fields_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// The object type a Ref<T> or T* field points at.
template <class T>
struct ReferenceTarget {
    using Type = std::remove_pointer_t<T>;
};
template <class T>
struct ReferenceTarget<Ref<T>> {
    using Type = T;
};

template <class T>
concept HasEnumNames = requires { EnumNames<T>::names; };

class Adapter;

template <class T>
concept HasFields = requires(T& t, Adapter& a) { t.Fields(a); };

// Defined in the engine core so that this header needs no complete
// GameObject or Component.
GameObject* AsGameObject(Object* object);
Object* ToObject(GameObject* object);
void Assign(Ref<GameObject>& field, GameObject* object);
Object* FirstComponentWhere(GameObject& object, bool (*matches)(Component* component));

template <class T>
constexpr bool kIsGameObject = std::is_same_v<std::remove_const_t<T>, GameObject>;

template <class T>
Object* ResolveTarget(GameObject& object) {
    if constexpr (kIsGameObject<T>) return ToObject(&object);
    else return FirstComponentWhere(object, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
}

template <class T>
T* CastTarget(Object* target) {
    if constexpr (kIsGameObject<T>) return AsGameObject(target);
    else return dynamic_cast<T*>(target);
}

template <class T>
Object* AsObject(T* target) {
    if constexpr (kIsGameObject<T>) return ToObject(target);
    else return target;
}

template <class T>
FieldSlot MakeSlot(T& field);

// The template side of a Fields declaration: `v("name", member)` turns the
// member into a slot and hands it to the visitor.
class Adapter {
public:
    explicit Adapter(FieldVisitor& visitor) : visitor_(visitor) {}
    template <class T>
    void operator()(std::string_view name, T& field) {
        visitor_.Field(name, MakeSlot(field));
    }

private:
    FieldVisitor& visitor_;
};

template <class T>
FieldSlot MakeSlot(T& field) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> || std::is_same_v<U, std::uint32_t> ||
                  std::is_same_v<U, float> || std::is_same_v<U, double> || std::is_same_v<U, std::string> ||
                  std::is_same_v<U, Vector2> || std::is_same_v<U, Vector3> || std::is_same_v<U, Vector4> ||
                  std::is_same_v<U, Quaternion> || std::is_same_v<U, Color> || std::is_same_v<U, Rect>) {
        return FieldSlot{&field};
    } else if constexpr (std::is_enum_v<U>) {
        EnumSlot slot{&field, &typeid(U), [](const void* f) { return static_cast<int>(*static_cast<const U*>(f)); },
                      [](void* f, int value) { *static_cast<U*>(f) = static_cast<U>(value); }, {}};
        if constexpr (HasEnumNames<U>) slot.names = EnumNames<U>::names;
        return FieldSlot{slot};
    } else if constexpr (IsRef<U>::value || (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>)) {
        using Target = typename ReferenceTarget<U>::Type;
        return FieldSlot{ReferenceSlot{
            &field, &typeid(Target),
            [](const void* f) -> Object* {
                if constexpr (IsRef<U>::value) return AsObject(static_cast<const U*>(f)->get());
                else return AsObject(*static_cast<const U*>(f));
            },
            [](void* f, Object* target) {
                Target* typed = target ? CastTarget<Target>(target) : nullptr;
                if (target && !typed) return false;
                if constexpr (IsRef<U>::value && kIsGameObject<Target>) Assign(*static_cast<U*>(f), typed);
                else *static_cast<U*>(f) = typed;
                return true;
            },
            &ResolveTarget<Target>}};
    } else if constexpr (IsSharedPtr<U>::value) {
        using Element = typename IsSharedPtr<U>::Element;
        using Plain = std::remove_const_t<Element>;
        static_assert(!std::is_base_of_v<Object, Plain>, "scene objects are referenced with Ref<T>, not shared_ptr");
        return FieldSlot{AssetSlot{
            &field, &typeid(Plain),
            [](const void* f) -> std::shared_ptr<const void> { return *static_cast<const U*>(f); },
            [](void* f, std::shared_ptr<const void> asset) {
                *static_cast<U*>(f) = std::const_pointer_cast<Plain>(std::static_pointer_cast<const Plain>(asset));
            }}};
    } else if constexpr (IsVector<U>::value) {
        using Element = typename IsVector<U>::Element;
        static_assert(!std::is_same_v<Element, bool>, "std::vector<bool> has no element references to hand out");
        return FieldSlot{ListSlot{
            &field, &typeid(Element), [](const void* f) { return static_cast<const U*>(f)->size(); },
            [](void* f, std::size_t n) { static_cast<U*>(f)->resize(n); },
            [](void* f, std::size_t i) { return MakeSlot((*static_cast<U*>(f))[i]); }}};
    } else if constexpr (HasFields<U>) {
        return FieldSlot{StructSlot{&field, &typeid(U), [](void* object, FieldVisitor& visitor) {
                                        Adapter adapter(visitor);
                                        static_cast<U*>(object)->Fields(adapter);
                                    }}};
    } else {
        static_assert(sizeof(U) == 0, "this field type cannot be declared: see platform/fields.h for the kinds");
    }
}

}  // namespace fields_detail

// Walks the fields `object` declares (a struct or component with Fields).
template <class T>
void VisitFields(T& object, FieldVisitor& visitor) {
    fields_detail::Adapter adapter(visitor);
    object.Fields(adapter);
}

// The slot of one field value, for code that walks lists or builds fixtures.
template <class T>
FieldSlot SlotOf(T& field) {
    return fields_detail::MakeSlot(field);
}

}  // namespace engine
