/*
 * Routes the data layer's static calls to the engine that eng::Services has bound. DataEngine
 * aborts when there is none, so code that may run without an engine asks HasDataEngine first.
 */
#include "game/data/data_engine.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace game {

void BindDataEngine(eng::Engine* engine) {
    if (engine) engine->services().Bind();
}

bool HasDataEngine() {
    return eng::Services::Bound() != nullptr;
}

eng::Engine& DataEngine() {
    eng::Services* bound = eng::Services::Bound();
    if (!bound) {
        eng::Log::Error("DataEngine", "no engine bound for the data layer (BindDataEngine)");
        std::abort();
    }
    return bound->engine();
}

}  // namespace game
