// Writes a live scene in the scene file format (scene_data.h): objects in
// tree order, components through their field declarations against a
// default-constructed one, assets by id or by the generator call that made
// them, materials by their state.
#include <cmath>
#include <map>
#include <set>

#include "platform/material.h"
#include "platform/scene/json_slots.h"
#include "platform/scene/object_paths.h"
#include "platform/scene/text_format.h"
#include "platform/scene_data.h"

namespace engine {

namespace {

using scene_detail::Json;

// Euler degrees for a file: in (-180, 180], to a thousandth of a degree, so
// that the angle read back and written again gives the same text.
Json Degrees(Vector3 e) {
    Json a = Json::array();
    for (float x : {e.x, e.y, e.z}) {
        double d = std::round(static_cast<double>(x) * 1000.0) / 1000.0;
        while (d > 180.0) d -= 360.0;
        while (d <= -180.0) d += 360.0;
        a.push_back(scene_detail::TidyJson(static_cast<float>(d)));
    }
    return a;
}

class Writer final : public scene_detail::WriteContext {
public:
    Writer(Engine& engine, std::string file)
        : engine_(engine), registry_(engine.GetService<SceneRegistry>()), file_(std::move(file)) {}

    SceneWriteResult Write() {
        const std::vector<GameObject*> roots = engine_.GetRootObjects();
        scene_detail::PathNamer namer;
        for (GameObject* root : roots) NameTree(*root, "", namer);
        Json objects = Json::array();
        for (GameObject* root : roots) WriteTree(*root, nullptr, objects);
        SceneWriteResult result;
        result.text = scene_detail::FormatScene(assets_, objects);
        result.errors = std::move(errors_);
        return result;
    }

    Json Reference(const ReferenceSlot& slot, const std::string& where) override {
        Object* target = slot.get(slot.field);
        if (!target) return nullptr;
        auto* component = dynamic_cast<Component*>(target);
        GameObject* object = component ? &component->gameObject() : dynamic_cast<GameObject*>(target);
        auto path = object ? paths_.find(object) : paths_.end();
        if (path == paths_.end()) {
            Error(where, "refers to an object outside the scene; written as null");
            return nullptr;
        }
        if (!component || slot.resolve(*object) == target) return path->second;
        // Not the component the path alone would give: name its type and place.
        const SceneRegistry::ComponentType* type = registry_.FindComponentType(typeid(*component));
        if (!type) {
            Error(where, "refers to a component of unregistered type " + registry_.TypeName(typeid(*component)));
            return nullptr;
        }
        int index = 0;
        for (const auto& c : object->components()) {
            if (c.get() == component) break;
            if (!c) continue;
            const Component& each = *c;  // typeid of a plain reference: no call inside it
            if (typeid(each) == *type->type) ++index;
        }
        Json out = {{"path", path->second}, {"component", type->name}};
        if (index > 0) out["index"] = index;
        return out;
    }

    Json Asset(const std::shared_ptr<const void>& asset, const std::type_info& type,
               const std::string& where) override {
        if (!asset) return nullptr;
        const SceneRegistry::AssetRecord* record = registry_.FindRecord(asset.get());
        if (record && !record->id.empty()) return Declare(asset, *record, where);
        if (record && !record->recipe.empty()) return Recipe(*record, where);
        const std::type_info& actual = record && record->type ? *record->type : type;
        if (actual == typeid(Material)) return DescribeMaterial(*static_cast<const Material*>(asset.get()), where);
        Error(where, "a " + registry_.TypeName(type) + " not made by a generator cannot be written; written as null");
        return nullptr;
    }

private:
    void Error(const std::string& where, std::string message) {
        errors_.push_back({file_, object_, where, std::move(message)});
    }

    void NameTree(GameObject& object, const std::string& parentPath, scene_detail::PathNamer& namer) {
        const std::string path = namer.Next(parentPath, object.name);
        paths_[&object] = path;
        for (int i = 0; i < object.transform().childCount(); ++i)
            NameTree(object.transform().GetChild(i).gameObject(), path, namer);
    }

    // The asset table entry of `asset`, declared before its first use (and
    // after the assets it is made from).
    Json Declare(const std::shared_ptr<const void>& asset, const SceneRegistry::AssetRecord& record,
                 const std::string& where) {
        if (auto it = declared_.find(asset.get()); it != declared_.end()) return it->second;
        std::string id = record.id;
        for (int n = 2; assets_.contains(id); ++n) id = record.id + "_" + std::to_string(n);
        declared_[asset.get()] = id;
        const std::string object = std::exchange(object_, "");
        Json value = !record.recipe.empty() ? Recipe(record, "assets." + id)
                     : record.type && *record.type == typeid(Material)
                         ? DescribeMaterial(*static_cast<const Material*>(asset.get()), "assets." + id)
                         : Json(nullptr);
        object_ = object;
        if (value.is_null()) Error(where, "asset \"" + id + "\" has nothing to write it from");
        assets_[id] = std::move(value);
        return id;
    }

