// [SECTION] build context: errors, assets, generators, materials
// [SECTION] objects: creation, transform, components
// [SECTION] references, after every object exists
// [SECTION] entry points
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/material.h"
#include "platform/scene/args_reader.h"
#include "platform/scene/json_slots.h"
#include "platform/scene/object_paths.h"
#include "platform/scene_data.h"

namespace engine {

namespace {

using scene_detail::Json;
using scene_detail::JoinField;

// ---- [SECTION] build context: errors, assets, generators, materials ----

const Json& NoAssets() {
    static const Json none = Json::object();
    return none;
}

struct TypedAsset {
    std::shared_ptr<const void> asset;
    const std::type_info* type = nullptr;
};

class Builder final : public scene_detail::ReadContext {
public:
    Builder(Engine& engine, std::string file)
        : engine_(engine), registry_(engine.GetService<SceneRegistry>()), file_(std::move(file)) {}

    SceneBuildResult Build(std::string_view text);
    std::shared_ptr<const void> BuildAsset(std::string_view text, const std::type_info& type) {
        Json decl = Json::parse(text, nullptr, false);
        if (decl.is_discarded()) Error("", "not valid JSON");
        else if (auto made = Asset(decl, type, "")) return made;
        return nullptr;
    }
    SceneBuildResult& result() { return result_; }

    void Error(const std::string& where, std::string message) override {
        result_.errors.push_back({file_, object_, where, std::move(message)});
    }

    std::shared_ptr<const void> Asset(const Json& value, const std::type_info& type,
                                      const std::string& where) override {
        TypedAsset made;
        if (value.is_string()) made = AssetById(value.get<std::string>(), where);
        else if (value.is_object()) made = FromDeclaration(value, where);
        else Error(where, "expected an asset id, {\"gen\": ...} or {\"material\": ...}");
        if (made.asset && *made.type != type) {
            Error(where, "the asset is a " + registry_.TypeName(*made.type) + ", the field holds a " +
                             registry_.TypeName(type));
            return nullptr;
        }
        return made.asset;
    }

    void Reference(const ReferenceSlot& slot, const Json& value, const std::string& where) override {
        references_.push_back({slot, value, object_, where});
    }

private:
    struct PendingReference {
        ReferenceSlot slot;
        Json value;
        std::string object, where;
    };

    TypedAsset AssetById(const std::string& id, const std::string& where) {
        if (auto it = built_.find(id); it != built_.end()) return it->second;
        auto decl = assets_->find(id);
        if (decl == assets_->end()) {
            Error(where, "unknown asset id \"" + id + "\"");
            return {};
        }
        if (!building_.insert(id).second) {
            Error(where, "asset \"" + id + "\" is made from itself");
            return {};
        }
        // Errors inside a declaration belong to the asset table, not to the
        // object that first used it.
        std::string object = std::exchange(object_, "");
        TypedAsset made = FromDeclaration(*decl, "assets." + id);
        object_ = std::move(object);
        building_.erase(id);
        registry_.NameAsset(made.asset, id);
        built_[id] = made;  // a failed one too, so its errors are told once
        return made;
    }

    TypedAsset FromDeclaration(const Json& decl, const std::string& where) {
        if (decl.is_object() && decl.contains("gen")) return Generate(decl, where);
        if (decl.is_object() && decl.contains("material")) return MakeMaterialFrom(decl, where);
        Error(where, "expected {\"gen\": generator, parameters...} or {\"material\": {...}}");
        return {};
    }

