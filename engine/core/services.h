// Services: the one route from the objects of the layers above the engine (UI toolkit, ads SDK,
// the game's data layer) to what they keep per engine.
//
// Each Engine holds one, with a slot per type. A layer puts its per-engine object into its slot
// and takes it out again when the object goes:
//
//   engine.services().Provide<ui::Stage>(this);   // in the Stage's constructor
//   engine.services().Withdraw<ui::Stage>(this);  // in its destructor
//   engine.services().Find<ads::MobileAds>()      // nullptr when nobody provided one
//
// Code that holds an engine (a component's gameObject().engine(), an SDK object's engine) goes
// from there. Static calls whose names the game requires and that carry no engine
// (GRoot::inst(), UIPackage::…, GTween::…) go through
// Services::Bound(): the engine made last that is still alive, or the one named last by Bind().
// That is the only process-wide pointer of the layers; none of them keeps one of its own.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Engine;

class Services {
public:
    explicit Services(Engine& engine);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Engine& engine() const { return engine_; }

    // One object per type; providing another replaces the first.
    template <class T>
    void Provide(T* service) {
        Slot(Key<T>()) = service;
    }
    // Empties the slot if it still holds `service` (a replaced object leaves the new one be).
    template <class T>
    void Withdraw(const T* service) {
        void*& slot = Slot(Key<T>());
        if (slot == service) slot = nullptr;
    }
    template <class T>
    T* Find() const {
        size_t key = Key<T>();
        return key < slots_.size() ? static_cast<T*>(slots_[key]) : nullptr;
    }

    // Makes this engine's services the bound ones until another engine is made or bound.
    void Bind();
    // The bound services, or nullptr when no engine is alive.
    static Services* Bound();

private:
    static size_t NextKey();
    // Keys are small numbers handed out on first use, so a lookup is an index.
    template <class T>
    static size_t Key() {
        static const size_t key = NextKey();
        return key;
    }
    void*& Slot(size_t key);

    Engine& engine_;
    std::vector<void*> slots_;
};

}  // namespace eng
