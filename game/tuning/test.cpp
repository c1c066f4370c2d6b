#include "game/tuning/test.h"

#include "engine/core/engine.h"
#include "game/battle/update_order.h"
#include "uikit/root.h"

namespace game {

int Test::updateOrder() const {
    return update_order::kDeveloperKeys;
}

void Test::Update() {
    // Keys arrive by their lowercase names, as the platform layer names them.
    if (engine().input().GetKeyDown("k")) {
        if (ui::GRoot* root = ui::GRoot::inst()) root->Dispose();
    }
}

void Test::OnOpen() {
    engine().scenes().LoadScene(std::string("AR"));
    ui::GRoot* root = ui::GRoot::inst();
    if (!root) return;
    // Walks by index over a list that shrinks as it goes, so every other child survives;
    // a development tool, kept as it has always behaved.
    for (int i = 0; i < root->numChildren(); ++i) {
        if (ui::GObject* child = root->GetChildren()[static_cast<size_t>(i)]) child->Dispose();
    }
}

void Test::OnBattle() {
    engine().scenes().LoadScene(std::string("Battle"));
}

}  // namespace game
