/*
 * Builds a tree of game objects from JSON in two passes inside one world batch. Builder::Build
 * creates the objects depth first, attaches their components and queues each component's JSON.
 * ApplyLoads then lets the components read their fields, once every object exists, so a path can
 * lead to an object created later. A prefab reference is built first, and the fields of the node
 * naming it are laid over the result.
 */
#include "engine/assets/instantiate.h"

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "engine/core/internal/world_internals.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace eng {

using nlohmann::json;

namespace {

// Points into JSON that must stay alive until ApplyLoads. For a nested prefab the asset cache
// keeps that JSON alive after Build drops its own reference.
struct PendingLoad {
    Component* component;
    const json* fields;
    Obj root;           // paths resolve against the root of the prefab that named the component
    std::string where;  // "Root/Child [Type]"
};

class TreeContext : public LoadContext {
public:
    TreeContext(Obj root, JsonReader fields) : root_(root), fields_(std::move(fields)) {}
    Obj FindObject(std::string_view path) const override {
        // Without a root every path resolves to an empty object.
        if (!root_) return {};
        return root_->transform().Find(path);
    }
    Obj root() const override { return root_; }
    const JsonReader& fields() const override { return fields_; }

private:
    Obj root_;
    JsonReader fields_;
};

class Builder {
public:
    // checkFields: report what the field reader finds (bad values, unknown keys).
    Builder(Engine& e, std::string_view source, bool checkFields)
        : engine_(e),
          source_(source),
          reader_(std::string(source), {},
                  checkFields ? JsonProblemSink(
                                    [](const JsonProblem& p) { Log::Error("Assets", p.Line()); })
                              : JsonProblemSink()) {}

