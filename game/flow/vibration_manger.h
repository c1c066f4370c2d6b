// Background music and the hit feedback (vibration + hit sound), both behind the saved
// switches of the settings window. Lives on the scene object that carries the music source.
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace game {

class VibrationManger : public eng::Component {
public:
    static VibrationManger* GetInstance() { return instance; }

    // Background music from the scene: 0 home, 1 battle.
    std::vector<eng::ClipRef> Clips;

    // Resumes (or starts) every active audio source when true, pauses them when false.
    void OnAudioState(bool isState);
    // Puts clip `index` on the music source; plays it only when sound is switched on.
    void OnChangeBackMusic(int index);
    // One short vibration and the hit sound, only when vibration is switched on.
    void TriggerVibrate();

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static VibrationManger* instance;
};

}  // namespace game
