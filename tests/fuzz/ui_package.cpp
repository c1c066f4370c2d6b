/*
 * Turns the input into JSON, feeds it to the UI library as a package and drives whatever comes out
 * through a real engine on null drivers. Names of component items are gathered first, then each is
 * created by package and item name and added to the root. The engine must exist before the stage,
 * and both before the package. Input that is not JSON or not accepted as a package ends the run
 * quietly, while a listed component that fails to build traps.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "fuzz/fuzz_targets.h"
#include "uikit/ui.h"

namespace fuzz {

// A UI package from arbitrary bytes: loaded, every component item built and put on screen,
// drawn and run for a few frames (transitions and controllers included), then torn down.
int UiPackage(const uint8_t* data, size_t size) {
    // With exceptions turned off, bad input gives a discarded value instead of a throw.
    nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    eng::Log::SetSink([](eng::LogLevel, std::string_view, std::string_view) {});
    {
        eng::EngineConfig config;
        config.assetsDir = TUOLUO_ASSETS_DIR;
        eng::Engine engine(config, eng::MakeNullDrivers());
        ui::Stage stage(engine);
        if (ui::UIPackage* pkg = ui::UIPackage::AddPackageFromJson(json, "fuzz.json")) {
            std::vector<std::string> names;
            for (const auto& item : pkg->items())
                if (item->type == ui::PackageItemType::Component) names.push_back(item->name);
            for (const auto& name : names) {
                ui::GObject* obj = ui::UIPackage::CreateObject(pkg->name(), name);
                if (!obj) __builtin_trap();  // every listed component builds
                ui::GRoot::inst()->AddChild(obj);
                if (ui::GComponent* com = obj->asCom()) {
                    for (int i = 0; i < com->numTransitions(); ++i) com->GetTransitionAt(i)->Play();
                    for (int i = 0; i < com->numControllers(); ++i) {
                        ui::Controller* c = com->GetControllerAt(i);
                        // Selects the last page, so three pages give index 2.
                        c->SetSelectedIndex(c->pageCount() - 1);
                    }
                }
            }
            stage.Draw();
            // Advances 0.75 s in coarse steps, so the second draw sees transitions under way or
            // finished.
            for (int i = 0; i < 3; ++i) engine.Frame(0.25f);
            stage.Draw();
            // The frame after the removal runs while engine and stage still live, so work left
            // over from the removed objects would surface here.
            ui::GRoot::inst()->RemoveChildren(true);
            engine.Frame(1.0f / 60);
        }
    }
    eng::Log::SetSink(nullptr);
    return 0;
}

}  // namespace fuzz
