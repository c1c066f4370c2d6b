// Sound through SDL2_mixer: WAV clips, one mixer channel per playing voice; Ogg Vorbis
// streams on the mixer's one music channel (Mix_LoadMUS), which loops without a gap. Runs
// with SDL_AUDIODRIVER=dummy too, where nothing is heard but voices play and finish on time.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the audio device; nullptr and a reason when there is none.
    static std::unique_ptr<SdlAudioDevice> Create(std::string* error);
    ~SdlAudioDevice() override;

    ClipId LoadClip(const std::string& wavPath, std::string* error) override;
    ClipId LoadStream(const std::string& oggPath, std::string* error) override;
    float ClipLength(ClipId clip) const override;
    VoiceId Play(ClipId clip, bool loop, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void SetSuspended(bool suspended) override;

private:
    SdlAudioDevice(int frequency, int channels, int bytesPerSample);
    // The mixer channel still playing this voice, or -1 once it was stopped or reused.
    int ChannelOf(VoiceId voice) const;

    struct Sound {
        Mix_Chunk* chunk = nullptr;   // a clip
        _Mix_Music* music = nullptr;  // or a stream
        float seconds = 0;
    };
    bool IsStreamVoice(VoiceId voice) const { return voice && voice == streamVoice_; }

    int frequency_, channels_, bytesPerSample_;
    std::vector<Sound> clips_;  // id = index + 1
    VoiceId streamVoice_ = 0;
    std::vector<VoiceId> channelVoice_;
    std::unordered_map<VoiceId, int> voiceChannel_;
    VoiceId nextVoice_ = 1;
};

}  // namespace eng