    // The memo key: generator name and parameters with every asset id of this
    // file replaced by what that id is made from, so equal calls in different
    // files share one asset and a changed declaration makes a new one.
    // Written straight as the text that dump() of that replaced document
    // gives, without building the document (every load looks up every
    // generated asset of the screen by this key). `skipKey` leaves one key
    // of the top object out (the generator's name).
    void AppendCanonical(const Json& v, std::string& out, int depth = 0, std::string_view skipKey = {}) {
        if (depth > 16) {
            out += v.dump();
            return;
        }
        if (v.is_string()) {
            auto decl = assets_->find(v.get_ref<const std::string&>());
            if (decl == assets_->end()) {
                out += v.dump();
            } else {
                out += "{\"asset\":";
                AppendCanonical(*decl, out, depth + 1);
                out += '}';
            }
            return;
        }
        if (v.is_object()) {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!skipKey.empty() && it.key() == skipKey) continue;
                if (!first) out += ',';
                first = false;
                out += Json(it.key()).dump();
                out += ':';
                AppendCanonical(it.value(), out, depth + 1);
            }
            out += '}';
            return;
        }
        if (v.is_array()) {
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0) out += ',';
                AppendCanonical(v[i], out, depth + 1);
            }
            out += ']';
            return;
        }
        out += v.dump();
    }

    TypedAsset Generate(const Json& recipe, const std::string& where) {
        const Json& nameValue = recipe["gen"];
        if (!nameValue.is_string()) {
            Error(JoinField(where, "gen"), "expected a generator name");
            return {};
        }
        const std::string name = nameValue.get<std::string>();
        const SceneRegistry::Generator* gen = registry_.FindGenerator(name);
        if (!gen) {
            Error(where, "unknown generator \"" + name + "\"");
            return {};
        }
        std::string key = name;
        AppendCanonical(recipe, key, 0, "gen");
        if (auto made = registry_.FindMade(key)) return {made, gen->assetType};
        Json params = recipe;
        params.erase("gen");

        scene_detail::ArgsReader reader(params, *this, where);
        GeneratorArgs args(reader);
        std::shared_ptr<const void> made;
        try {
            made = gen->make(args);
        } catch (const std::exception& e) {
            Error(where, "generator \"" + name + "\" failed: " + e.what());
            return {};
        }
        for (auto it = params.begin(); it != params.end(); ++it)
            if (!reader.used.count(it.key())) {
                Error(JoinField(where, it.key()), "unknown parameter of generator \"" + name + "\"");
                ++reader.errors;
            }
        if (reader.errors > 0) return {};
        if (!made) {
            Error(where, "generator \"" + name + "\" made nothing");
            return {};
        }
        registry_.KeepMade(key, made);
        registry_.Record(made, {{}, gen->assetType, {}, recipe.dump(), std::move(reader.dependencies)});
        return {made, gen->assetType};
    }

    TypedAsset MakeMaterialFrom(const Json& decl, const std::string& where) {
        auto material = std::make_shared<Material>();
        const Json& fields = decl["material"];
        if (fields.is_object())
            scene_detail::ReadFields(fields, [&](FieldVisitor& v) { VisitFields(*material, v); }, *this,
                                     JoinField(where, "material"));
        else Error(JoinField(where, "material"), "expected an object of material fields");
        auto properties = [&](const char* kind, auto read) {
            auto it = decl.find(kind);
            if (it == decl.end()) return;
            if (!it->is_object()) return Error(JoinField(where, kind), "expected an object of named properties");
            for (auto& [property, value] : it->items()) read(property, value, JoinField(JoinField(where, kind), property));
        };
        properties("floats", [&](const std::string& p, const Json& v, const std::string& at) {
            float f = 0;
            scene_detail::ReadSlot(v, SlotOf(f), *this, at);
            material->SetFloat(p, f);
        });
        properties("colors", [&](const std::string& p, const Json& v, const std::string& at) {
            Color c;
            scene_detail::ReadSlot(v, SlotOf(c), *this, at);
            material->SetColor(p, c);
        });
        properties("textures", [&](const std::string& p, const Json& v, const std::string& at) {
            std::shared_ptr<Texture2D> t;
            scene_detail::ReadSlot(v, SlotOf(t), *this, at);
            material->SetTexture(p, t);
        });
        for (auto it = decl.begin(); it != decl.end(); ++it)
            if (it.key() != "material" && it.key() != "floats" && it.key() != "colors" && it.key() != "textures")
                Error(JoinField(where, it.key()), "unknown key of a material (material, floats, colors, textures)");
        registry_.Record(material, {{}, &typeid(Material), {}, {}, {}});
        return {material, &typeid(Material)};
    }

    // ---- [SECTION] objects: creation, transform, components ----

    void BuildObject(const Json& o, std::size_t index);
    void ReadTransform(const Json& t, Transform& transform);
    void AddComponents(const Json& list, GameObject& object);
    void ResolveReferences();

    Engine& engine_;
    SceneRegistry& registry_;
    std::string file_;
    std::string object_;  // path of the object being built, for messages
    SceneBuildResult result_;
    const Json* assets_ = &NoAssets();  // the document's, which outlives the build
    std::map<std::string, TypedAsset> built_;
    std::set<std::string> building_;
    scene_detail::PathNamer paths_;
    std::map<std::string, GameObject*> objects_;
    std::set<const GameObject*> created_;
    std::set<std::string> skipped_;  // paths left out; their children go too, without more errors
    std::vector<PendingReference> references_;
};

