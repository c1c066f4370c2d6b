#include "apps/tuoluo/web/browser_host.h"

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/tuoluo/session.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "uikit/component.h"
#include "uikit/root.h"
#include "uikit/stage.h"

namespace app {

namespace {

// The one session of the page; it lives as long as the page.
Session* g_session = nullptr;
bool g_fontAsked = false;
// The page adds the common characters after the first frame; only what they lack asks for
// the whole font.
bool g_commonFontIn = false;

// Sound clips the page fetches after the start, one asset path a line, written by the page
// before the program runs.
std::vector<std::string> LateClips() {
    std::vector<std::string> clips;
    std::ifstream in("/page/late-clips.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) clips.push_back(line);
    return clips;
}

void BrowserFrame(void*) {
    Session& s = *g_session;
    if (!s.Frame()) {
        emscripten_cancel_main_loop();
        s.Finish();
        EM_ASM({
            if (Module.onGameOver) Module.onGameOver();
        });
        return;
    }
    // The page ships a subset of the font; the first text outside the common characters
    // fetches the whole font.
    if (!g_fontAsked && g_commonFontIn && s.stage().missedGlyphs()) {
        g_fontAsked = true;
        EM_ASM({
            if (Module.fetchFullFont) Module.fetchFullFont();
        });
    }
}

// Depth first, visible objects only.
ui::GObject* FindShown(ui::GComponent* com, const std::string& name) {
    for (int i = 0; i < com->numChildren(); ++i) {
        ui::GObject* child = com->GetChildAt(i);
        if (!child->finalVisible()) continue;
        if (child->name() == name) return child;
        if (ui::GComponent* sub = child->asCom())
            if (ui::GObject* found = FindShown(sub, name)) return found;
    }
    return nullptr;
}

}  // namespace

int RunInBrowser(const Options& given, std::unique_ptr<eng::Prefs> prefs) {
    Options options = given;
    options.lateClips = LateClips();
    auto session = std::make_unique<Session>(options, std::move(prefs));
    if (!session->Start()) return session->exitCode();
    if (!session->framed()) {
        session->Run();
        return session->Finish();
    }
    g_session = session.release();
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    // 0 fps: the browser's animation frames pace the loop (vsync). The call does not return.
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, true);
    return 0;
}

}  // namespace app

extern "C" {

// A font arrived at `path` in the page's file system (the common characters, or later the
// whole font); every text is laid out again with it.
EMSCRIPTEN_KEEPALIVE int tuoluo_font_ready(const char* path) {
    if (!app::g_session || !path) return 0;
    app::g_commonFontIn = true;
    bool ok = app::g_session->stage().AddFallbackFont(path);
    eng::Log::Info("Font", std::string(ok ? "added " : "could not add ") + path);
    return ok ? 1 : 0;
}

// A sound clip's file (`assetPath` without its extension, "Audio/music_home") was fetched into
// the assets after the start; a source waiting for it starts playing.
EMSCRIPTEN_KEEPALIVE int tuoluo_clip_ready(const char* assetPath) {
    if (!app::g_session || !assetPath) return 0;
    bool ok = app::g_session->engine().audio().Arrived(assetPath);
    eng::Log::Info("Audio", std::string(ok ? "arrived: " : "could not use ") + assetPath);
    return ok ? 1 : 0;
}

// The page's safe area (CSS env(safe-area-inset-*) in drawable pixels): a notch, rounded
// corners, a home indicator.
EMSCRIPTEN_KEEPALIVE void tuoluo_safe_area(int top, int right, int bottom, int left) {
    if (app::g_session)
        app::g_session->engine().platform().SetSafeAreaInsets({top, right, bottom, left});
}

// Where a shown UI object is, for the page's tests: JSON with its rectangle in drawable
// pixels (origin top-left) and its text, or {"shown":false}. `path` is names joined by '/',
// each looked for below the previous one ("name_panel/txt_name").
EMSCRIPTEN_KEEPALIVE const char* tuoluo_find_shown(const char* path) {
    static std::string out;
    out = "{\"shown\":false}";
    ui::GRoot* root = ui::GRoot::inst();
    if (!app::g_session || !root || !path) return out.c_str();
    ui::GObject* o = root;
    std::string rest = path;
    while (o && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        o = o->asCom() ? app::FindShown(o->asCom(), name) : nullptr;
    }
    if (!o || o == root) return out.c_str();
    float k = root->contentScaleFactor();
    ui::Vec2 a = o->LocalToGlobal({0, 0}), b = o->LocalToGlobal({o->width(), o->height()});
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"shown\":true,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,",
                  a.x * k, a.y * k, (b.x - a.x) * k, (b.y - a.y) * k);
    // "missing": characters of the text no font in use has (drawn as blanks).
    out = buf + std::string("\"missing\":") +
          std::to_string(app::g_session->stage().MissingGlyphs(o->text())) + ",\"text\":" +
          nlohmann::json(o->text()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
          "}";
    return out.c_str();
}

// Where the first object with `tag` is in the world, for the page's tests: JSON with its
// position, or {"found":false}.
EMSCRIPTEN_KEEPALIVE const char* tuoluo_find_tagged(const char* tag) {
    static std::string out;
    out = "{\"found\":false}";
    if (!app::g_session || !tag) return out.c_str();
    eng::Obj o = app::g_session->engine().world().FindWithTag(tag);
    if (!o) return out.c_str();
    eng::Vec3 p = o->transform().position();
    char buf[128];
    std::snprintf(buf, sizeof buf, "{\"found\":true,\"x\":%.4f,\"y\":%.4f,\"z\":%.4f}", p.x, p.y,
                  p.z);
    out = buf;
    return out.c_str();
}

// Game time in seconds and whether the game is suspended (a hidden page), for the tests.
EMSCRIPTEN_KEEPALIVE const char* tuoluo_game_clock() {
    static std::string out;
    out = "{}";
    if (!app::g_session) return out.c_str();
    eng::Engine& e = app::g_session->engine();
    char buf[96];
    std::snprintf(buf, sizeof buf, "{\"time\":%.4f,\"suspended\":%s}", e.time().time,
                  e.suspended() ? "true" : "false");
    out = buf;
    return out.c_str();
}

}  // extern "C"
