// An audio device that plays nothing but records every call. A voice "finishes" once its
// clip length has passed on the device's clock: by default a clock moved by Advance(), or
// any clock given at construction (for example a NullPlatform's Now(), which the engine
// moves each frame when it paces the frame). A long headless run plays sounds without end,
// so the record keeps the most recent calls only (kMaxCalls, far above what a test makes)
// and voices that have ended are forgotten once there are many of them. Streams follow the
// contract of a real device: one plays at a time.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/drivers/null/sound_file_length.h"

namespace eng {

class NullAudioDevice : public AudioDevice {
public:
    enum class Op { Play, Pause, Resume, Stop, SetVolume };
    struct Call {
        Op op;
        VoiceId voice;
        ClipId clip;
        bool loop = false;
        float volume = 1;
    };

    static constexpr size_t kMaxCalls = 1 << 13;
    static constexpr size_t kMaxVoices = 1024;

    explicit NullAudioDevice(std::function<double()> clock = nullptr) : clock_(std::move(clock)) {}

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
    void SetSuspended(bool suspended) override { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    // Moves the built-in clock (unused when a clock was given).
    void Advance(double seconds) { manualTime_ += seconds; }
    const std::vector<Call>& calls() const { return calls_; }
    size_t Count(Op op) const;
    const std::string& clipPath(ClipId clip) const;
    bool isStream(ClipId clip) const;
    float volume(VoiceId voice) const;

private:
    bool suspended_ = false;
    struct Clip {
        std::string path;
        float length;
        bool stream = false;
    };
    struct Voice {
        ClipId clip;
        bool loop;
        float volume;
        double start;
        double pausedAt = 0;
        double pausedFor = 0;
        bool paused = false;
        bool stopped = false;
    };
    double Now() const { return clock_ ? clock_() : manualTime_; }
    const Voice* Find(VoiceId v) const;
    double Elapsed(const Voice& v) const;
    void Record(const Call& call);
    void ForgetEndedVoices();

    std::function<double()> clock_;
    double manualTime_ = 0;
    std::vector<Clip> clips_;  // id = index + 1
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::vector<Call> calls_;
    VoiceId streamVoice_ = 0;
};

}  // namespace eng
