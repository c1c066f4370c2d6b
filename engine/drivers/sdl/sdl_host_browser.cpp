// The SDL driver in a browser page. What the page's own input element receives reaches the
// game as SDL's text, editing and key events; the page's bridge (apps/tuoluo/web) declares
// the calls.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/drivers/sdl/sdl_haptics.h"
#include "engine/drivers/sdl/sdl_host.h"

// The debug extension names the renderer behind WebGL (SwiftShader, a phone's GPU).
EM_JS(int, tuoluo_real_renderer, (char* out, int size), {
    var ext = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
    var name = ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : '';
    stringToUTF8(String(name || ''), out, size);
    return 1;
});

namespace eng::sdl_host {

namespace {

// navigator.vibrate where the browser has it (Android's); elsewhere a log line.
class BrowserHaptics : public HapticsDevice {
public:
    void Vibrate() override {
        int took = EM_ASM_INT(
            {
                if (!navigator.vibrate) return 0;
                return navigator.vibrate($0) ? 1 : 0;
            },
            SdlHaptics::kMilliseconds);
        if (!took) Log::Info("Haptics", "vibrate (the browser has no vibration)");
    }
};

// The longest UTF-8 prefix of s[at..] that fits `room` bytes without splitting a character.
size_t FittingPart(const char* s, size_t at, size_t len, size_t room) {
    size_t n = std::min(room, len - at);
    while (n > 0 && at + n < len && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

std::string RealRendererName() {
    char name[256] = {};
    tuoluo_real_renderer(name, sizeof name);
    return name;
}

bool PausesWhenUnfocused() {
    return false;
}

void TextInputChanged(bool on) {
    EM_ASM(
        {
            if (Module.setKeyboard) Module.setKeyboard(!!$0);
        },
        on);
}

std::unique_ptr<HapticsDevice> MakeHaptics() {
    return std::make_unique<BrowserHaptics>();
}

}  // namespace eng::sdl_host

extern "C" {

void tuoluo_text(const char* utf8) {
    if (!utf8) return;
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    size_t len = std::strlen(utf8);
    for (size_t at = 0; at < len;) {
        size_t n = eng::sdl_host::FittingPart(utf8, at, len, kRoom);
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, utf8 + at, n);
        e.text.text[n] = 0;
        SDL_PushEvent(&e);
        at += n;
    }
}

void tuoluo_text_editing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    if (utf8) {
        // Only shown while composing: a long word shows its start.
        size_t n = eng::sdl_host::FittingPart(utf8, 0, std::strlen(utf8),
                                              sizeof(SDL_TextEditingEvent::text) - 1);
        std::memcpy(e.edit.text, utf8, n);
        e.edit.text[n] = 0;
        e.edit.length = static_cast<Sint32>(n);
    }
    SDL_PushEvent(&e);
}

void tuoluo_key(int keycode) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = keycode;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
        SDL_PushEvent(&e);
    }
}

}  // extern "C"
