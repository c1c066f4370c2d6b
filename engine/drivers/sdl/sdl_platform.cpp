/*
 * Opens the SDL window and turns SDL's event queue into engine input, alongside a clock and a
 * frame cap. PumpEvents drains the queue through Translate, which shows an event to the sink
 * before handing it to a helper for its kind. The mouse and finger helpers share one pointer:
 * mouseDown_ and finger_ shut each other out, and both report through Pointer, which chooses
 * between sink and game. Window and app events feed away_, whose change between empty and
 * non-empty sends Suspend or Resume. Text input follows the wishes of both game and sink.
 */
#include "engine/drivers/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/drivers/sdl/sdl_host.h"
#include "engine/drivers/sdl/sdl_key_names.h"

namespace eng {

namespace {
enum AwayReason : unsigned { kMinimised = 1, kHidden = 2, kUnfocused = 4, kBackground = 8 };
}  // namespace

// A failure after SDL_InitSubSystem has succeeded quits the same subsystems by hand, as no
// SdlPlatform exists yet whose destructor would do it.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(int width, int height, bool hidden,
                                                 std::string* error) {
    // Touch is read as touch; a mouse must not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; running "windowed" on
    // those would be an invisible game. They are used only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    for (const char* invisible : {"offscreen", "dummy"}) {
        if (driver && std::strcmp(driver, invisible) == 0 &&
            !(asked && SDL_strcasecmp(asked, invisible) == 0)) {
            *error =
                std::string("no display (SDL offers only its \"") + invisible + "\" video driver)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window = SDL_CreateWindow("TuoLuo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags);
    if (!window) {
        *error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // SDL starts with text input on; the UI turns it on while a text field has focus.
    SDL_StopTextInput();
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(window));
}

SdlPlatform::SdlPlatform(SDL_Window* window)
    : window_(window),
      start_(SDL_GetPerformanceCounter()),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

SdlPlatform::~SdlPlatform() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// A 400x800 window with an 800x1600 drawable scales by 2, so (100, 50) becomes (200, 1600 - 100) =
// (200, 1500). A window side of 0 scales by 1 rather than dividing by zero.
Vec2 SdlPlatform::WindowToDrawable(float x, float y, int windowW, int windowH, int drawableW,
                                   int drawableH) {
    float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1;
    float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1;
    return {x * sx, static_cast<float>(drawableH) - y * sy};
}

void SdlPlatform::PumpEvents(InputEvents& out) {
    quitSent_ = false;
    // The sink's wish for text input can change without a call to this class, so it is asked for
    // on each pump.
    UpdateTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlPlatform::Pointer(int type, Vec2 at, InputEvents& out) {
    auto t = static_cast<InputEventType>(type);
    if (t == InputEventType::PointerDown && sink_ && sink_->WantsPointer()) sinkPress_ = true;
    // A press that began over the sink stays with it until released, and the reverse.
    if (sinkPress_) {
        if (t == InputEventType::PointerUp) sinkPress_ = false;
        // The release ending a sink press is dropped as well, since the game never saw its start.
        // Moves still pass, so the game's pointer position stays current.
        if (t != InputEventType::PointerMove) return;
    }
    last_ = at;
    out.push_back({t, at.x, at.y, {}});
}

// Only the first reason to arrive and the last to leave send an event. Minimised (0 to 1) sends
// Suspend, then unfocused (1 to 5) sends nothing; restored (5 to 4) sends nothing, then focus
// gained (4 to 0) sends Resume.
void SdlPlatform::SetAway(unsigned reason, bool on, InputEvents& out) {
    bool was = away_ != 0;
    away_ = on ? away_ | reason : away_ & ~reason;
    bool is = away_ != 0;
    if (was != is) out.push_back({is ? InputEventType::Suspend : InputEventType::Resume, 0, 0, {}});
}

namespace {
constexpr int kDown = static_cast<int>(InputEventType::PointerDown);
constexpr int kMove = static_cast<int>(InputEventType::PointerMove);
constexpr int kUp = static_cast<int>(InputEventType::PointerUp);
}  // namespace

void SdlPlatform::Translate(const SDL_Event& e, InputEvents& out) {
    // The sink hears the event before Pointer or TranslateKeys asks what it wants, so its answer
    // can already take this event into account.
    if (sink_) sink_->OnSdlEvent(e);
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Quit(out);
            break;
        // A phone sends the app to the background; a browser hides the tab.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetAway(kBackground, true, out);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            SetAway(kBackground, false, out);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindow(e.window, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            TranslateMouse(e, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateFinger(e.tfinger, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            TranslateKeys(e, out);
            break;
        default:
            break;
    }
}

// SDL by default follows the close of the last window with SDL_QUIT; quitSent_ drops whichever
// comes second in the same pump.
void SdlPlatform::Quit(InputEvents& out) {
    if (!quitSent_) out.push_back({InputEventType::Quit, 0, 0, {}});
    quitSent_ = true;
}

Vec2 SdlPlatform::FromWindow(float x, float y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return WindowToDrawable(x, y, ww, wh, dw, dh);
}

