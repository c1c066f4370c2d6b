// The data layer's operations are static (tables, wallet, clips), so they work on one bound
// engine: RegisterGame binds the game's engine, and a test binds its own before using them.
#pragma once

namespace eng {
class Engine;
}

namespace game {

// nullptr unbinds. The engine must outlive its binding.
void BindDataEngine(eng::Engine* engine);
// The bound engine; calling it with none bound is a programming error (logged, then abort).
eng::Engine& DataEngine();
bool HasDataEngine();

}  // namespace game
