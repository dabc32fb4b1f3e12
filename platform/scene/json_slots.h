// Field slots to and from JSON values, shared by the builder, the writer and
// generator arguments. References and assets need a scene around them, so
// they go through the context.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/fields.h"

namespace engine::scene_detail {

using Json = nlohmann::ordered_json;

class ReadContext {
public:
    virtual ~ReadContext() = default;
    // `where` is the field path ("speed", "bursts[1].count").
    virtual void Error(const std::string& where, std::string message) = 0;
    // The asset `value` names (null is handled before); nullptr after an error.
    virtual std::shared_ptr<const void> Asset(const Json& value, const std::type_info& type,
                                              const std::string& where) = 0;
    // Remembers a reference to resolve once every object exists.
    virtual void Reference(const ReferenceSlot& slot, const Json& value, const std::string& where) = 0;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json Reference(const ReferenceSlot& slot, const std::string& where) = 0;
    virtual Json Asset(const std::shared_ptr<const void>& asset, const std::type_info& type,
                       const std::string& where) = 0;
};

// Visits the fields of one component, struct or material.
using VisitFn = std::function<void(FieldVisitor&)>;

// Fills `slot` from `value`; a value of the wrong kind is an error and leaves
// the field as it was.
void ReadSlot(const Json& value, const FieldSlot& slot, ReadContext& context, const std::string& where);
// Fills the fields `visit` walks from the keys of `object`; keys that name no
// field (except those in `skipKeys`) are errors.
void ReadFields(const Json& object, const VisitFn& visit, ReadContext& context, const std::string& where,
                std::initializer_list<std::string_view> skipKeys = {});

Json WriteSlot(const FieldSlot& slot, WriteContext& context, const std::string& where);
// The fields of `live` whose values differ from those of `defaults` (the same
// type), in declaration order. Structs are compared field by field; lists
// are written whole.
Json WriteFieldsDiff(const VisitFn& live, const VisitFn& defaults, WriteContext& context, const std::string& where);

// A float as the shortest decimal that reads back as the same float, so
// files stay free of 0.30000001192092896.
double Tidy(float value);
// The same as a JSON number, whole numbers without a fraction.
Json TidyJson(float value);

std::string JoinField(const std::string& where, std::string_view name);

}  // namespace engine::scene_detail
