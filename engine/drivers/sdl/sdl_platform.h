// The SDL2 platform: one portrait window, its events as engine input events, a monotonic
// clock and the frame cap.
//
// The mouse and the first finger down are the one primary pointer (later fingers are ignored
// until it lifts); positions are drawable pixels with y upwards, so high-DPI windows and
// touch screens read the same as a plain desktop window.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/platform.h"

struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_TouchFingerEvent;

namespace eng {

// Something drawn over the game that takes input first (the developer UI).
class SdlEventSink {
public:
    virtual ~SdlEventSink() = default;
    virtual void OnSdlEvent(const SDL_Event& event) = 0;
    // True while a press should go to the sink rather than the game.
    virtual bool WantsPointer() const = 0;
    virtual bool WantsKeyboard() const = 0;
    virtual bool WantsTextInput() const = 0;
};

class SdlPlatform : public Platform {
public:
    // Opens the window; the GL attributes must already be set. nullptr and a reason when
    // there is no display.
    static std::unique_ptr<SdlPlatform> Create(int width, int height, bool hidden,
                                               std::string* error);
    ~SdlPlatform() override;

    void PumpEvents(InputEvents& out) override;
    int DrawableWidth() const override;
    int DrawableHeight() const override;
    void SetTextInputActive(bool active) override;
    double Now() const override;
    void PaceFrame(double targetFrameSeconds) override;

    // Turns one SDL event into engine events (PumpEvents calls it for each event).
    void Translate(const SDL_Event& event, InputEvents& out);
    void SetEventSink(SdlEventSink* sink) { sink_ = sink; }
    SDL_Window* window() const { return window_; }
    // Resizes the window (points), as a player dragging its corner does; the drawable, the
    // renderer's targets and the UI follow from the next frame.
    void ResizeWindow(int width, int height);

    // Window points (origin top-left, y down) to drawable pixels (origin bottom-left, y up).
    static Vec2 WindowToDrawable(float x, float y, int windowW, int windowH, int drawableW,
                                 int drawableH);

private:
    explicit SdlPlatform(SDL_Window* window);
    void Pointer(int type, Vec2 at, InputEvents& out);
    void Quit(InputEvents& out);  // one Quit event per pump
    // Translate's parts, by the kind of event.
    void TranslateWindow(const SDL_WindowEvent& w, InputEvents& out);
    void TranslateMouse(const SDL_Event& e, InputEvents& out);
    void TranslateFinger(const SDL_TouchFingerEvent& f, InputEvents& out);
    void TranslateKeys(const SDL_Event& e, InputEvents& out);
    // Window points / normalised finger coordinates to drawable pixels.
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromFinger(float nx, float ny) const;
    void UpdateTextInput();

    SDL_Window* window_;
    SdlEventSink* sink_ = nullptr;
    uint64_t start_ = 0;
    double frequency_ = 1;
    double lastFrame_ = 0;
    bool mouseDown_ = false;
    int64_t finger_ = -1;     // id of the finger that is the pointer, -1 when none
    bool sinkPress_ = false;  // the current press belongs to the sink
    Vec2 last_;
    bool gameTextInput_ = false;
    bool textInputOn_ = false;
    bool quitSent_ = false;
    // Why the app is out of sight (bits of AwayReason); Suspend is sent while any is set.
    unsigned away_ = 0;
    void SetAway(unsigned reason, bool on, InputEvents& out);
};

}  // namespace eng
