// Plays a fixed errand through the game program's own session, with --record on, so the
// replay fixtures cover what the bot never does: a rename, a shop trial, a match lost while
// standing still and a revive. Taps are aimed at the named UI objects, so the script keeps
// working when a window's layout moves.
//
//   tuoluo_scripted_player errands|defeat FILE [--window] [--seed S]
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "apps/tuoluo/options.h"
#include "apps/tuoluo/prefs_tool.h"
#include "apps/tuoluo/session.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/autoplay/autoplay.h"
#include "uikit/component.h"
#include "uikit/required_children.h"
#include "uikit/root.h"

namespace {

namespace fs = std::filesystem;

// "name_panel/btn_sure" looks for each name below the last.
ui::GObject* Shown(const std::string& path) {
    ui::GObject* o = ui::GRoot::inst();
    for (size_t start = 0; o && start <= path.size();) {
        size_t slash = std::min(path.find('/', start), path.size());
        o = o->asCom() ? ui::FindShownDescendant(o->asCom(), path.substr(start, slash - start))
                       : nullptr;
        start = slash + 1;
    }
    return o;
}

class Player {
public:
    explicit Player(app::Session& session) : session_(session), engine_(session.engine()) {}

    void Frame() {
        engine_.Frame(engine_.config().fixedFrameTime);
        if (!engine_.config().headless) engine_.platform().PaceFrame(1.0 / 60.0);
    }
    void Seconds(double s) {
        for (int n = static_cast<int>(s * 60); n > 0; --n) Frame();
    }
    bool Until(const std::function<bool()>& done, double limit) {
        for (int n = static_cast<int>(limit * 60); n > 0; --n) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Waits for `path` to show, lets its window settle, then taps its middle.
    void Tap(const std::string& path, double limit = 30) {
        if (!Until([&] { return Shown(path) != nullptr; }, limit)) Fail("never showed " + path);
        Seconds(0.8);
        ui::GObject* o = Shown(path);
        if (!o) Fail(path + " went away before its tap");
        ui::Vec2 mid = o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f});
        float k = ui::GRoot::inst()->contentScaleFactor();
        // Root coordinates run down the screen; pointer pixels run up.
        eng::Vec2 p{mid.x * k, static_cast<float>(engine_.platform().DrawableHeight()) - mid.y * k};
        uint64_t frame = engine_.time().frameCount;
        engine_.script().Press(frame, p);
        engine_.script().Release(frame + 1, p);
        Seconds(0.5);
    }
    // Holds a drag from the screen's middle toward `way` (pixels, y up) until `path` shows.
    void DriveUntil(eng::Vec2 way, const std::string& path, double limit) {
        ui::GRoot* root = ui::GRoot::inst();
        float k = root->contentScaleFactor();
        eng::Vec2 from{root->width() * 0.5f * k, root->height() * 0.5f * k};
        engine_.script().Press(engine_.time().frameCount, from);
        Frame();
        bool shown = Until(
            [&] {
                engine_.script().Move(engine_.time().frameCount, from + way);
                return Shown(path) != nullptr;
            },
            limit);
        engine_.script().Release(engine_.time().frameCount, from + way);
        Frame();
        if (!shown) Fail("never showed " + path);
    }
    // Headless a video ends at once; in a window its card counts down and is closed.
    void WatchVideo() {
        if (engine_.config().headless) return Seconds(1);
        Seconds(6.5);
        engine_.script().Key(engine_.time().frameCount, "escape");
        Seconds(1);
    }
    void Type(const std::string& text) {
        engine_.script().At(engine_.time().frameCount, {eng::InputEventType::Text, 0, 0, text});
        Seconds(0.3);
    }
    void Bot(int matches, bool takeAds) {
        game::AutoplayPolicy policy;
        policy.takeAds = takeAds;
        game::Autoplay bot(engine_, matches, std::cerr, policy);
        while (!bot.done())
            if (bot.Step(), Frame(), engine_.time().time > 600) Fail("the bot's match never ended");
    }
    void Say(const std::string& what) {
        std::fprintf(stderr, "scripted player: %s\n", what.c_str());
    }
    eng::Prefs& prefs() { return engine_.prefs(); }
    [[noreturn]] void Fail(const std::string& why) {
        std::fprintf(stderr, "scripted player: %s\n", why.c_str());
        std::exit(1);
    }

private:
    app::Session& session_;
    eng::Engine& engine_;
};

// A rename, a trial of the second top in the shop, then one match the bot plays with it.
void Errands(Player& p) {
    p.Tap("btn_name");
    p.Tap("name_panel/txt_name");
    p.Type("Wing");
    p.Tap("name_panel/btn_sure");
    p.Tap("btn_select");
    p.Tap("btn_right");
    p.Tap("btn_ads");
    p.WatchVideo();
    p.Tap("btn_use");  // and the shop closes
    p.Say("top in use " + std::to_string(p.prefs().GetInt("TuoLuoSelect")));
    p.Bot(1, false);
    p.Seconds(2);
}

// A match the player's top drives into the wall: lost, revived after a video, lost again,
// then home.
void Defeat(Player& p) {
    p.Tap("btn_game");
    p.Seconds(4);  // the camera flies in
    p.DriveUntil({0, 150}, "btn_ads", 60);
    p.Tap("btn_ads");
    p.WatchVideo();
    p.Seconds(2);
    if (Shown("btn_exit")) p.Fail("the video did not revive the top");
    p.DriveUntil({150, 0}, "btn_exit", 60);
    p.Tap("btn_exit");
    p.Seconds(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s errands|defeat FILE [--window] [--seed S]\n", argv[0]);
        return 2;
    }
    std::string scene = argv[1];
    app::Options options;
    options.record = argv[2];
    options.headless = true;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--window") options.headless = false;
        if (a == "--seed" && i + 1 < argc) options.seed = std::strtoull(argv[++i], nullptr, 10);
    }
    // A first run: the same fresh store every time the fixtures are recorded.
    fs::path data = fs::temp_directory_path() / ("tuoluo-scripted-" + std::to_string(getpid()));
    fs::remove_all(data);
    options.dataDir = data.string();
    options.locales = std::vector<std::string>{"zh-CN"};
    int code = 0;
    {
        app::Session session(options);
        if (!session.Start()) return session.exitCode();
        if (session.engine().config().headless != options.headless) {
            std::fprintf(stderr, "scripted player: no window\n");
            return 1;
        }
        Player player(session);
        if (scene == "errands")
            Errands(player);
        else if (scene == "defeat")
            Defeat(player);
        else
            player.Fail("no errand called " + scene);
        code = session.Finish();
        // What the errand left saved, for record.sh to see that it did what it is kept for.
        std::printf("%s\n", app::DumpPrefs(session.engine().prefs()).c_str());
    }
    fs::remove_all(data);
    return code;
}