void Builder::BuildObject(const Json& o, std::size_t index) {
    object_ = "objects[" + std::to_string(index) + "]";
    if (!o.is_object()) return Error("", "expected an object block {\"name\": ...}");
    auto nameIt = o.find("name");
    if (nameIt == o.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
        return Error("name", "expected the object's name (a non-empty string)");
    const std::string name = nameIt->get<std::string>();
    if (name.find('/') != std::string::npos) return Error("name", "a name cannot contain \"/\" (paths use it)");

    std::string parentPath;
    GameObject* parent = nullptr;
    if (auto p = o.find("parent"); p != o.end()) {
        if (!p->is_string()) return Error("parent", "expected the path of an object above");
        parentPath = p->get<std::string>();
        if (skipped_.count(parentPath)) {
            skipped_.insert(paths_.Next(parentPath, name));
            return;
        }
        auto found = objects_.find(parentPath);
        if (found == objects_.end()) {
            object_ = parentPath.empty() ? name : parentPath + "/" + name;
            skipped_.insert(paths_.Next(parentPath, name));
            return Error("parent", "no object \"" + parentPath + "\" above this one");
        }
        parent = found->second;
    }
    const std::string path = paths_.Next(parentPath, name);
    object_ = path;

    auto flag = [&](const char* key) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_boolean()) {
            Error(key, "expected true or false");
            return false;
        }
        return it->get<bool>();
    };
    const bool asTemplate = flag("template"), keep = flag("keep");
    if ((asTemplate || keep) && parent) Error(asTemplate ? "template" : "keep", "only a root object can be one");

    // A kept root already there from an earlier load is reused as it is.
    GameObject* reused = nullptr;
    if (keep && !parent)
        for (GameObject* root : engine_.GetRootObjects())
            if (root->keptOnLoad() && root->name == name && !created_.count(root)) reused = root;
    if (!reused && parent && !created_.count(parent)) {
        // Below a reused object: its existing child, if any.
        if (Transform* t = parent->transform().Find(name)) reused = &t->gameObject();
    }
    ++result_.objects;
    if (reused) {
        objects_[path] = reused;
        return;
    }

    GameObject& object = asTemplate && !parent ? engine_.CreateTemplate(name)
                                               : engine_.CreateObject(name, parent ? &parent->transform() : nullptr);
    created_.insert(&object);
    objects_[path] = &object;
    if (keep && !parent) engine_.DontDestroyOnLoad(object);

    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name" || key == "parent" || key == "template" || key == "keep") continue;
        if (key == "tag") {
            if (v.is_string()) object.tag = v.get<std::string>();
            else Error("tag", "expected a string");
        } else if (key == "layer") {
            if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 31) object.layer = v.get<int>();
            else Error("layer", "expected a whole number 0..31");
        } else if (key == "active") {
            if (v.is_boolean()) object.SetActive(v.get<bool>());
            else Error("active", "expected true or false");
        } else if (key == "transform") {
            if (v.is_object()) ReadTransform(v, object.transform());
            else Error("transform", "expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}");
        } else if (key == "components") {
            if (v.is_array()) AddComponents(v, object);
            else Error("components", "expected an array of component blocks");
        } else {
            Error(key, "unknown key of an object (name, parent, template, keep, active, tag, layer, transform, "
                       "components)");
        }
    }
}

void Builder::ReadTransform(const Json& t, Transform& transform) {
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string where = "transform." + it.key();
        if (it.key() == "position") {
            scene_detail::ReadSlot(*it, SlotOf(transform.localPosition), *this, where);
        } else if (it.key() == "rotation") {
            Vector3 euler;
            if (it->is_array() && it->size() == 3) {
                scene_detail::ReadSlot(*it, SlotOf(euler), *this, where);
                transform.localRotation = Quaternion::Euler(euler);
            } else {
                Error(where, "expected Euler angles in degrees [x, y, z]");
            }
        } else if (it.key() == "quaternion") {
            scene_detail::ReadSlot(*it, SlotOf(transform.localRotation), *this, where);
        } else if (it.key() == "scale") {
            scene_detail::ReadSlot(*it, SlotOf(transform.localScale), *this, where);
        } else {
            Error(where, "unknown key of a transform (position, rotation, quaternion, scale)");
        }
    }
}

void Builder::AddComponents(const Json& list, GameObject& object) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("component") || !c["component"].is_string()) {
            Error(at, "expected {\"component\": component type, fields...}");
            continue;
        }
        const std::string type = c["component"].get<std::string>();
        if (type == "Transform") {
            Error(at, "the Transform is given by the object's \"transform\" block");
            continue;
        }
        const SceneRegistry::ComponentType* entry = registry_.FindComponentType(type);
        if (!entry) {
            Error(at, "unknown component type \"" + type + "\"");
            continue;
        }
        Component& component = entry->add(object);
        if (auto e = c.find("enabled"); e != c.end()) {
            if (e->is_boolean()) component.SetEnabled(e->get<bool>());
            else Error(type + ".enabled", "expected true or false");
        }
        scene_detail::ReadFields(c, [&](FieldVisitor& v) { component.VisitFields(v); }, *this, type,
                                 {"component", "enabled"});
    }
}

// ---- [SECTION] references, after every object exists ----

