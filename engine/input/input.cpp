#include "engine/input/input.h"

#include <algorithm>

namespace eng {

namespace {
// A backlog this long means the events come faster than frames could ever show them one
// gesture step at a time; then they are taken as they come.
constexpr size_t kMaxHeldBack = 256;

bool IsPointer(const InputEvent& e) {
    return e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
           e.type == InputEventType::PointerUp;
}
}  // namespace

void Input::BeginFrame(const InputEvents& events) {
    InputEvents queue = std::move(heldBack_);
    heldBack_.clear();
    queue.insert(queue.end(), events.begin(), events.end());
    events_.clear();
    pointerDown_ = pointerUp_ = false;
    bool moved = false;  // a pressed pointer moved this frame
    keysDown_.clear();
    keysUp_.clear();
    bool split = queue.size() <= kMaxHeldBack;
    for (size_t i = 0; i < queue.size(); ++i) {
        const InputEvent& e = queue[i];
        // A press, the moves of the held pointer and the release each get a frame of their own
        // when they would otherwise share one, so whoever reads the frame's state sees where the
        // press began, that the pointer moved while held, and then the release. A tap (down and
        // up in place) stays one frame.
        if (split && IsPointer(e)) {
            bool relocates = e.x != pointer_.x || e.y != pointer_.y;
            bool holdBack = (e.type == InputEventType::PointerMove && pointerDown_ && relocates) ||
                            (e.type == InputEventType::PointerUp && moved) ||
                            (e.type == InputEventType::PointerDown && (pointerDown_ || pointerUp_));
            if (holdBack) {
                heldBack_.assign(queue.begin() + static_cast<std::ptrdiff_t>(i), queue.end());
                break;
            }
        }
        events_.push_back(e);
        switch (e.type) {
            case InputEventType::PointerDown:
                pointer_ = {e.x, e.y};
                pointerDown_ = true;
                pressed_ = true;
                break;
            case InputEventType::PointerMove:
                if (pressed_ && (e.x != pointer_.x || e.y != pointer_.y)) moved = true;
                pointer_ = {e.x, e.y};
                break;
            case InputEventType::PointerUp:
                pointer_ = {e.x, e.y};
                pointerUp_ = true;
                pressed_ = false;
                break;
            case InputEventType::KeyDown:
                if (!keysHeld_.count(e.text)) keysDown_.insert(e.text);
                keysHeld_.insert(e.text);
                break;
            case InputEventType::KeyUp:
                keysHeld_.erase(e.text);
                keysUp_.insert(e.text);
                break;
            case InputEventType::Text:
            case InputEventType::TextEditing:
            case InputEventType::Suspend:
            case InputEventType::Resume:
                break;
            case InputEventType::Quit:
                quit_ = true;
                break;
        }
    }
    // Held from the frame it goes down until the frame it goes up (that frame reads up, not
    // held), so a press and a release in one frame read as down and up but not held.
    pointerHeld_ = pressed_;
}

void Input::TakePointer() {
    pointerDown_ = pointerHeld_ = pointerUp_ = false;
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [](const InputEvent& e) {
                                     return e.type == InputEventType::PointerDown ||
                                            e.type == InputEventType::PointerMove ||
                                            e.type == InputEventType::PointerUp;
                                 }),
                  events_.end());
}

void Input::TakeKeyDown(std::string_view key) {
    keysDown_.erase(std::string(key));
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [key](const InputEvent& e) {
                                     return e.type == InputEventType::KeyDown && e.text == key;
                                 }),
                  events_.end());
}

bool Input::GetKeyDown(std::string_view key) const {
    return keysDown_.count(std::string(key)) > 0;
}
bool Input::GetKey(std::string_view key) const {
    return keysHeld_.count(std::string(key)) > 0;
}
bool Input::GetKeyUp(std::string_view key) const {
    return keysUp_.count(std::string(key)) > 0;
}

void ScriptedInput::Key(uint64_t frame, std::string key) {
    At(frame, {InputEventType::KeyDown, 0, 0, key});
    At(frame + 1, {InputEventType::KeyUp, 0, 0, std::move(key)});
}

void ScriptedInput::Drain(uint64_t frame, InputEvents& out) {
    auto due = [frame](const Entry& e) { return e.frame <= frame; };
    for (const Entry& e : queue_)
        if (due(e)) out.push_back(e.event);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), due), queue_.end());
}

}  // namespace eng
