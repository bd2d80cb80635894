// Effects and one music track through SDL_mixer. Every request is recorded in
// order, with or without a device, so headless runs can show what was played.
// SDL_mixer is opened when a device is: with its decoders it is two dozen
// libraries that a start without sound (headless, or before the first frame)
// need not load.
#include "engine/Audio.h"

#include "engine/Files.h"
#include "engine/LateLibrary.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unordered_map>
#include <unordered_set>

namespace eng {

namespace {

// The part of SDL_mixer the engine uses, opened once.
struct Mixer {
    int (*Init)(int flags);
    void (*Quit)();
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int n);
    int (*HaltChannel)(int channel);
    int (*HaltMusic)();
    void (*FreeMusic)(Mix_Music* music);
    void (*FreeChunk)(Mix_Chunk* chunk);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc);
    Mix_Music* (*LoadMUS)(const char* file);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*PlayMusic)(Mix_Music* music, int loops);
    void (*PauseMusic)();
    void (*ResumeMusic)();
};

const Mixer* openMixer() {
    static const Mixer* mixer = [] () -> const Mixer* {
        LateLibrary lib("SDL_mixer", {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
        auto* m = new Mixer();
        lib.take(m->Init, "Mix_Init");
        lib.take(m->Quit, "Mix_Quit");
        lib.take(m->OpenAudio, "Mix_OpenAudio");
        lib.take(m->CloseAudio, "Mix_CloseAudio");
        lib.take(m->AllocateChannels, "Mix_AllocateChannels");
        lib.take(m->HaltChannel, "Mix_HaltChannel");
        lib.take(m->HaltMusic, "Mix_HaltMusic");
        lib.take(m->FreeMusic, "Mix_FreeMusic");
        lib.take(m->FreeChunk, "Mix_FreeChunk");
        lib.take(m->LoadWAV_RW, "Mix_LoadWAV_RW");
        lib.take(m->LoadMUS, "Mix_LoadMUS");
        lib.take(m->PlayChannelTimed, "Mix_PlayChannelTimed");
        lib.take(m->PlayMusic, "Mix_PlayMusic");
        lib.take(m->PauseMusic, "Mix_PauseMusic");
        lib.take(m->ResumeMusic, "Mix_ResumeMusic");
        if (lib.complete()) return m;
        log("audio: %s, playing nothing", lib.why().c_str());
        delete m;
        return nullptr;   // the library stays open either way
    }();
    return mixer;
}

const Mixer* mix = nullptr;   // set while a device is open

} // namespace

struct Audio::Impl {
    // Effects are decoded on their first request and kept: a chunk must
    // outlive every channel still playing it.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    Mix_Music* music = nullptr;
};

Audio* Audio::get() {
    static Audio a;
    return &a;
}

bool Audio::openDevice() {
    if (impl_) return true;
    mix = openMixer();
    if (!mix) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio: %s", SDL_GetError());
        return false;
    }
    mix->Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no device, playing nothing: %s", SDL_GetError());
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix->AllocateChannels(16);
    impl_ = new Impl();
    return true;
}

void Audio::useNullDevice() { close(); }

bool Audio::isNull() const { return impl_ == nullptr; }

void Audio::close() {
    if (!impl_) return;
    mix->HaltChannel(-1);
    mix->HaltMusic();
    if (impl_->music) mix->FreeMusic(impl_->music);
    for (auto& [path, chunk] : impl_->chunks)
        if (chunk) mix->FreeChunk(chunk);
    delete impl_;
    impl_ = nullptr;
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// The file behind a sound name, or "" (and a missing-resource note).
std::string resolve(const std::string& name) {
    std::string path = Files::get()->fullPath(name);
    if (path.empty()) Files::get()->noteMissing(name);
    return path;
}

// Without a device a missing sound is still noted, once per name.
void checkOnce(const std::string& name) {
    static std::unordered_set<std::string> checked;
    if (checked.insert(name).second) resolve(name);
}

// A long session that never takes its requests keeps only the recent ones.
constexpr size_t kMaxRecorded = 8192;
void record(std::vector<AudioRequest>& log, AudioRequest::Kind kind, const std::string& path) {
    if (log.size() >= kMaxRecorded) log.erase(log.begin(), log.begin() + kMaxRecorded / 2);
    log.push_back({kind, path});
}
} // namespace

void Audio::playEffect(const std::string& path) {
    record(log_, AudioRequest::Effect, path);
    if (!impl_) return checkOnce(path);
    auto it = impl_->chunks.find(path);
    if (it == impl_->chunks.end()) {
        const std::string full = resolve(path);
        Mix_Chunk* c = full.empty() ? nullptr : mix->LoadWAV_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
        if (!full.empty() && !c) log("audio: %s cannot be decoded: %s", path.c_str(), SDL_GetError());
        it = impl_->chunks.emplace(path, c).first;   // a failure is remembered too
    }
    // Any free channel, so effects overlap; when all are busy the effect is dropped.
    if (it->second) mix->PlayChannelTimed(-1, it->second, 0, -1);
}

void Audio::playMusic(const std::string& path, bool loop) {
    record(log_, AudioRequest::MusicPlay, path);
    if (!impl_) return checkOnce(path);
    mix->HaltMusic();
    if (impl_->music) mix->FreeMusic(impl_->music);
    impl_->music = nullptr;
    const std::string full = resolve(path);
    if (full.empty()) return;
    impl_->music = mix->LoadMUS(full.c_str());
    if (!impl_->music) {
        log("audio: %s cannot be decoded: %s", path.c_str(), SDL_GetError());
        return;
    }
    mix->PlayMusic(impl_->music, loop ? -1 : 1);
}

void Audio::stopMusic() {
    record(log_, AudioRequest::MusicStop, "");
    if (impl_) mix->HaltMusic();
}

void Audio::pauseMusic() {
    record(log_, AudioRequest::MusicPause, "");
    if (impl_) mix->PauseMusic();
}

void Audio::resumeMusic() {
    record(log_, AudioRequest::MusicResume, "");
    if (impl_) mix->ResumeMusic();
}

std::vector<AudioRequest> Audio::takeRequests() {
    std::vector<AudioRequest> out;
    out.swap(log_);
    return out;
}

} // namespace eng
