// Game objects, transforms and components.
//
// A World owns every GameObject. Code outside the world holds objects through `Obj` handles,
// which read as empty once the object is gone, so "is the slot empty?" is `if (!handle)`.
// Components belong to their object; `Ref<T>` is the handle form of a component pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace eng {

class World;
class Engine;
class GameObject;
class Component;
class Collider;
class JsonReader;
struct Collision;

// Handle to a GameObject. Empty by default; empty again once the object has been destroyed.
class Obj {
public:
    Obj() = default;
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Obj& o) const {
        return world_ == o.world_ && index_ == o.index_ && gen_ == o.gen_;
    }
    void Reset() { *this = Obj(); }

private:
    friend class World;
    friend class GameObject;
    Obj(World* w, uint32_t index, uint32_t gen) : world_(w), index_(index), gen_(gen) {}
    World* world_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

// Handle to a component: empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c);  // NOLINT: implicit from a live component pointer (or nullptr)
    T* get() const { return obj_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    Obj object() const { return obj_; }

private:
    Obj obj_;
    T* ptr_ = nullptr;
};

class Transform {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;  // world
    Quat rotation() const;  // world
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }

    // Moves along the object's own axes (rotation applied, scale not).
    void Translate(Vec3 v) { SetPosition(position() + rotation() * v); }
    // Rotates by Euler angles about the object's own axes.
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

    const Mat4& localToWorld() const;

    Obj parent() const { return parent_; }
    // keepWorld: the object keeps its world placement; otherwise its local values stay.
    void SetParent(Obj parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Obj GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Obj>& children() const { return children_; }
    // A direct child by name, or a path "a/b/c" below this object; empty when absent.
    Obj Find(std::string_view path) const;
    GameObject& gameObject() const { return *owner_; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    GameObject* owner_ = nullptr;
    Obj parent_;
    std::vector<Obj> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    mutable Mat4 world_;
    mutable bool dirty_ = true;
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // True once Destroy was called on it or an ancestor, before it actually leaves.
    bool destroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Obj handle() const;
    World& world() const { return *world_; }
    Engine& engine() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds an already-constructed component (used by the asset loader's registry).
    Component* AddComponentInstance(std::unique_ptr<Component> c);

private:
    friend class World;
    friend class Transform;
    GameObject(World* w, uint32_t index, uint32_t gen, std::string name);
    World* world_;
    uint32_t index_, gen_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // activeInHierarchy() as of the world's activity epoch it was worked out in.
    mutable bool activeCached_ = false;
    mutable uint64_t activeEpoch_ = 0;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Values a prefab or scene file sets on a component, with a way to resolve object paths
// (relative to the root of the instantiated tree) to handles.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual Obj FindObject(std::string_view path) const = 0;
    virtual Obj root() const = 0;
    // The reader for the component's fields (engine/assets/json_reader.h): a wrong value is
    // reported with the file and the object, and after Load every key it did not ask for is
    // reported as an unknown field.
    virtual const JsonReader& fields() const = 0;
};

class Component {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Obj object() const { return object_->handle(); }
    Engine& engine() const { return object_->engine(); }
    World& world() const { return object_->world(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    // Hooks. Awake: the component was added or its object instantiated. Start: once, before the
    // first Update. Update: every frame while active and enabled, in ascending updateOrder().
    virtual void Awake() {}
    virtual void Start() {}
    // A component that keeps this empty Update leaves the update list after its first call.
    virtual void Update() { updates_ = false; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    // Public fields from a prefab or scene file; called after the whole tree exists, before Awake.
    virtual void Load(const nlohmann::json& fields, const LoadContext& ctx) {}
    // Components update in ascending order of this value, then in order of creation.
    virtual int updateOrder() const { return 0; }

    // Timed calls: they keep running while the object is inactive, and stop when it is destroyed.
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    void CancelInvokes();
    // A routine step returns the seconds to wait before the next step, or a negative value when
    // the routine is done. The first step runs inside this call. Stops when the owner is destroyed.
    void StartRoutine(std::function<float()> step);

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool updates_ = true;  // false once the base Update ran: nothing to do each frame
    uint64_t seq_ = 0;
};

// ---- templates ----

template <class T>
Ref<T>::Ref(T* c) : ptr_(c) {
    if (c) obj_ = c->object();
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponentInstance(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const Obj& child : transform_.children())
        if (child)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const Obj& child : transform_.children())
        if (child) child->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace eng
