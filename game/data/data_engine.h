// The data layer's operations are static (tables, wallet, clips), so they carry no engine: they
// work on the bound engine (eng::Services::Bound(), see engine/core/services.h), which is the
// engine made last that is still alive. RegisterGame binds the game's engine; a test that keeps
// several engines alive binds the one it means.
#pragma once

namespace eng {
class Engine;
}

namespace game {

// Binds `engine` for the data layer (and the UI toolkit's static calls). nullptr changes
// nothing: an engine unbinds itself when it goes.
void BindDataEngine(eng::Engine* engine);
// The bound engine; calling it with no engine alive is a programming error (logged, then abort).
eng::Engine& DataEngine();
bool HasDataEngine();

}  // namespace game
