#include "game/ui/game_window.h"

#include "uikit/package.h"
#include "uikit/root.h"

namespace game {

GameWindow::GameWindow(std::string componentName) : componentName_(std::move(componentName)) {}

GameWindow::~GameWindow() {
    *alive_ = false;
}

std::function<void()> GameWindow::Guarded(std::function<void()> fn) const {
    std::weak_ptr<bool> alive = alive_;
    return [alive, fn = std::move(fn)] {
        if (auto a = alive.lock(); a && *a) fn();
    };
}

void GameWindow::OnInit() {
    ui::GRoot* root = ui::GRoot::inst();
    root->SetContentScaleFactor(1080, 1920, ui::ScreenMatchMode::MatchWidthOrHeight);
    root->SetTurnsForLandscape(true);  // every screen has a landscape arrangement
    SetContentPane(ui::UIPackage::CreateObject("TuoLuo", componentName_)->asCom());
    MakeFullScreen();
    AddRelation(root, ui::RelationType::Size);
    SetSortingOrder(kSortingOrder);
    SetUp();
}

void GameWindow::OnShown() {
    Showing();
}

void GameWindow::OnUpdate() {
    FrameStep();
}

}  // namespace game
