#include "engine/audio/audio.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace eng {

ClipRef Audio::LoadClip(std::string_view assetPath) {
    if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
    if (!device_) return nullptr;
    std::string base =
        assetsDir_.empty() ? std::string(assetPath) : assetsDir_ + "/" + std::string(assetPath);
    std::string file = base + ".ogg";
    std::error_code ec;
    const bool streamed = std::filesystem::is_regular_file(file, ec);
    // A FIFO in the sounds would block the decoder forever: refused by name.
    if (std::string why = NotARegularFile(file); !why.empty()) {
        Log::Error("Audio", why);
        return nullptr;
    }
    if (!streamed) file = base + ".wav";
    if (std::string why = NotARegularFile(file); !why.empty()) {
        Log::Error("Audio", why);
        return nullptr;
    }
    std::string error;
    ClipId id = streamed ? device_->LoadStream(file, &error) : device_->LoadClip(file, &error);
    if (!id) {
        Log::Error("Audio", Str("cannot load clip ", file, ": ", error));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(assetPath);
    clip->id = id;
    clip->length = device_->ClipLength(id);
    clip->streamed = streamed;
    clips_.emplace(clip->path, clip);
    return clip;
}

void AudioSource::Play() {
    AudioDevice& dev = engine().audio().device();
    if (voice_) dev.Stop(voice_);
    voice_ = clip && clip->id ? dev.Play(clip->id, loop, volume) : 0;
}

void AudioSource::Pause() {
    if (voice_) engine().audio().device().Pause(voice_);
}

void AudioSource::UnPause() {
    if (voice_) engine().audio().device().Resume(voice_);
}

void AudioSource::Stop() {
    if (voice_) engine().audio().device().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    AudioDevice& dev = engine().audio().device();
    return dev.IsPlaying(voice_) && !dev.IsPaused(voice_);
}

bool AudioSource::isPaused() const {
    return voice_ && engine().audio().device().IsPaused(voice_);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    loop = ctx.fields().Bool(fields, "loop", loop);
    playOnAwake = ctx.fields().Bool(fields, "playOnAwake", playOnAwake);
    volume = ctx.fields().Float(fields, "volume", volume);
    std::string path = ctx.fields().String(fields, "clip", "");
    if (!path.empty()) clip = engine().audio().LoadClip(path);
}

}  // namespace eng
