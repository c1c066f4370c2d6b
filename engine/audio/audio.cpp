/*
 * Loads clips into a cache shared by path and runs the voices of the sources that play them,
 * including clips whose file comes late. An expected path yields a pending clip; playing it puts
 * the source on a waiting list, and the file's arrival fills in that same clip object and starts
 * the sources listed for it. A source is either waiting or may hold a voice, not both, so pausing
 * and the state queries look at both cases. The waiting list holds plain pointers, so a source
 * must leave it before it is destroyed, which stopping does.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace eng {

ClipId Audio::LoadFile(std::string_view assetPath, bool* streamed) {
    std::string base =
        assetsDir_.empty() ? std::string(assetPath) : assetsDir_ + "/" + std::string(assetPath);
    std::string file = base + ".ogg";
    // The error_code form returns false instead of throwing when the lookup fails, so an asset
    // without a .ogg goes on to the .wav.
    std::error_code ec;
    *streamed = std::filesystem::is_regular_file(file, ec);
    // A FIFO in the sounds would block the decoder forever: refused by name.
    if (std::string why = NotARegularFile(file); !why.empty()) {
        Log::Error("Audio", why);
        return 0;
    }
    if (!*streamed) file = base + ".wav";
    if (std::string why = NotARegularFile(file); !why.empty()) {
        Log::Error("Audio", why);
        return 0;
    }
    std::string error;
    ClipId id = *streamed ? device_->LoadStream(file, &error) : device_->LoadClip(file, &error);
    if (!id) Log::Error("Audio", Str("cannot load clip ", file, ": ", error));
    return id;
}

// The cache comes first, so callers asking for one path share one AudioClip. A failed load is not
// cached, and the next call tries again. A pending clip has id 0 and the length given ahead.
ClipRef Audio::LoadClip(std::string_view assetPath) {
    if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
    if (!device_) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(assetPath);
    if (auto later = later_.find(assetPath); later != later_.end()) {
        clip->pending = true;
        clip->length = later->second;
    } else {
        clip->id = LoadFile(assetPath, &clip->streamed);
        if (!clip->id) return nullptr;
        clip->length = device_->ClipLength(clip->id);
    }
    clips_.emplace(clip->path, clip);
    return clip;
}

// A path already in the cache is left alone. A second call for the same path keeps the first
// length: 12, then 30, stays 12.
void Audio::ExpectLater(std::string assetPath, float length) {
    if (!clips_.count(assetPath)) later_.emplace(std::move(assetPath), length);
}

bool Audio::Arrived(std::string_view assetPath) {
    auto later = later_.find(assetPath);
    if (later == later_.end()) return false;
    // Dropped before loading, so a second call for the same path returns false and later requests
    // load the file directly.
    later_.erase(later);
    auto it = clips_.find(assetPath);
    if (it == clips_.end()) return true;  // nobody asked yet: it loads as any other clip
    AudioClip& clip = *it->second;
    clip.id = device_ ? LoadFile(assetPath, &clip.streamed) : 0;
    clip.pending = false;
    if (!clip.id) {
        clips_.erase(it);
        return false;
    }
    // The id, the pending flag and the length must be set before any source is told, since Play
    // reads them to choose between waiting and starting a voice.
    clip.length = device_->ClipLength(clip.id);
    // Starting one may stop another (the one music channel): take the list first.
    std::vector<AudioSource*> ready;
    for (AudioSource* s : waiting_)
        if (s->clip.get() == &clip) ready.push_back(s);
    for (AudioSource* s : ready) {
        StopWaiting(s);
        s->ClipArrived();
    }
    return true;
}

// A source is listed once, however often it is played while its clip is pending.
void Audio::Wait(AudioSource* source) {
    if (std::find(waiting_.begin(), waiting_.end(), source) == waiting_.end())
        waiting_.push_back(source);
}

void Audio::StopWaiting(AudioSource* source) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), source), waiting_.end());
}

void AudioSource::Play() {
    Audio& audio = engine().audio();
    AudioDevice& dev = audio.device();
    // The old voice ends before its number is overwritten; otherwise nothing here could stop it
    // any more.
    if (voice_) dev.Stop(voice_);
    voice_ = 0;
    waiting_ = clip && clip->pending;
    waitingPaused_ = false;
    if (waiting_)
        audio.Wait(this);
    else
        audio.StopWaiting(this);
    voice_ = clip && clip->id ? dev.Play(clip->id, loop, volume) : 0;
}

// Play clears the paused flag, so it is saved first; a source paused while waiting then gets its
// voice and is paused at once.
void AudioSource::ClipArrived() {
    if (!waiting_) return;
    bool paused = waitingPaused_;
    Play();
    if (paused) Pause();
}

void AudioSource::Pause() {
    if (waiting_) waitingPaused_ = true;
    if (voice_) engine().audio().device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (waiting_) waitingPaused_ = false;
    if (voice_) engine().audio().device().Resume(voice_);
}

void AudioSource::Stop() {
    if (waiting_) engine().audio().StopWaiting(this);
    waiting_ = waitingPaused_ = false;
    if (voice_) engine().audio().device().Stop(voice_);
    voice_ = 0;
}

// A waiting source counts as playing although it is silent, unless paused. The number of a voice
// that has finished stays in voice_, so the device is asked.
bool AudioSource::isPlaying() const {
    if (waiting_) return !waitingPaused_;
    if (!voice_) return false;
    AudioDevice& dev = engine().audio().device();
    return dev.IsPlaying(voice_) && !dev.IsPaused(voice_);
}

bool AudioSource::isPaused() const {
    if (waiting_) return waitingPaused_;
    return voice_ && engine().audio().device().IsPaused(voice_);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    Stop();
}

// The voice is ended, not paused, so its place in the clip is lost.
void AudioSource::OnDisable() {
    Stop();
}

// Current values serve as the defaults, so a field left out keeps what the source already had.
// Without a clip path the present clip stays; a path that cannot be loaded sets it to null.
void AudioSource::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    loop = ctx.fields().Bool(fields, "loop", loop);
    playOnAwake = ctx.fields().Bool(fields, "playOnAwake", playOnAwake);
    volume = ctx.fields().Float(fields, "volume", volume);
    std::string path = ctx.fields().String(fields, "clip", "");
    if (!path.empty()) clip = engine().audio().LoadClip(path);
}

}  // namespace eng
