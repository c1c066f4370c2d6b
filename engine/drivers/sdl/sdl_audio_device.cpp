#include "engine/drivers/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/capabilities.h"

namespace eng {

namespace {

constexpr int kStartChannels = 32;

// SDL's close lets the device drain: it waits out the buffer being played and then two more
// (60-70 ms at 1024 frames), for silence once everything is halted. That wait runs on a
// thread of its own, so a program that ends does not sit through it; a device opened again
// in the same process waits for the close first. The thread only closes the mixer's device:
// the audio subsystem's reference is dropped on the game's thread (at the next open), so
// SDL's subsystem counts are never changed from two threads at once.
class PendingClose {
public:
    static PendingClose& Get() {
        static PendingClose* pending = new PendingClose;  // never destroyed: outlives exit
        return *pending;
    }
    void Start() {
        if constexpr (!capabilities::kThreads) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            std::lock_guard<std::mutex> lock(mutex_);
            ++heldReferences_;
            closing_ = true;
            std::thread([this] {
                Mix_CloseAudio();
                std::lock_guard<std::mutex> done(mutex_);
                closing_ = false;
                closed_.notify_all();
            }).detach();
        }
    }
    // On the game's thread, before a device is opened.
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        closed_.wait(lock, [this] { return !closing_; });
        for (; heldReferences_ > 0; --heldReferences_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    std::mutex mutex_;
    std::condition_variable closed_;
    bool closing_ = false;
    int heldReferences_ = 0;  // audio subsystem references of closed devices
};

// Clamps to 0..1, then rounds to the mixer's 0..128 scale: 0.7 gives 89.6 + 0.5, cut to 90.
int MixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create(std::string* error) {
    PendingClose::Get().Wait();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kStartChannels);
    // The mixer marks a paused channel with the tick count, and a mark of 0 reads as "not
    // paused": a pause in SDL's first millisecond would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    return std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(frequency, channels, SDL_AUDIO_BITSIZE(format) / 8));
}

SdlAudioDevice::SdlAudioDevice(int frequency, int channels, int bytesPerSample)
    : frequency_(frequency),
      channels_(channels),
      bytesPerSample_(bytesPerSample),
      channelVoice_(kStartChannels, 0) {}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Sound& c : clips_) {
        if (c.chunk) Mix_FreeChunk(c.chunk);
        if (c.music) Mix_FreeMusic(c.music);
    }
    PendingClose::Get().Start();
}

ClipId SdlAudioDevice::LoadClip(const std::string& wavPath, std::string* error) {
    Mix_Chunk* chunk = Mix_LoadWAV(wavPath.c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return 0;
    }
    // Chunks are converted to the device's format on load.
    double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
    // alen is the converted size in bytes: at 44100 Hz, 2 channels and 2 bytes a sample, 88200
    // bytes last 88200 / 176400 = 0.5 s.
    float seconds = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0;
    clips_.push_back({chunk, nullptr, seconds});
    return static_cast<ClipId>(clips_.size());
}

ClipId SdlAudioDevice::LoadStream(const std::string& oggPath, std::string* error) {
    SDL_RWops* file = SDL_RWFromFile(oggPath.c_str(), "rb");
    if (!file) {
        if (error) *error = SDL_GetError();
        return 0;
    }
    // The 1 makes the mixer the file's owner: it reads on from it during playback and closes it
    // with the music.
    Mix_Music* music = Mix_LoadMUSType_RW(file, MUS_OGG, 1);
    if (!music) {
        if (error) *error = Mix_GetError();
        return 0;
    }
    double seconds = Mix_MusicDuration(music);
    clips_.push_back({nullptr, music, seconds > 0 ? static_cast<float>(seconds) : 0});
    return static_cast<ClipId>(clips_.size());
}

float SdlAudioDevice::ClipLength(ClipId clip) const {
    return clip >= 1 && clip <= clips_.size() ? clips_[clip - 1].seconds : 0;
}

VoiceId SdlAudioDevice::Play(ClipId clip, bool loop, float volume) {
    if (clip < 1 || clip > clips_.size()) return 0;
    if (Mix_Music* music = clips_[clip - 1].music) {
        // The one music channel: this voice takes over from the stream playing before.
        if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) return 0;
        Mix_VolumeMusic(MixVolume(volume));
        // The earlier stream's id goes stale here: IsStreamVoice fails for it and, as it was never
        // in voiceChannel_, later calls on it do nothing.
        streamVoice_ = nextVoice_++;
        return streamVoice_;
    }
    Mix_Chunk* chunk = clips_[clip - 1].chunk;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy (paused ones count): make room rather than drop the sound.
        int n = static_cast<int>(channelVoice_.size()) * 2;
        Mix_AllocateChannels(n);
        channelVoice_.resize(static_cast<size_t>(n), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return 0;
    }
    // A channel keeps the volume of its previous sound, so each new voice sets its own.
    Mix_Volume(channel, MixVolume(volume));
    auto slot = static_cast<size_t>(channel);
    if (slot >= channelVoice_.size()) channelVoice_.resize(slot + 1, 0);
    // The channel's previous voice has finished; its id must not reach the new sound.
    if (VoiceId old = channelVoice_[slot]) voiceChannel_.erase(old);
    VoiceId id = nextVoice_++;
    channelVoice_[slot] = id;
    voiceChannel_[id] = channel;
    return id;
}

// A voice that ended by itself keeps its entry until the channel is reused, so a channel found
// here does not prove the voice still sounds; IsPlaying asks the mixer too.
int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    return channelVoice_[static_cast<size_t>(it->second)] == voice ? it->second : -1;
}

void SdlAudioDevice::Pause(VoiceId voice) {
    if (IsStreamVoice(voice)) {
        Mix_PauseMusic();
    } else if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_Pause(ch);
    }
}

void SdlAudioDevice::SetSuspended(bool suspended) {
    // The whole device stops pulling samples: every channel and the music hold their place.
    SDL_PauseAudio(suspended ? 1 : 0);
}

void SdlAudioDevice::Resume(VoiceId voice) {
    if (IsStreamVoice(voice)) {
        Mix_ResumeMusic();
    } else if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_Resume(ch);
    }
}

void SdlAudioDevice::Stop(VoiceId voice) {
    if (IsStreamVoice(voice)) {
        Mix_HaltMusic();
        streamVoice_ = 0;
        return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
    voiceChannel_.erase(voice);
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (IsStreamVoice(voice)) {
        Mix_VolumeMusic(MixVolume(volume));
    } else if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_Volume(ch, MixVolume(volume));
    }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    // The mixer counts a paused channel as playing, as the engine does.
    if (IsStreamVoice(voice)) return Mix_PlayingMusic() != 0 || Mix_PausedMusic() != 0;
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

bool SdlAudioDevice::IsPaused(VoiceId voice) const {
    if (IsStreamVoice(voice)) return Mix_PausedMusic() != 0 && IsPlaying(voice);
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0 && Mix_Paused(ch) != 0;
}

}  // namespace eng
