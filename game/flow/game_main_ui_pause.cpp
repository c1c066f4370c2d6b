// GameMainUI: the pause of a battle. It holds the engine's game time (the same stop as for an
// app out of sight), so physics, enemies, timers and tweens all wait, while the HUD's pause
// panel stays usable.
#include "engine/runtime/engine.h"
#include "game/battle/camera_manage.h"
#include "game/battle/input_manager.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/battle_ui.h"

namespace game {

bool GameMainUI::isPaused() const {
    return engine().paused();
}

void GameMainUI::OnPause() {
    InputManager* input = InputManager::GetInstance();
    // Outside a battle (the flight in, a result on its way) there is nothing to hold.
    if (!input || !input->isBattle || !gcom_battleui || !gcom_battleui->isShowing()) return;
    engine().SetPaused(true);
    gcom_battleui->ShowPausePanel(true);
}

void GameMainUI::OnResume() {
    if (gcom_battleui) gcom_battleui->ShowPausePanel(false);
    engine().SetPaused(false);
}

void GameMainUI::OnGiveUp() {
    if (!isPaused()) return;
    OnResume();
    // Giving up is the player going out: a defeat, then the defeat window's way home.
    ReportMatch(MatchEvent::PlayerOut);
    if (CameraManage* camera = CameraManage::GetInstance()) camera->isFollowPlayer = false;
    if (gcom_battleui && gcom_battleui->isShowing()) gcom_battleui->Hide();
    // What the defeat window does between showing and its home button.
    CreditMatchKills();
    OnFailBackHome();
}

}  // namespace game
