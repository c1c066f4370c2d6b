// Small shared types of the UI toolkit: listener lists and enums used across the objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace ui {

using eng::Color;
using eng::Ease;
using eng::Vec2;

using ListenerId = uint64_t;

// Listeners called in order of adding. Adding or removing listeners while they run is safe:
// a listener removed during a call is not called afterwards; one added is called next time.
template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    ListenerId Add(Fn fn) {
        ListenerId id = ++next_;
        list_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void Remove(ListenerId id) {
        for (size_t i = 0; i < list_.size(); ++i)
            if (list_[i].first == id) {
                list_.erase(list_.begin() + static_cast<long>(i));
                return;
            }
    }
    void Clear() { list_.clear(); }
    // Clear, then Add.
    ListenerId Set(Fn fn) {
        Clear();
        return Add(std::move(fn));
    }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }
    void Call(Args... args) {
        auto snapshot = list_;
        for (auto& [id, fn] : snapshot) {
            if (!Contains(id)) continue;
            (*fn)(args...);
        }
    }

private:
    bool Contains(ListenerId id) const {
        for (auto& e : list_)
            if (e.first == id) return true;
        return false;
    }
    std::vector<std::pair<ListenerId, std::shared_ptr<Fn>>> list_;
    ListenerId next_ = 0;
};

using EventListener = Listeners<>;

enum class AlignType : uint8_t { Left, Center, Right };
enum class VertAlignType : uint8_t { Top, Middle, Bottom };
enum class AutoSizeType : uint8_t { None, Both, Height, Shrink };
enum class RelationType : uint8_t { Size, Width, Height };

// Distances in from each edge of a rectangle, design units.
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const Insets&) const = default;
};

}  // namespace ui

namespace ui::detail {

// A 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool Invert(Affine* out) const;
    bool operator==(const Affine&) const = default;
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float degrees);  // clockwise on screen (y down)
};

class Painter;

}  // namespace ui::detail
