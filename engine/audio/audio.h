// Sound: clips loaded by asset path and AudioSource components that play them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/late_clip.h"
#include "engine/core/object.h"

namespace eng {

struct AudioClip {
    std::string path;  // asset path, e.g. "Audio/battle"
    ClipId id = 0;
    float length = 0;       // seconds
    bool streamed = false;  // music, decoded from its file while it plays
    bool pending = false;   // its file has not arrived yet (Audio::ExpectLater)
};
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioSource;

class Audio {
public:
    Audio(AudioDevice* device, const std::string& assetsDir)
        : device_(device), assetsDir_(assetsDir) {}
    // "<assets>/<path>.ogg" when there is one, streamed (music); else "<assets>/<path>.wav",
    // decoded whole. Cached; nullptr with an error line when it cannot be loaded.
    ClipRef LoadClip(std::string_view assetPath);
    AudioDevice& device() { return *device_; }

    // A clip whose file comes after the start (a page fetches its music in the background):
    // loading it gives a pending clip, and a source told to play it starts once it lands.
    void ExpectLater(std::string assetPath, float length = 0);
    // The file of an expected clip is there now. False when it cannot be loaded.
    bool Arrived(std::string_view assetPath);

    // ---- used by AudioSource ----
    void Wait(AudioSource* source);
    void StopWaiting(AudioSource* source);

private:
    ClipId LoadFile(std::string_view assetPath, bool* streamed);

    AudioDevice* device_;
    std::string assetsDir_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, float, std::less<>> later_;  // path: length known ahead
    std::vector<AudioSource*> waiting_;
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

    // ---- used by Audio: the pending clip this source waits for has landed ----
    void ClipArrived();

private:
    VoiceId voice_ = 0;
    bool waiting_ = false;  // told to play a pending clip
    bool waitingPaused_ = false;
};

}  // namespace eng
