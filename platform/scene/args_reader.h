// The reading side of GeneratorArgs: one generator call's parameters, which
// of them were asked for, and the assets among them.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/scene/json_slots.h"

namespace engine::scene_detail {

class ArgsReader final : public ReadContext {
public:
    ArgsReader(const Json& params, ReadContext& outer, std::string where)
        : params(params), outer_(outer), where_(std::move(where)) {}

    void Read(std::string_view key, const FieldSlot& slot, bool required);
    void Fail(std::string_view key, std::string message) { Error(JoinField(where_, key), std::move(message)); }

    // ReadContext, for the values of the parameters.
    void Error(const std::string& where, std::string message) override;
    std::shared_ptr<const void> Asset(const Json& value, const std::type_info& type, const std::string& where) override;
    void Reference(const ReferenceSlot& slot, const Json& value, const std::string& where) override;

    const Json& params;
    std::set<std::string, std::less<>> used;
    int errors = 0;
    // Assets given directly as parameters, by parameter name.
    std::map<std::string, std::shared_ptr<const void>> dependencies;

private:
    ReadContext& outer_;
    std::string where_;
    std::string currentKey_;
};

}  // namespace engine::scene_detail
