// The audio backend contract. Clips are short sounds decoded whole into memory (WAV); streams
// are long ones, the music, decoded from their file while they play (Ogg Vorbis), so a loop
// of a minute costs a small buffer rather than ten megabytes. Both play as voices.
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
    // Opens an Ogg Vorbis file to stream; 0 and a reason in *error when it cannot. One stream
    // plays at a time: playing a stream ends the stream voice playing before it.
    virtual ClipId LoadStream(const std::string& oggPath, std::string* error) = 0;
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
