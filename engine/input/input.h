// Frame-stable input state: what the primary pointer and the keys did this frame.
//
// The engine feeds the platform's events in at the start of each frame; "went down", "held"
// and "went up" then stay the same for the whole frame. A pointer pressed and released in place
// within one frame reports both down and up (and not held). Steps of one gesture that arrive
// together are spread over frames instead: a move right after the press waits for the next
// frame, a release right after a move of the held pointer too, and so does a second press, so
// no drag is lost to the frame boundaries. Events behind a held-back one wait with it, in order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_events.h"

namespace eng {

class Input {
public:
    void BeginFrame(const InputEvents& events);

    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }
    Vec2 pointerPosition() const { return pointer_; }  // pixels, origin bottom-left, y up

    bool GetKeyDown(std::string_view key) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    // Hides the pointer from everything that reads input later this frame: no down, held or
    // up, and no pointer events in events(). A full-screen overlay above the whole screen
    // takes it in an early Input hook. Whether the pointer is pressed is still tracked.
    void TakePointer();
    // Hides that `key` went down this frame from everything that reads input later (an overlay
    // that answered it, so the screen under it does not answer it too). Held stays as it is.
    void TakeKeyDown(std::string_view key);

    // This frame's raw events, in order (the UI toolkit routes them).
    const InputEvents& events() const { return events_; }
    bool quitRequested() const { return quit_; }

private:
    InputEvents events_;
    InputEvents heldBack_;  // for the next frame
    Vec2 pointer_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false, pressed_ = false;
    std::unordered_set<std::string> keysHeld_, keysDown_, keysUp_;
    bool quit_ = false;
};

// A scripted input source: events queued for given frames, for tests and the autoplay bot.
class ScriptedInput {
public:
    void At(uint64_t frame, InputEvent e) { queue_.push_back({frame, std::move(e)}); }
    void Press(uint64_t frame, Vec2 p) { At(frame, {InputEventType::PointerDown, p.x, p.y, {}}); }
    void Move(uint64_t frame, Vec2 p) { At(frame, {InputEventType::PointerMove, p.x, p.y, {}}); }
    void Release(uint64_t frame, Vec2 p) { At(frame, {InputEventType::PointerUp, p.x, p.y, {}}); }
    void Key(uint64_t frame, std::string key);  // down on `frame`, up on the next
    // Moves every event due at or before `frame` into out.
    void Drain(uint64_t frame, InputEvents& out);
    bool empty() const { return queue_.empty(); }

private:
    struct Entry {
        uint64_t frame;
        InputEvent event;
    };
    std::vector<Entry> queue_;
};

}  // namespace eng
