// Developer panel for the two collision forces of a battle.
#pragma once

#include "game/tuning/tuning_sheet.h"

namespace game {

class TestApply : public TuningSheet {
public:
    static TestApply* Instance;

    TestApply() : TuningSheet("Forces", 0.87f, 0.11f) {}
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApply() override;

protected:
    void Refresh() override;
};

}  // namespace game