void Builder::ResolveReferences() {
    for (PendingReference& r : references_) {
        object_ = r.object;
        std::string path;
        const Json* componentName = nullptr;
        int index = 0;
        if (r.value.is_string()) {
            path = r.value.get<std::string>();
        } else {
            auto p = r.value.find("path");
            if (p == r.value.end() || !p->is_string()) {
                Error(r.where, "expected an object path or {\"path\": ..., \"component\": ..., \"index\": n}");
                continue;
            }
            path = p->get<std::string>();
            for (auto it = r.value.begin(); it != r.value.end(); ++it) {
                if (it.key() == "component" && it->is_string()) componentName = &*it;
                else if (it.key() == "index" && it->is_number_integer() && it->get<int>() >= 0) index = it->get<int>();
                else if (it.key() != "path") Error(r.where + "." + it.key(), "expected \"component\": type name or "
                                                                              "\"index\": a whole number >= 0");
            }
        }
        auto found = objects_.find(path);
        GameObject* target = found != objects_.end() ? found->second : engine_.Find(path);
        if (!target) {
            Error(r.where, "no object at path \"" + path + "\"");
            continue;
        }
        Object* chosen = nullptr;
        if (componentName) {
            const std::string name = componentName->get<std::string>();
            const SceneRegistry::ComponentType* entry = registry_.FindComponentType(name);
            if (!entry) {
                Error(r.where, "unknown component type \"" + name + "\"");
                continue;
            }
            int seen = 0;
            for (const auto& c : target->components()) {
                if (!c || !c->alive()) continue;
                const Component& each = *c;  // typeid of a plain reference: no call inside it
                if (typeid(each) == *entry->type && seen++ == index) chosen = c.get();
            }
            if (!chosen) {
                Error(r.where, "object \"" + path + "\" has no " + name + (index ? " #" + std::to_string(index) : ""));
                continue;
            }
        } else {
            chosen = r.slot.resolve(*target);
            if (!chosen) {
                Error(r.where, "object \"" + path + "\" has no " + registry_.TypeName(*r.slot.targetType) +
                                   " for this reference");
                continue;
            }
        }
        if (!r.slot.set(r.slot.field, chosen))
            Error(r.where, "the field holds a " + registry_.TypeName(*r.slot.targetType) + "; " + path + "'s " +
                               registry_.TypeName(typeid(*chosen)) + " is not one");
    }
}

SceneBuildResult Builder::Build(std::string_view text) {
    // A screen loads once per order: its file is parsed once per process.
    auto parsed = std::static_pointer_cast<const Json>(registry_.FindParsed(file_, text));
    if (!parsed) {
        try {
            parsed = std::make_shared<const Json>(Json::parse(text));
        } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double (out_of_range)
            std::string what = e.what();
            if (auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
            Error("", "not valid JSON: " + what);
            return std::move(result_);
        }
        registry_.KeepParsed(file_, std::string(text), parsed);
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        Error("", "expected an object {\"assets\": ..., \"objects\": [...]}");
        return std::move(result_);
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "assets" && it.key() != "objects") Error(it.key(), "unknown key (assets, objects)");
    if (auto a = doc.find("assets"); a != doc.end()) {
        if (a->is_object()) assets_ = &*a;
        else Error("assets", "expected an object of asset declarations by id");
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        Error("objects", "expected an array of object blocks");
        return std::move(result_);
    }
    {
        auto scope = engine_.BeginBuild();
        for (std::size_t i = 0; i < objects->size(); ++i) BuildObject((*objects)[i], i);
        ResolveReferences();
        object_.clear();
        // Declared assets nobody uses are still checked, so a typo shows now.
        for (auto it = assets_->begin(); it != assets_->end(); ++it) AssetById(it.key(), "assets." + it.key());
    }
    return std::move(result_);
}

void LogOnce(const SceneBuildResult& result) {
    std::set<std::string> told;
    for (const SceneError& e : result.errors)
        if (told.insert(e.Text()).second) LogError("scene: " + e.Text());
}

}  // namespace

// ---- [SECTION] entry points ----

SceneBuildResult BuildScene(Engine& engine, std::string_view text, const std::string& file) {
    SceneBuildResult result = Builder(engine, file).Build(text);
    LogOnce(result);
    return result;
}

SceneBuildResult BuildSceneFile(Engine& engine, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SceneBuildResult result;
        result.errors.push_back({path.string(), "", "", "cannot read the file"});
        LogOnce(result);
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return BuildScene(engine, text.str(), path.string());
}

std::shared_ptr<const void> MakeSceneAsset(Engine& engine, std::string_view declaration, const std::type_info& type) {
    Builder builder(engine, "asset made in code");
    auto made = builder.BuildAsset(declaration, type);
    LogOnce(builder.result());
    return made;
}

void RegisterSceneScreen(Engine& engine, std::string screenName, std::filesystem::path path) {
    engine.RegisterScreen(std::move(screenName), [path = std::move(path)](Engine& e) { BuildSceneFile(e, path); });
}

}  // namespace engine
