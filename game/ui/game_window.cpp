/*
 * Turns the toolkit's window callbacks into the three steps that subclasses fill in. A failed
 * Require during SetUp sets broken_, which shuts off Showing and FrameStep, so those may use the
 * required children without checking them again.
 */
#include "game/ui/game_window.h"

#include "game/ui/ui_lookup.h"
#include "uikit/package.h"
#include "uikit/required_children.h"
#include "uikit/root.h"
#include "uikit/stage.h"

namespace game {

GameWindow::GameWindow(std::string componentName) : componentName_(std::move(componentName)) {}

void GameWindow::Listen(eng::EventBus& bus, std::string_view event, std::function<void()> fn) {
    // Keeping the subscription ties the listener to the window's life, not to its being shown: a
    // hidden window still hears the event.
    subscriptions_.push_back(bus.AddListener(event, std::move(fn)));
}

bool GameWindow::Require(const ui::RequiredChildren& need) {
    if (RequireAll(need, ui::Stage::current()->engine())) return true;
    broken_ = true;
    return false;
}

void GameWindow::OnInit() {
    ui::GRoot* root = ui::GRoot::inst();
    root->SetContentScaleFactor(1080, 1920, ui::ScreenMatchMode::MatchWidthOrHeight);
    root->SetTurnsForLandscape(true);  // every screen has a landscape arrangement
    SetContentPane(ui::UIPackage::CreateObject("TuoLuo", componentName_)->asCom());
    MakeFullScreen();
    AddRelation(root, ui::RelationType::Size);
    SetSortingOrder(kSortingOrder);
    // Comes last because set-ups look up their children in the content pane made above.
    SetUp();
}

void GameWindow::OnShown() {
    if (!broken_) Showing();
}

void GameWindow::OnUpdate() {
    if (!broken_) FrameStep();
}

}  // namespace game
