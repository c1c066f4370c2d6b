// The audio backend contract: clips are loaded WAV files, voices are playing instances.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

using ClipId = uint32_t;   // 0 means "no clip"
using VoiceId = uint32_t;  // 0 means "no voice"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Loads a WAV file; 0 and a reason in *error when it cannot.
    virtual ClipId LoadClip(const std::string& wavPath, std::string* error) = 0;
    virtual float ClipLength(ClipId clip) const = 0;  // seconds
    virtual VoiceId Play(ClipId clip, bool loop, float volume) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // False once a non-looping voice has finished, or after Stop.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Silences every voice and the music while the app is in the background, keeping their
    // places; each voice's own pause state is untouched.
    virtual void SetSuspended(bool /*suspended*/) {}
};

}  // namespace eng
