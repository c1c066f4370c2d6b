#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {

// A prefab or scene tree from arbitrary bytes: parsed, instantiated with every built-in
// component, run for a frame and torn down.
int PrefabLoader(const uint8_t* data, size_t size) {
    nlohmann::json tree = nlohmann::json::parse(data, data + size, nullptr, false);
    if (tree.is_discarded()) return 0;
    eng::Log::SetSink([](eng::LogLevel, std::string_view, std::string_view) {});
    {
        eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers());
        if (tree.is_object() && tree.contains("objects") && tree["objects"].is_array()) {
            for (const auto& obj : tree["objects"]) eng::Instantiate(engine, obj, "fuzz");
        } else {
            eng::Instantiate(engine, tree, "fuzz");
        }
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
    }
    eng::Log::SetSink(nullptr);
    return 0;
}

}  // namespace fuzz
