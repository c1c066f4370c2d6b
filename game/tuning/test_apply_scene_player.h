// Developer panel for the match tuning values enemy_number and scene_size.
#pragma once

#include "game/tuning/tuning_sheet.h"

namespace game {

class TestApplyScenePlayer : public TuningSheet {
public:
    static TestApplyScenePlayer* Instance;
    int enemy_number = 1;
    float scene_size = 2;
    bool isApply = false;

    TestApplyScenePlayer() : TuningSheet("Match", 0.87f, 0.165f) {}
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApply() override;

protected:
    void Refresh() override;
};

}  // namespace game
