/*
 * Simulates playback by arithmetic on a clock. Loading a clip reads its length from the file, Play
 * stores a start time, and whether a voice still sounds is worked out on demand by comparing
 * elapsed time with that length. Nothing marks a voice as ended, so it stays in the map until Play
 * finds the map full and prunes it. Pausing, resuming, stopping or setting the volume of an
 * unknown or forgotten voice neither changes nor records anything.
 */
#include "engine/drivers/null/null_audio_device.h"

#include <algorithm>

namespace eng {

ClipId NullAudioDevice::LoadClip(const std::string& wavPath, std::string* error) {
    float length = 0;
    if (!ReadWavLength(wavPath, &length, error)) return 0;
    clips_.push_back({wavPath, length});
    return static_cast<ClipId>(clips_.size());
}

ClipId NullAudioDevice::LoadStream(const std::string& oggPath, std::string* error) {
    float length = 0;
    if (!ReadOggVorbisLength(oggPath, &length, error)) return 0;
    clips_.push_back({oggPath, length, true});
    return static_cast<ClipId>(clips_.size());
}

bool NullAudioDevice::isStream(ClipId clip) const {
    return clip >= 1 && clip <= clips_.size() && clips_[clip - 1].stream;
}

float NullAudioDevice::ClipLength(ClipId clip) const {
    return clip >= 1 && clip <= clips_.size() ? clips_[clip - 1].length : 0;
}

const std::string& NullAudioDevice::clipPath(ClipId clip) const {
    static const std::string kNone;
    return clip >= 1 && clip <= clips_.size() ? clips_[clip - 1].path : kNone;
}

VoiceId NullAudioDevice::Play(ClipId clip, bool loop, float volume) {
    if (clip < 1 || clip > clips_.size()) return 0;
    // This is a trigger, not a cap: looping voices and paused ones count as playing and survive
    // the pruning, so the map can grow past kMaxVoices.
    if (voices_.size() >= kMaxVoices) ForgetEndedVoices();
    VoiceId id = nextVoice_++;
    if (isStream(clip)) {
        // The stream being replaced is stopped without a Stop entry in the record. Its id may be 0
        // or already forgotten, hence the lookup.
        if (auto it = voices_.find(streamVoice_); it != voices_.end()) it->second.stopped = true;
        streamVoice_ = id;
    }
    voices_[id] = Voice{clip, loop, volume, Now()};
    Record({Op::Play, id, clip, loop, volume});
    return id;
}

void NullAudioDevice::Record(const Call& call) {
    // A full record of 8192 calls loses its oldest 4096 at once, so the shifting is rare; Count()
    // sees what remains.
    if (calls_.size() >= kMaxCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<long>(kMaxCalls / 2));
    calls_.push_back(call);
}

void NullAudioDevice::ForgetEndedVoices() {
    for (auto it = voices_.begin(); it != voices_.end();)
        it = IsPlaying(it->first) ? std::next(it) : voices_.erase(it);
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

// Time spent paused does not count. Started at 10, paused at 12 and resumed at 15, a voice has
// pausedFor 3, so at 16 it has played 16 - 10 - 3 = 3 seconds.
double NullAudioDevice::Elapsed(const Voice& v) const {
    return (v.paused ? v.pausedAt : Now()) - v.start - v.pausedFor;
}

void NullAudioDevice::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Record({Op::Pause, voice, it->second.clip});
    // A second Pause is recorded but must not move pausedAt, or the time already spent paused
    // would count as played.
    if (IsPlaying(voice) && !it->second.paused) {
        it->second.paused = true;
        it->second.pausedAt = Now();
    }
}

void NullAudioDevice::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Record({Op::Resume, voice, it->second.clip});
    if (it->second.paused) {
        it->second.paused = false;
        it->second.pausedFor += Now() - it->second.pausedAt;
    }
}

void NullAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Record({Op::Stop, voice, it->second.clip});
    it->second.stopped = true;
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Record({Op::SetVolume, voice, it->second.clip, it->second.loop, volume});
    it->second.volume = volume;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || v->stopped) return false;
    return v->loop || Elapsed(*v) < ClipLength(v->clip);
}

bool NullAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->paused && IsPlaying(voice);
}

size_t NullAudioDevice::Count(Op op) const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [op](const Call& c) { return c.op == op; }));
}

float NullAudioDevice::volume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0;
}

}  // namespace eng
