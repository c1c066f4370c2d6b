#include "game/tuning/test.h"

#include "engine/runtime/engine.h"
#include "game/battle/update_order.h"
#include "uikit/root.h"

namespace game {

int Test::updateOrder() const {
    return update_order::kDeveloperKeys;
}

void Test::Update() {
    if (!engine().config().developerMode) return;
    // Keys arrive by their lowercase names, as the platform layer names them.
    if (engine().input().GetKeyDown("k")) {
        if (ui::GRoot* root = ui::GRoot::inst()) root->Dispose();
    }
}

void Test::OnOpen() {
    if (!engine().config().developerMode) return;
    engine().scenes().LoadScene(std::string("AR"));
    // Every child of the root goes, as with K.
    if (ui::GRoot* root = ui::GRoot::inst()) root->Dispose();
}

void Test::OnBattle() {
    if (!engine().config().developerMode) return;
    engine().scenes().LoadScene(std::string("Battle"));
}

}  // namespace game
