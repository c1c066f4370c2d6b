// GameMainUI: the arena and the player's top.
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/player_coller_tag.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data.h"
#include "game/flow/content_check.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/player_name.h"
#include "game/flow/top_physics.h"
#include "game/ui/ui_lookup.h"
#include "uikit/loader.h"
#include "uikit/text_field.h"
#include "uikit/world_panel.h"

namespace game {

namespace {

// A template by asset path + number, placed at the scene root.
eng::Obj Spawn(eng::Engine& engine, const std::string& path) {
    return eng::Instantiate(engine, engine.assets().LoadPrefab(path));
}

// Instantiates `prefab` and hangs it under `parent` at a local position.
// The player's own mark, in its trail's colour: a flat ring on the floor round the top, so it
// stands out among enemies of the same model and colour.
void AddPlayerRing(eng::Obj top) {
    eng::World& world = top->world();
    eng::Obj ring = world.CreateObject("PlayerRing");
    ring->transform().SetParent(top, false);
    ring->transform().SetLocalPosition({0, 0.02f, 0});
    ring->transform().SetLocalScale({0.3f, 0.1f, 0.3f});
    auto* mesh = ring->AddComponent<eng::MeshRenderer>();
    mesh->mesh = eng::Primitive::Torus;
    mesh->color = eng::Color::Hex(0x36E6FF);
    mesh->emissive = 0.6f;
}

// Instantiates `prefab` and hangs it under `parent` at a local position.
eng::Obj Attach(eng::Engine& engine, const eng::PrefabRef& prefab, eng::Obj parent,
                eng::Vec3 local) {
    eng::Obj obj = eng::Instantiate(engine, prefab);
    if (!obj) return obj;
    // The parent comes first, since a local position has meaning only relative to it.
    obj->transform().SetParent(parent, true);
    obj->transform().SetLocalPosition(local);
    return obj;
}

}  // namespace

void GameMainUI::OnScene() {
    if (play_scene) world().Destroy(play_scene);
    int scene = engine().prefs().GetInt(DataInfos::SceneSelect);
    std::string path = "Scene_prefab/Scene" + std::to_string(scene);
    play_scene = Spawn(engine(), path);
    if (!play_scene) {
        // A match without an arena could never end.
        eng::Log::Error("GameMainUI", "no arena " + path + "; cannot start");
        engine().RequestQuit(1);
    } else if (std::string problem = ArenaProblem(*play_scene); !problem.empty()) {
        eng::Log::Error("GameMainUI", "the arena " + engine().assets().FullPath(path, ".json") +
                                          " " + problem + "; cannot start");
        engine().RequestQuit(1);
    }
}

void GameMainUI::OnPlayer() {
    eng::Engine& eng = engine();
    int selected = eng.prefs().GetInt(DataInfos::TuoLuoSelect);

    ChangeGold();
    if (ui::GLoader* icon = FindLoader(gcom_main_ui.get(), "tu_icon"))
        icon->SetURL("ui://TuoLuo/tl" + std::to_string(selected));
    OnTuoLuoInfo(selected);

    if (player) {
        // It lingers until the end of the frame; nothing should take it for the player's top.
        player->SetTag("Untagged");
        world().Destroy(player);
    }
    std::string prefab = "Tuoluo_prefab/b" + std::to_string(selected);
    player = Spawn(eng, prefab);
    if (!player) {
        eng::Log::Error("GameMainUI",
                        eng::Str("no player top Tuoluo_prefab/b", selected, "; cannot play"));
        eng.RequestQuit(1);
        return;
    }
    // Checked before the game adds its own physics parts: a top the player cannot see or hit
    // with is no top to play.
    if (std::string problem = TopProblem(*player); !problem.empty()) {
        eng::Log::Error("GameMainUI", "the player's top " + eng.assets().FullPath(prefab, ".json") +
                                          " " + problem + "; cannot play");
        eng.RequestQuit(1);
    }
    eng::Transform& top = player->transform();
    top.SetLocalPosition({0, 1, -1.4f});

    eng::Obj headBar = world().CreateObject("HeadBar");
    headBar->transform().SetParent(player, true);
    headBar->transform().SetLocalPosition({0, 1, 0});

    eng::Rigidbody* body = TopBody(*player);
    body->SetFreezeRotation(true, false, true);
    eng::SphereCollider* sphere = TopSphere(*player);
    sphere->center = {0, 0.1f, 0};
    sphere->radius = 0.1f;
    top.SetLocalScale({3, 3, 3});
    player->AddComponent<PlayerCollerTag>();
    player->SetTag("Player");
    body->SetFreezeRotation(true, true, true);

    if (eng::Obj trail = Attach(eng, playerDatas->wofang_tuowei, player, {0, 0.047f, 0}))
        trail->transform().SetLocalScale(trail->transform().localScale() * 2.f);

    auto* panel = headBar->AddComponent<ui::WorldPanel>();
    panel->packageName = "TuoLuo";
    panel->componentName = "HeadBar";
    panel->displayScale = {0.0016f, 0.0016f};
    panel->pivot = kHeadBarPivot;
    panel->yawFixedInWorld = true;  // a hit that spins the top must not turn its name away
    panel->faceCamera = true;       // read flat on, at home, in flight and in battle alike
    panelPlayerName = panel;
    headBar->transform().SetLocalEulerAngles({0, 0, 0});
    headBar->transform().SetLocalPosition({0, 0.15f, 0});
    if (ui::GComponent* bar = panel->ui()) {
        ui::GObject* title = bar->GetChild("title");
        // Until the player has named the top there is no bar: neither the placeholder the name
        // starts with nor an empty pill.
        std::string name = eng.prefs().GetString(DataInfos::Player_Name);
        if (name == InitData::kDefaultPlayerName || IsBlankName(name)) {
            title->SetText("");
            bar->SetVisible(false);
        } else {
            const TuoLuoBase* record = InitData::FindTuoLuo(selected);
            title->SetText(HeadBarMarkup(record ? record->Color : "FFFFFF", name));
        }
    }

    AddPlayerRing(player);
    efffects = Attach(eng, eng.assets().LoadPrefab("Effect/chuchang"), player, {0, 0, 0});
}

void GameMainUI::OnTuoLuoInfo(int level) {
    const TuoLuoBase* record = InitData::FindTuoLuo(level);
    // An unknown number leaves the forces saved earlier in place, so the match goes on with those.
    if (!record) {
        eng::Log::Error("GameMainUI", eng::Str("no TuoLuoBase record ", level));
        return;
    }
    engine().prefs().SetFloat("player_enemy_li", record->PlayerForce);
    engine().prefs().SetFloat("enemy_player_li", record->EnemyForce);
}

void GameMainUI::OnResetData() {
    eng::Prefs& prefs = engine().prefs();
    // Fills in the two forces only where nothing is saved, so values written by OnTuoLuoInfo
    // survive a match start. OnEnterGame calls this before OnPlayer, which then overwrites them if
    // the selected top has a record.
    if (!prefs.HasKey("player_enemy_li")) prefs.SetFloat("player_enemy_li", 3.12f);
    if (!prefs.HasKey("enemy_player_li")) prefs.SetFloat("enemy_player_li", 2.6f);
    // Unlike the saved forces, these two are plain fields and start from zero in each match.
    player_attack = 0;
    player_houzuili = 0;
}

}  // namespace game
