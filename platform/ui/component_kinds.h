// Which UI roles a component plays, found once per component type. The
// layout pass looks at every component of every UI object several times a
// frame; asking dynamic_cast for each role each time was most of its cost.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/component.h"

namespace ui::detail {

enum ComponentKind : std::uint32_t {
    kRectTransform = 1u << 0,
    kCanvas = 1u << 1,
    kCanvasGroup = 1u << 2,
    kGraphic = 1u << 3,
    kMeshEffect = 1u << 4,
    kLayoutGroup = 1u << 5,
    kSizeFitter = 1u << 6,
    kRectMask = 1u << 7,
    kScrollRect = 1u << 8,
};

class ComponentKinds {
public:
    // Role bits of the component's dynamic type. Every role type derives
    // from engine::Component through single inheritance, so a component
    // with a role's bit can be static_cast to that role's type.
    std::uint32_t Of(const engine::Component& component);

private:
    std::unordered_map<const std::type_info*, std::uint32_t> kinds_;
};

}  // namespace ui::detail
