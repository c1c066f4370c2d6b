// Saved-settings keys of the sound and vibration switches (1 on, 0 off).
#pragma once

#include <string>

namespace game {

struct PlayerDataInfo {
    inline static const std::string data_vibration_state = "data_vibration_state";
    inline static const std::string data_audio_state = "data_audio_state";
};

}  // namespace game