    // An empty result means this node was given up. The top node counts as depth 0, so depth 64 is
    // still accepted and 65 is refused; following a prefab reference also uses up one level.
    Obj Build(const json& node, Obj parent, int depth, const std::string& parentPath = {}) {
        if (!node.is_object()) {
            Log::Error("Assets", std::string(source_) + ": an object entry is not a JSON object");
            return {};
        }
        if (depth > 64) {
            Log::Error("Assets", std::string(source_) + ": object tree nested too deeply");
            return {};
        }
        // The name is needed to make the path that problem lines carry, so it is read before the
        // reporting reader exists and read again through that reader below.
        std::string name = JsonReader().String(node, "name", "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        JsonReader r = reader_.At(path);
        r.CheckKeys(node,
                    {"name", "tag", "active", "transform", "components", "children", "prefab"});
        Obj obj;
        if (const json* base = r.Value(node, "prefab"); base && base->is_string()) {
            PrefabRef prefab = engine_.assets().LoadPrefab(base->get<std::string>());
            if (!prefab) return {};
            // The 17th nested reference is refused. A prefab whose root names itself stops here at
            // depth 16, well before the general depth limit.
            if (++prefabDepth_ > 16) {
                Log::Error("Assets", std::string(source_) + ": prefab references loop");
                return {};
            }
            // Marks where this prefab's entries start in the queue. Entries from a prefab nested
            // inside it already have their root and keep it, so the innermost prefab wins; only
            // the empty ones get this object.
            size_t first = loads_.size();
            // Takes the same parent and parent path because the prefab's root object stands in for
            // this node and adds no level of its own.
            obj = Build(prefab->root, parent, depth + 1, parentPath);
            --prefabDepth_;
            if (!obj) return {};
            for (size_t i = first; i < loads_.size(); ++i)
                if (!loads_[i].root) loads_[i].root = obj;
            // Without a name of its own the node keeps the prefab's, so later problem lines must
            // use that name instead of the "GameObject" default.
            if (!node.contains("name")) {
                path = parentPath.empty() ? obj->name() : parentPath + "/" + obj->name();
                r = reader_.At(path);
            }
        } else {
            if (base) r.Mismatch("prefab", "a prefab path");
            obj = engine_.world().CreateObject(name, parent);
        }
        GameObject& go = *obj;
        // Only keys that are present are applied, with the current value as the default, so
        // whatever the node leaves out keeps what the prefab set.
        if (node.contains("name")) go.SetName(r.String(node, "name", go.name()));
        if (node.contains("tag")) go.SetTag(r.String(node, "tag", go.tag()));
        if (const json* t = r.Value(node, "transform")) {
            if (!t->is_object()) {
                r.Mismatch("transform", "an object");
            } else {
                JsonReader tr = r.Member("transform");
                tr.CheckKeys(*t, {"position", "rotation", "scale"});
                Transform& xf = go.transform();
                // Each part is overlaid separately: a node giving only "position" keeps the
                // rotation and scale of its prefab.
                if (t->contains("position"))
                    xf.SetLocalPosition(tr.Vec3Of(*t, "position", xf.localPosition()));
                if (t->contains("rotation"))
                    xf.SetLocalEulerAngles(tr.Vec3Of(*t, "rotation", xf.localEulerAngles()));
                if (t->contains("scale")) xf.SetLocalScale(tr.Vec3Of(*t, "scale", xf.localScale()));
            }
        }
        if (auto c = node.find("components"); c != node.end()) {
            if (!c->is_array()) {
                Log::Error("Assets", std::string(source_) + ": \"components\" of " + go.name() +
                                         " is not an array");
            } else {
                for (const json& comp : *c) {
                    // An entry that is not an object goes on with an empty type name; an unknown
                    // type skips that one component and the rest are still added.
                    std::string type =
                        comp.is_object() ? JsonReader().String(comp, "type", "") : "";
                    auto instance = engine_.registry().Create(type);
                    if (!instance) {
                        Log::Error("Assets", std::string(source_) + ": unknown component type \"" +
                                                 type + "\" on " + go.name());
                        continue;
                    }
                    Component* raw = go.AddComponentInstance(std::move(instance));
                    // The root stays empty here: an enclosing prefab reference fills it in, or
                    // ApplyLoads falls back to the root of the whole tree.
                    loads_.push_back({raw, &comp, {}, path + " [" + type + "]"});
                }
            }
        }
        if (auto ch = node.find("children"); ch != node.end()) {
            if (!ch->is_array()) {
                Log::Error("Assets", std::string(source_) + ": \"children\" of " + go.name() +
                                         " is not an array");
            } else {
                // These come after the children the prefab brought. The result is ignored, so a
                // child that fails does not stop its siblings.
                for (const json& child : *ch) Build(child, obj, depth + 1, path);
            }
        }
        // Comes after the components and children are attached. Only false has an effect: true or
        // a missing key leaves the state the prefab gave.
        if (!r.Bool(node, "active", true)) go.SetActive(false);
        return obj;
    }

    // Runs in queue order: for each object the components of its prefab come first, then its own,
    // then those of the children listed in its node.
    void ApplyLoads(Obj root) {
        for (auto& p : loads_) {
            JsonReader fields = reader_.At(p.where);
            // Must precede Load, since the unread-key report afterwards depends on knowing which
            // fields the component asked for. "type" is exempt because Build has already used it.
            fields.TrackReads();
            TreeContext ctx(p.root ? p.root : root, std::move(fields));
            // Components read their fields through the reader's checked forms: a field of the
            // wrong kind is a problem line and its default, never a fault that ends the load.
            p.component->Load(*p.fields, ctx);
            ctx.fields().ReportUnread(*p.fields, {"type"});
        }
    }

private:
    Engine& engine_;
    std::string_view source_;
    JsonReader reader_;
    std::vector<PendingLoad> loads_;
    int prefabDepth_ = 0;
};

}  // namespace

namespace {
// The loads run before the batch ends. A failed root skips them, but the batch is still closed.
Obj Build(Engine& engine, const json& tree, std::string_view sourceName, Obj parent,
          bool checkFields) {
    World& world = engine.world();
    detail::WorldInternals::BeginBatch(world);
    Builder b(engine, sourceName, checkFields);
    Obj root = b.Build(tree, parent, 0);
    if (root) b.ApplyLoads(root);
    detail::WorldInternals::EndBatch(world);
    return root;
}
}  // namespace

Obj Instantiate(Engine& engine, const json& tree, std::string_view sourceName, Obj parent) {
    return Build(engine, tree, sourceName, parent, true);
}

Obj Instantiate(Engine& engine, const PrefabRef& prefab, Obj parent) {
    if (!prefab) return {};
    // A prefab's field problems are the file's: said at its first copy, not at every one.
    bool check = !prefab->fieldsChecked;
    // Set before building, so it holds even if the build fails. Prefabs referenced inside are
    // checked under this one's flag and reported under its path; their own flags do not change.
    prefab->fieldsChecked = true;
    return Build(engine, prefab->root, prefab->path, parent, check);
}

}  // namespace eng
