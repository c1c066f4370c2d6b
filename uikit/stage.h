// Stage: the UI toolkit's place in the engine. Make one after the engine and before any UI
// object, and let it go before the engine:
//
//   eng::Engine engine(config, eng::MakeNullDrivers());
//   ui::Stage stage(engine);
//
// It joins the engine's frame: on the input step it routes the pointer and keys to the UI
// (the top-most object under the pointer gets the press; the engine's own eng::Input still
// sees every event, so game code reading the pointer is not affected); among the updates (at
// `windowUpdateOrder`) it runs the OnUpdate of every showing window; on the late step it
// advances UI tweens, delayed calls and transitions and frees disposed objects; on the 2D
// draw step it fills a DrawList2D (world panels first, then the root) and adds it to the
// engine's overlays.
//
// The route to it: a Stage keeps itself in its engine's services (eng::Services, one Stage per
// engine) and binds that engine. The static calls of the toolkit (GRoot::inst(), UIPackage::…,
// GTween::…) carry no engine, so they go to the Stage of the bound engine (Stage::current()).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/render_device.h"

namespace eng {
class Engine;
}

namespace ui {

class GRoot;

struct StageOptions {
    // Where windows' OnUpdate runs among the engine's update order values; a game passes the
    // slot its own frame order gives them.
    int windowUpdateOrder = 500;
    // A font file; empty: fontconfig's match for fontFamily.
    std::string fontPath;
    std::string fontFamily = "WenQuanYi Micro Hei";
};

class Stage {
public:
    explicit Stage(eng::Engine& engine, StageOptions options = {});
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The bound engine's Stage, or nullptr.
    static Stage* current();
    eng::Engine& engine() const;
    GRoot* root() const;

    // Builds this frame's 2D list now, as the draw step does (tests read it headless).
    const eng::DrawList2D& Draw();
    // Objects alive (including disposed ones not yet freed).
    size_t objectCount() const;
    // The font file in use; empty when none was found (text then lays out but draws nothing).
    const std::string& fontPath() const;
    // A second font file for characters the first lacks: a page that ships a subset of its
    // font adds the whole font when a text needs more (missedGlyphs()).
    bool AddFallbackFont(const std::string& path);
    bool missedGlyphs() const;
    // Characters of a text (UTF-8, blanks aside) that no font in use has.
    int MissingGlyphs(std::string_view text) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
