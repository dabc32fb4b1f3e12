#include "platform/scene/args_reader.h"

#include "platform/scene_registry.h"

namespace engine {

namespace scene_detail {

void ArgsReader::Read(std::string_view key, const FieldSlot& slot, bool required) {
    used.insert(std::string(key));
    auto it = params.find(key);
    if (it == params.end()) {
        if (required) Fail(key, "missing parameter");
        return;
    }
    currentKey_ = std::string(key);
    ReadSlot(*it, slot, *this, JoinField(where_, key));
    currentKey_.clear();
}

void ArgsReader::Error(const std::string& where, std::string message) {
    ++errors;
    outer_.Error(where, std::move(message));
}

std::shared_ptr<const void> ArgsReader::Asset(const Json& value, const std::type_info& type,
                                              const std::string& where) {
    auto asset = outer_.Asset(value, type, where);
    if (!asset) ++errors;
    // Only a parameter that is itself an asset is renamed by the writer;
    // assets inside lists or structs of parameters are written as given.
    else if (where == JoinField(where_, currentKey_)) dependencies[currentKey_] = asset;
    return asset;
}

void ArgsReader::Reference(const ReferenceSlot&, const Json&, const std::string& where) {
    Error(where, "generator parameters cannot refer to scene objects");
}

}  // namespace scene_detail

bool GeneratorArgs::Has(std::string_view key) const { return reader_.params.contains(key); }

void GeneratorArgs::Error(std::string_view key, std::string message) { reader_.Fail(key, std::move(message)); }

void GeneratorArgs::Read(std::string_view key, const FieldSlot& slot, bool required) {
    reader_.Read(key, slot, required);
}

}  // namespace engine
