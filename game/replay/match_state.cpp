/*
 * Flattens the running match into an ordered list of named integer fields that can be compared
 * exactly. CaptureMatchState starts from the GameMainUI singleton and the saved gold, then passes
 * the player and each enemy slot to Top, which rounds positions and velocities through OnGrid.
 */
#include "game/replay/match_state.h"

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"

namespace game {

namespace {

int64_t OnGrid(float v) {
    // Not a number or far off the arena: one value each, so they still compare equal.
    if (std::isnan(v)) return INT64_MIN;
    // Widened to double before scaling; 1.25 becomes 1250.
    double scaled = std::round(static_cast<double>(v) * kMatchStateGrid);
    if (scaled > 1e15) return INT64_MAX;
    // One above the minimum, which already stands for not a number.
    if (scaled < -1e15) return INT64_MIN + 1;
    return static_cast<int64_t>(scaled);
}

eng::ReplayField Top(const std::string& name, const eng::Obj& top) {
    eng::ReplayField f{name, {}};
    // A missing top keeps its name with no values, unlike an inactive one, which has seven values
    // starting with 0.
    if (!top) return f;
    eng::Vec3 p = top->transform().position();
    eng::Vec3 v;
    if (auto* body = top->GetComponent<eng::Rigidbody>()) v = body->velocity();
    f.values = {top->activeSelf() ? 1 : 0,
                OnGrid(p.x),
                OnGrid(p.y),
                OnGrid(p.z),
                OnGrid(v.x),
                OnGrid(v.y),
                OnGrid(v.z)};
    return f;
}

}  // namespace

std::vector<eng::ReplayField> CaptureMatchState(eng::Engine& engine) {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main) return {{"game_scene", {0}}};
    std::vector<eng::ReplayField> fields;
    fields.push_back({"level", {main->playerDatas ? main->playerDatas->player_level : 0}});
    fields.push_back({"gold", {MoneyDataChange::OnGetTotalGold(engine.prefs())}});
    fields.push_back({"kills", {main->fire_enemy_number}});
    fields.push_back({"enemies_left", {main->enemy_total_number}});
    fields.push_back(Top("player", main->player));
    // Named by slot from 1, so an empty slot 0 still yields "enemy1" and later names do not shift.
    for (size_t i = 0; i < main->enemy_list.size(); ++i)
        fields.push_back(Top("enemy" + std::to_string(i + 1), main->enemy_list[i]));
    return fields;
}

}  // namespace game
