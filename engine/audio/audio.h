// Sound: clips loaded by asset path and AudioSource components that play them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/core/object.h"

namespace eng {

struct AudioClip {
    std::string path;  // asset path, e.g. "Audio/battle"
    ClipId id = 0;
    float length = 0;       // seconds
    bool streamed = false;  // music, decoded from its file while it plays
};
using ClipRef = std::shared_ptr<const AudioClip>;

class Audio {
public:
    Audio(AudioDevice* device, const std::string& assetsDir)
        : device_(device), assetsDir_(assetsDir) {}
    // "<assets>/<path>.ogg" when there is one, streamed (music); else "<assets>/<path>.wav",
    // decoded whole. Cached; nullptr with an error line when it cannot be loaded.
    ClipRef LoadClip(std::string_view assetPath);
    AudioDevice& device() { return *device_; }

private:
    AudioDevice* device_;
    std::string assetsDir_;
    std::map<std::string, ClipRef, std::less<>> clips_;
};

class AudioSource : public Component {
public:
    ClipRef clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;

    void Play();  // from the start
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    bool isPaused() const;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;

private:
    VoiceId voice_ = 0;
};

}  // namespace eng
