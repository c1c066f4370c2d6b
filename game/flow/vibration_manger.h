// Background music and the hit feedback (vibration + hit sound), both behind the saved
// switches of the settings window.
#pragma once

#include "engine/core/object.h"

namespace game {

class VibrationManger : public eng::Component {
public:
    static VibrationManger* GetInstance() { return instance; }

    // 0 home music, 1 battle music; plays when sound is on.
    void OnChangeBackMusic(int index);
    // One short vibration and the hit sound, when vibration is switched on.
    void TriggerVibrate();

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static VibrationManger* instance;
};

}  // namespace game
