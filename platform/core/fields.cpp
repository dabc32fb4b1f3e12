// The non-template side of field declarations: target lookups and the
// generic remapping of references after a copy.
#include "platform/fields.h"

#include "platform/component.h"
#include "platform/gameobject.h"

namespace engine {

namespace fields_detail {

GameObject* AsGameObject(Object* object) { return dynamic_cast<GameObject*>(object); }
Object* ToObject(GameObject* object) { return object; }
void Assign(Ref<GameObject>& field, GameObject* object) { field = object; }

Object* FirstComponentWhere(GameObject& object, bool (*matches)(Component* component)) {
    for (const auto& c : object.components())
        if (c && c->alive() && matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace fields_detail

namespace {

// Points each reference that has a copy in `map` at the copy; walks into
// lists and structs so that nested references are remapped too.
class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const CloneMap& map) : map_(map) {}

    void Field(std::string_view, const FieldSlot& slot) override { Remap(slot); }

private:
    void Remap(const FieldSlot& slot) {
        if (const auto* ref = std::get_if<ReferenceSlot>(&slot.value)) {
            if (Object* target = ref->get(ref->field))
                if (Object* copy = map_.Find(target)) ref->set(ref->field, copy);
        } else if (const auto* list = std::get_if<ListSlot>(&slot.value)) {
            const std::size_t n = list->size(list->field);
            for (std::size_t i = 0; i < n; ++i) Remap(list->element(list->field, i));
        } else if (const auto* nested = std::get_if<StructSlot>(&slot.value)) {
            nested->visit(nested->object, *this);
        }
    }

    const CloneMap& map_;
};

}  // namespace

void Component::RemapReferences(const CloneMap& map) {
    RemapVisitor remap(map);
    VisitFields(remap);
}

}  // namespace engine
