#include "game/data/data_engine.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace game {

namespace {
eng::Engine* bound = nullptr;
}

void BindDataEngine(eng::Engine* engine) {
    bound = engine;
}

bool HasDataEngine() {
    return bound != nullptr;
}

eng::Engine& DataEngine() {
    if (!bound) {
        eng::Log::Error("DataEngine", "no engine bound for the data layer (BindDataEngine)");
        std::abort();
    }
    return *bound;
}

}  // namespace game
