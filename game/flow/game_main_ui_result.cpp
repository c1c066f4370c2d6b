// GameMainUI as the match's owner: the reports that move a match on, and the result windows they
// open.
#include "engine/assets/instantiate.h"
#include "engine/runtime/engine.h"
#include "game/battle/camera_manage.h"
#include "game/battle/input_manager.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/success_ui.h"
#include "uikit/tween.h"

namespace game {

namespace {
constexpr float kVictoryWindowDelay = 0.4f;
}  // namespace

bool GameMainUI::ReportMatch(MatchEvent event) {
    if (!match_.Report(event)) return false;
    // The battle behaviours read the flag where they always have: on the steering component.
    if (InputManager* input = InputManager::GetInstance()) input->isBattle = match_.isBattle();
    return true;
}

void GameMainUI::OnMatchWon() {
    if (!ReportMatch(MatchEvent::LastEnemyOut)) return;
    if (playerDatas && playerDatas->shengli && player) {
        eng::Obj effect = eng::Instantiate(engine(), playerDatas->shengli);
        if (effect) effect->transform().SetParent(player, true);
    }
    EnsureSuccessUI();
    // The toolkit's timer, not the engine's: a stop-all from a late contact must not cancel it.
    ui::GTween::DelayedCall(kVictoryWindowDelay).OnComplete([] {
        if (gcom_successui) gcom_successui->Show();
    });
}

void GameMainUI::OnMatchLost() {
    // A fall after a victory keeps the victory, yet the defeat window still opens: the player's
    // rule for the walls and the outside ground holds whatever the match's state.
    ReportMatch(MatchEvent::PlayerOut);
    if (gcom_battleui && gcom_battleui->isShowing()) gcom_battleui->Hide();
    EnsureFailedUI()->Show();
    if (CameraManage* camera = CameraManage::GetInstance()) camera->isFollowPlayer = false;
}

}  // namespace game
