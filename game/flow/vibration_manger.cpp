/*
 * Applies the saved sound and vibration switches to the scene's audio sources, the background
 * music and the hit feedback. Awake() publishes the instance and Start() then brings the active
 * sources in line with the saved sound switch. Later changes come through the public methods,
 * which read the preferences at each call, except OnAudioState(), which takes the switch as its
 * argument.
 */
#include "game/flow/vibration_manger.h"

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data_info.h"

namespace game {

VibrationManger* VibrationManger::instance = nullptr;

void VibrationManger::Load(const nlohmann::json& fields, const eng::LoadContext& ctx) {
    const nlohmann::json* it = ctx.fields().Value(fields, "Clips");
    if (!it) return;
    if (!it->is_array()) return ctx.fields().Mismatch("Clips", "an array of clip paths");
    Clips.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& path = (*it)[i];
        if (!path.is_string())
            ctx.fields().Member("Clips").Element(i).Problem("must be a clip path");
        // A bad entry still takes its place as a null clip, so the clips after it keep their
        // index.
        Clips.push_back(path.is_string() ? engine().audio().LoadClip(path.get<std::string>())
                                         : nullptr);
    }
}

void VibrationManger::Awake() {
    instance = this;
}

void VibrationManger::Start() {
    OnAudioState(engine().prefs().GetInt(PlayerDataInfo::data_audio_state) == 1);
}

void VibrationManger::OnDestroy() {
    // Clears the pointer only if it is still ours; a newer instance may have replaced it in
    // Awake().
    if (instance == this) instance = nullptr;
}

void VibrationManger::OnAudioState(bool isState) {
    for (eng::AudioSource* source : world().FindActive<eng::AudioSource>()) {
        if (!isState)
            source->Pause();
        else if (source->isPaused())
            source->UnPause();
        else if (!source->isPlaying())
            source->Play();
    }
}

void VibrationManger::OnChangeBackMusic(int index) {
    auto* source = gameObject().GetComponent<eng::AudioSource>();
    if (!source || index < 0 || index >= static_cast<int>(Clips.size())) {
        eng::Log::Error("VibrationManger", eng::Str("no music source or clip ", index));
        return;
    }
    source->Stop();
    // The clip is changed even with sound off, so switching sound on later starts the right music.
    source->clip = Clips[static_cast<size_t>(index)];
    if (engine().prefs().GetInt(PlayerDataInfo::data_audio_state) == 1) source->Play();
}

void VibrationManger::TriggerVibrate() {
    // The vibration switch gates the hit sound as well; the sound switch is not consulted here.
    if (engine().prefs().GetInt(PlayerDataInfo::data_vibration_state) != 1) return;
    engine().haptics().Vibrate();
    MoneyDataChange::OnPlayClip("Audio/battle");
}

}  // namespace game
