// The game in a browser page: the page's animation frames drive the session one frame at a
// time, and the calls of page_bridge.h let the page and the game talk.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/tuoluo/host.h"
#include "apps/tuoluo/session.h"
#include "apps/tuoluo/web/page_bridge.h"
#include "engine/audio/audio.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "uikit/component.h"
#include "uikit/required_children.h"
#include "uikit/root.h"
#include "uikit/stage.h"
#include "uikit/text_input.h"

namespace app {

namespace {

// The one session of the page; it lives as long as the page.
Session* g_session = nullptr;
bool g_fontAsked = false;
// The page adds the rest of the game's characters and the common ones after the first frame;
// only what they lack asks for the whole font.
bool g_partsIn = false;

// Sound clips the page fetches after the start, written by the page before the program runs:
// one asset path a line, with the clip's length in seconds after a tab when known.
std::vector<eng::LateClip> LateClips() {
    std::vector<eng::LateClip> clips;
    std::string text, error;
    if (!eng::ReadRegularFile("/page/late-clips.txt", &text, &error)) return clips;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        eng::LateClip clip;
        size_t tab = line.find('\t');
        clip.path = line.substr(0, tab);
        if (tab != std::string::npos) {
            float length = std::strtof(line.c_str() + tab + 1, nullptr);
            if (length > 0) clip.length = length;
        }
        clips.push_back(std::move(clip));
    }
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
    // The page ships parts of the font; the first text outside them all fetches the whole
    // font.
    if (!g_fontAsked && g_partsIn && s.stage().missedGlyphs()) {
        g_fontAsked = true;
        EM_ASM({
            if (Module.fetchFullFont) Module.fetchFullFont();
        });
    }
}

}  // namespace

namespace host {

bool OpensStoreInEngine() {
    return true;
}

void Ended(int code) {
    EM_ASM(
        {
            if (Module.onGameEnded) Module.onGameEnded($0);
        },
        code);
}

// Self-running modes (autoplay, headless) play to the end before returning; a windowed run
// hands its frames to the browser and never returns.
int Run(const Options& given, std::unique_ptr<eng::Prefs> prefs) {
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

}  // namespace host

}  // namespace app

extern "C" {

int tuoluo_font_ready(const char* path, int last) {
    if (!app::g_session || !path) return 0;
    if (last) app::g_partsIn = true;
    bool ok = app::g_session->stage().AddFallbackFont(path);
    eng::Log::Info("Font", std::string(ok ? "added " : "could not add ") + path);
    return ok ? 1 : 0;
}

int tuoluo_clip_ready(const char* assetPath) {
    if (!app::g_session || !assetPath) return 0;
    bool ok = app::g_session->engine().audio().Arrived(assetPath);
    eng::Log::Info("Audio", std::string(ok ? "arrived: " : "could not use ") + assetPath);
    return ok ? 1 : 0;
}

void tuoluo_safe_area(int top, int right, int bottom, int left) {
    if (app::g_session)
        app::g_session->engine().platform().SetSafeAreaInsets({top, right, bottom, left});
}

int tuoluo_text_input_at(float x, float y) {
    ui::GRoot* root = ui::GRoot::inst();
    if (!app::g_session || !root) return 0;
    float k = root->contentScaleFactor();
    if (k <= 0) return 0;
    ui::GObject* o = root->ObjectAt({x / k, y / k});
    return o && o->asTextInput() ? 1 : 0;
}

void tuoluo_save_synced(int ok, const char* problem) {
    if (app::g_session)
        app::g_session->engine().prefs().ReportDurableCopy(ok != 0, problem ? problem : "");
}

// JSON with the object's rectangle in drawable pixels (origin top-left), its text (and a text
// input's composition), or {"shown":false}. Each name of the path is looked for below the
// previous one.
const char* tuoluo_find_shown(const char* path) {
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
        o = o->asCom() ? ui::FindShownDescendant(o->asCom(), name) : nullptr;
    }
    if (!o || o == root) return out.c_str();
    float k = root->contentScaleFactor();
    ui::Vec2 a = o->LocalToGlobal({0, 0}), b = o->LocalToGlobal({o->width(), o->height()});
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"shown\":true,\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,",
                  a.x * k, a.y * k, (b.x - a.x) * k, (b.y - a.y) * k);
    auto quoted = [](const std::string& text) {
        return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // "missing": characters of the text no font in use has (drawn as blanks).
    out = buf + std::string("\"missing\":") +
          std::to_string(app::g_session->stage().MissingGlyphs(o->text())) +
          ",\"text\":" + quoted(o->text());
    if (ui::GTextInput* in = o->asTextInput()) out += ",\"composing\":" + quoted(in->composition());
    out += "}";
    return out.c_str();
}

// JSON with its position, or {"found":false}.
const char* tuoluo_find_tagged(const char* tag) {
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

const char* tuoluo_game_clock() {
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