    Json Recipe(const SceneRegistry::AssetRecord& record, const std::string& where) {
        Json recipe = Json::parse(record.recipe, nullptr, false);
        for (const auto& [key, dependency] : record.dependencies) {
            const SceneRegistry::AssetRecord* dep = registry_.FindRecord(dependency.get());
            recipe[key] = Asset(dependency, dep && dep->type ? *dep->type : typeid(void), where + "." + key);
        }
        return recipe;
    }

    Json DescribeMaterial(const Material& m, const std::string& where) {
        Material& live = const_cast<Material&>(m);  // walked for reading only
        Material defaults;
        Json out = {{"material", scene_detail::WriteFieldsDiff([&](FieldVisitor& v) { VisitFields(live, v); },
                                                               [&](FieldVisitor& v) { VisitFields(defaults, v); },
                                                               *this, where + ".material")}};
        if (!m.floatProperties().empty()) {
            Json floats = Json::object();
            for (const auto& [name, value] : m.floatProperties()) floats[name] = scene_detail::TidyJson(value);
            out["floats"] = floats;
        }
        if (!m.colorProperties().empty()) {
            Json colors = Json::object();
            for (auto [name, value] : m.colorProperties())
                colors[name] = scene_detail::WriteSlot(SlotOf(value), *this, where + ".colors." + name);
            out["colors"] = colors;
        }
        if (!m.textureProperties().empty()) {
            Json textures = Json::object();
            for (const auto& [name, value] : m.textureProperties())
                textures[name] = Asset(value, typeid(Texture2D), where + ".textures." + name);
            out["textures"] = textures;
        }
        return out;
    }

    void WriteTree(GameObject& object, GameObject* parent, Json& out) {
        object_ = paths_[&object];
        Json block = {{"name", object.name}};
        if (parent) block["parent"] = paths_[parent];
        if (!parent && object.isTemplate()) block["template"] = true;
        if (!parent && object.keptOnLoad()) block["keep"] = true;
        if (!object.activeSelf()) block["active"] = false;
        if (object.tag != "Untagged") block["tag"] = object.tag;
        if (object.layer != 0) block["layer"] = object.layer;
        Json transform = WriteTransform(object.transform());
        if (!transform.empty()) block["transform"] = transform;
        Json components = Json::array();
        for (const auto& c : object.components()) {
            if (!c || !c->alive() || dynamic_cast<Transform*>(c.get())) continue;
            const Component& each = *c;  // typeid of a plain reference: no call inside it
            const SceneRegistry::ComponentType* type = registry_.FindComponentType(typeid(each));
            if (!type) {
                Error("", "component " + registry_.TypeName(typeid(each)) + " is not registered; left out");
                continue;
            }
            std::unique_ptr<Component> defaults = type->makeDefault();
            Json entry = {{"component", type->name}};
            if (!c->enabled()) entry["enabled"] = false;
            Json fields = scene_detail::WriteFieldsDiff([&](FieldVisitor& v) { c->VisitFields(v); },
                                                        [&](FieldVisitor& v) { defaults->VisitFields(v); }, *this,
                                                        type->name);
            for (auto it = fields.begin(); it != fields.end(); ++it) entry[it.key()] = *it;
            components.push_back(std::move(entry));
        }
        if (!components.empty()) block["components"] = std::move(components);
        out.push_back(std::move(block));
        for (int i = 0; i < object.transform().childCount(); ++i)
            WriteTree(object.transform().GetChild(i).gameObject(), &object, out);
    }

    static Json WriteTransform(const Transform& t) {
        Json out = Json::object();
        if (!(t.localPosition == Vector3{})) {
            Vector3 p = t.localPosition;
            out["position"] = {scene_detail::TidyJson(p.x), scene_detail::TidyJson(p.y), scene_detail::TidyJson(p.z)};
        }
        // Euler degrees when they give the rotation back exactly, else the
        // quaternion (a turn made in code, such as LookAt, rarely is one).
        Json rotation = Degrees(t.localRotation.EulerAngles());
        const Quaternion q = t.localRotation;
        if (Quaternion::Euler(rotation[0].get<float>(), rotation[1].get<float>(), rotation[2].get<float>()) != q)
            out["quaternion"] = {scene_detail::TidyJson(q.x), scene_detail::TidyJson(q.y), scene_detail::TidyJson(q.z),
                                 scene_detail::TidyJson(q.w)};
        else if (rotation != Json::array({0, 0, 0})) out["rotation"] = rotation;
        if (!(t.localScale == Vector3{1, 1, 1})) {
            Vector3 s = t.localScale;
            out["scale"] = {scene_detail::TidyJson(s.x), scene_detail::TidyJson(s.y), scene_detail::TidyJson(s.z)};
        }
        return out;
    }

    Engine& engine_;
    SceneRegistry& registry_;
    std::string file_;
    std::string object_;
    std::vector<SceneError> errors_;
    std::map<const GameObject*, std::string> paths_;
    Json assets_ = Json::object();
    std::map<const void*, std::string> declared_;
};

}  // namespace

SceneWriteResult WriteScene(Engine& engine, const std::string& file) { return Writer(engine, file).Write(); }

}  // namespace engine