// SDL gives fingers as fractions of the window with y down, so (0.25, 0.25) on an 800x1600
// drawable becomes (200, 1200).
Vec2 SdlPlatform::FromFinger(float nx, float ny) const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return Vec2{nx * static_cast<float>(dw), (1 - ny) * static_cast<float>(dh)};
}

void SdlPlatform::TranslateWindow(const SDL_WindowEvent& w, InputEvents& out) {
    if (w.event == SDL_WINDOWEVENT_CLOSE) Quit(out);
    // Without focus the release may never arrive; a press must not stay held.
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown_ || finger_ >= 0)) {
        // Both are cleared before the release is sent, so a real release that comes later finds no
        // press and is ignored.
        mouseDown_ = false;
        finger_ = -1;
        // The event has no position, so the last one passed to the game is used. The release goes
        // out ahead of the Suspend that the switch below may add.
        Pointer(kUp, last_, out);
    }
    switch (w.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            SetAway(kMinimised, true, out);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetAway(kMinimised, false, out);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            SetAway(kHidden, true, out);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            SetAway(kHidden, false, out);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (sdl_host::PausesWhenUnfocused()) SetAway(kUnfocused, true, out);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (sdl_host::PausesWhenUnfocused()) SetAway(kUnfocused, false, out);
            break;
        default:
            break;
    }
}

void SdlPlatform::TranslateMouse(const SDL_Event& e, InputEvents& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                finger_ >= 0 || mouseDown_)
                break;
            mouseDown_ = true;
            Pointer(kDown,
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                    out);
            break;
        // A release counts only when its press did, so one left over from an ignored press or from
        // lost focus adds nothing.
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            Pointer(kUp, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                    out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
            Pointer(kMove,
                    FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                    out);
            break;
        default:
            break;
    }
}

void SdlPlatform::TranslateFinger(const SDL_TouchFingerEvent& f, InputEvents& out) {
    switch (f.type) {
        case SDL_FINGERDOWN:
            if (f.touchId == SDL_MOUSE_TOUCHID || finger_ >= 0 || mouseDown_) break;
            finger_ = f.fingerId;
            Pointer(kDown, FromFinger(f.x, f.y), out);
            break;
        case SDL_FINGERMOTION:
            // With finger 7 as the pointer, finger 8's events fail the first test, and after 7
            // lifts, 8 still needs a new press to take over. The second test keeps an id of -1
            // from matching the idle value.
            if (f.fingerId != finger_ || finger_ < 0) break;
            Pointer(kMove, FromFinger(f.x, f.y), out);
            break;
        case SDL_FINGERUP:
            if (f.fingerId != finger_ || finger_ < 0) break;
            finger_ = -1;
            Pointer(kUp, FromFinger(f.x, f.y), out);
            break;
        default:
            break;
    }
}

void SdlPlatform::TranslateKeys(const SDL_Event& e, InputEvents& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Releases always reach the game, so a key never stays held behind the sink.
            if (down && sink_ && sink_->WantsKeyboard()) break;
            std::string name = SdlKeyName(e.key.keysym.sym);
            if (name.empty()) break;
            // Auto-repeat isn't filtered here: a held key gives more KeyDown events, of which
            // Input::BeginFrame counts only the first as a key going down.
            out.push_back(
                {down ? InputEventType::KeyDown : InputEventType::KeyUp, 0, 0, std::move(name)});
            break;
        }
        case SDL_TEXTINPUT:
            if (sink_ && sink_->WantsKeyboard()) break;
            out.push_back({InputEventType::Text, 0, 0, e.text.text});
            break;
        case SDL_TEXTEDITING:
            if (sink_ && sink_->WantsKeyboard()) break;
            out.push_back({InputEventType::TextEditing, 0, 0, e.edit.text});
            break;
        default:
            break;
    }
}

void SdlPlatform::ResizeWindow(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

int SdlPlatform::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlPlatform::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Takes effect at once. Passing false leaves text input on while the sink still wants it.
void SdlPlatform::SetTextInputActive(bool active) {
    gameTextInput_ = active;
    UpdateTextInput();
}

void SdlPlatform::UpdateTextInput() {
    bool want = gameTextInput_ || (sink_ && sink_->WantsTextInput());
    // Runs on each pump, so an unchanged wish must not start or stop SDL again. textInputOn_
    // begins false to match SDL_StopTextInput in Create.
    if (want == textInputOn_) return;
    textInputOn_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    sdl_host::TextInputChanged(want);
}

double SdlPlatform::Now() const {
    // Subtracting whole ticks before the cast keeps short intervals exact even when the counter is
    // large.
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

void SdlPlatform::PaceFrame(double target) {
    double now = Now();
    double due = lastFrame_ + target;
    if (target <= 0 || now >= due) {
        // Late already (or uncapped): start counting from here rather than catching up.
        lastFrame_ = now;
        return;
    }
    // Sleep most of the wait, then yield to the exact moment: sleeps overshoot by a
    // millisecond or so.
    double coarse = due - now - 0.0015;
    if (coarse > 0) std::this_thread::sleep_for(std::chrono::duration<double>(coarse));
    while (Now() < due) std::this_thread::yield();
    // Set to due, not to the time now, so a small overshoot shortens the next wait instead of
    // adding up.
    lastFrame_ = due;
}

}  // namespace eng
