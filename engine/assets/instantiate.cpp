/*
 * Turns a JSON tree into live objects in two passes. Builder::Build walks the tree, creates
 * objects and components and queues each component with its JSON; ApplyLoads then lets the
 * components read their fields, once the objects their paths may name exist. Both passes run
 * inside one world batch. A node may start from another prefab, which is built first and then
 * overridden. The Json helpers at the end read single fields and fall back silently when one is
 * absent or of the wrong kind.
 */
#include "engine/assets/instantiate.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace eng {

using nlohmann::json;

namespace {

struct PendingLoad {
    Component* component;
    // Points into the JSON being built from, which must stay in place until ApplyLoads is done;
    // for nested prefabs the asset cache keeps it alive.
    const json* fields;
    Obj root;  // paths resolve against the root of the prefab that named the component
};

class TreeContext : public LoadContext {
public:
    explicit TreeContext(Obj root) : root_(root) {}
    Obj FindObject(std::string_view path) const override {
        if (!root_) return {};
        return root_->transform().Find(path);
    }
    Obj root() const override { return root_; }

private:
    Obj root_;
};

Vec3 ReadVec3(const json& j, Vec3 fallback) {
    // Entries past the third are ignored. The result is never a mix: [1, "a", 3] gives the whole
    // fallback.
    if (!j.is_array() || j.size() < 3) return fallback;
    for (int i = 0; i < 3; ++i)
        if (!j[i].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

class Builder {
public:
    Builder(Engine& e, std::string_view source) : engine_(e), source_(source) {}

    Obj Build(const json& node, Obj parent, int depth) {
        if (!node.is_object()) {
            Log::Error("Assets", std::string(source_) + ": an object entry is not a JSON object");
            return {};
        }
        if (depth > 64) {
            Log::Error("Assets", std::string(source_) + ": object tree nested too deeply");
            return {};
        }
        Obj obj;
        if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
            PrefabRef base = engine_.assets().LoadPrefab(it->get<std::string>());
            if (!base) return {};
            if (++prefabDepth_ > 16) {
                Log::Error("Assets", std::string(source_) + ": prefab references loop");
                return {};
            }
            // Entries queued from here until Build returns come from the base prefab, and their
            // paths must resolve inside it. Those a deeper prefab already marked keep their own
            // root. If the base queues entry 0 and this node then adds entry 1, only entry 0 gets
            // the base's object; entry 1 stays unmarked for an enclosing prefab or ApplyLoads to
            // settle.
            size_t first = loads_.size();
            obj = Build(base->root, parent, depth + 1);
            --prefabDepth_;
            if (!obj) return {};
            for (size_t i = first; i < loads_.size(); ++i)
                if (!loads_[i].root) loads_[i].root = obj;
        } else {
            obj = engine_.world().CreateObject(JsonString(node, "name", "GameObject"), parent);
        }
        GameObject& go = *obj;
        if (node.contains("name") && node["name"].is_string())
            go.SetName(node["name"].get<std::string>());
        if (node.contains("tag") && node["tag"].is_string())
            go.SetTag(node["tag"].get<std::string>());
        if (auto t = node.find("transform"); t != node.end() && t->is_object()) {
            Transform& tr = go.transform();
            if (t->contains("position"))
                tr.SetLocalPosition(ReadVec3((*t)["position"], tr.localPosition()));
            if (t->contains("rotation"))
                tr.SetLocalEulerAngles(ReadVec3((*t)["rotation"], tr.localEulerAngles()));
            if (t->contains("scale")) tr.SetLocalScale(ReadVec3((*t)["scale"], tr.localScale()));
        }
        if (auto c = node.find("components"); c != node.end()) {
            if (!c->is_array()) {
                Log::Error("Assets", std::string(source_) + ": \"components\" of " + go.name() +
                                         " is not an array");
            } else {
                for (const json& comp : *c) {
                    std::string type = comp.is_object() ? JsonString(comp, "type", "") : "";
                    auto instance = engine_.registry().Create(type);
                    if (!instance) {
                        Log::Error("Assets", std::string(source_) + ": unknown component type \"" +
                                                 type + "\" on " + go.name());
                        continue;
                    }
                    // The object takes over the instance and the raw pointer is kept for
                    // ApplyLoads. Load cannot run yet, because its paths may name children or
                    // siblings that are still to be created.
                    Component* raw = go.AddComponentInstance(std::move(instance));
                    loads_.push_back({raw, &comp, {}});
                }
            }
        }
        if (auto ch = node.find("children"); ch != node.end()) {
            if (!ch->is_array()) {
                Log::Error("Assets", std::string(source_) + ": \"children\" of " + go.name() +
                                         " is not an array");
            } else {
                // The result is ignored, so a child that fails is left out and its siblings are
                // still built.
                for (const json& child : *ch) Build(child, obj, depth + 1);
            }
        }
        // Only an explicit false acts; true or an absent key leaves the state the base prefab
        // gave.
        if (node.contains("active") && node["active"].is_boolean() && !node["active"].get<bool>())
            go.SetActive(false);
        return obj;
    }

    void ApplyLoads(Obj root) {
        for (auto& p : loads_) {
            TreeContext ctx(p.root ? p.root : root);
            // Catching per component means one bad value is logged and the remaining components
            // still load.
            try {
                p.component->Load(*p.fields, ctx);
            } catch (const json::exception& e) {
                Log::Error("Assets", std::string(source_) + ": bad field value on " +
                                         p.component->gameObject().name() + ": " + e.what());
            }
        }
    }

private:
    Engine& engine_;
    std::string_view source_;
    std::vector<PendingLoad> loads_;
    int prefabDepth_ = 0;
};

}  // namespace

Obj Instantiate(Engine& engine, const json& tree, std::string_view sourceName, Obj parent) {
    World& world = engine.world();
    world.BeginBatch();
    Builder b(engine, sourceName);
    Obj root = b.Build(tree, parent, 0);
    // Fields are loaded before the batch ends, so components hold their values when EndBatch runs.
    // EndBatch is also reached with an empty root, to pair with BeginBatch.
    if (root) b.ApplyLoads(root);
    world.EndBatch();
    return root;
}

Obj Instantiate(Engine& engine, const PrefabRef& prefab, Obj parent) {
    if (!prefab) return {};
    return Instantiate(engine, prefab->root, prefab->path, parent);
}

Vec3 JsonVec3(const json& j, std::string_view key, Vec3 fallback) {
    auto it = j.find(key);
    return it == j.end() ? fallback : ReadVec3(*it, fallback);
}

Color JsonColor(const json& j, std::string_view key, Color fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_string()) {
        Color c;
        return Color::Parse(it->get<std::string>(), &c) ? c : fallback;
    }
    // Three entries give alpha 1, and a fourth is the alpha. A non-number anywhere, even past the
    // fourth, gives the fallback.
    if (it->is_array() && it->size() >= 3) {
        for (auto& v : *it)
            if (!v.is_number()) return fallback;
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    }
    return fallback;
}

float JsonFloat(const json& j, std::string_view key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

int JsonInt(const json& j, std::string_view key, int fallback) {
    auto it = j.find(key);
    // A fraction is accepted and loses its decimals: 2.7 reads as 2.
    return it != j.end() && it->is_number() ? it->get<int>() : fallback;
}

bool JsonBool(const json& j, std::string_view key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string JsonString(const json& j, std::string_view key, std::string fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace eng
