// Effects and one music track through SDL_mixer. Every request is recorded in
// order, with or without a device, so headless runs can show what was played.
#include "engine/Audio.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unordered_map>
#include <unordered_set>

namespace eng {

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio: %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no device, playing nothing: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    impl_ = new Impl();
    return true;
}

void Audio::useNullDevice() { close(); }

bool Audio::isNull() const { return impl_ == nullptr; }

void Audio::close() {
    if (!impl_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (impl_->music) Mix_FreeMusic(impl_->music);
    for (auto& [path, chunk] : impl_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    delete impl_;
    impl_ = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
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
        Mix_Chunk* c = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
        if (!full.empty() && !c) log("audio: %s cannot be decoded: %s", path.c_str(), Mix_GetError());
        it = impl_->chunks.emplace(path, c).first;   // a failure is remembered too
    }
    // Any free channel, so effects overlap; when all are busy the effect is dropped.
    if (it->second) Mix_PlayChannel(-1, it->second, 0);
}

void Audio::playMusic(const std::string& path, bool loop) {
    record(log_, AudioRequest::MusicPlay, path);
    if (!impl_) return checkOnce(path);
    Mix_HaltMusic();
    if (impl_->music) Mix_FreeMusic(impl_->music);
    impl_->music = nullptr;
    const std::string full = resolve(path);
    if (full.empty()) return;
    impl_->music = Mix_LoadMUS(full.c_str());
    if (!impl_->music) {
        log("audio: %s cannot be decoded: %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_PlayMusic(impl_->music, loop ? -1 : 1);
}

void Audio::stopMusic() {
    record(log_, AudioRequest::MusicStop, "");
    if (impl_) Mix_HaltMusic();
}

void Audio::pauseMusic() {
    record(log_, AudioRequest::MusicPause, "");
    if (impl_) Mix_PauseMusic();
}

void Audio::resumeMusic() {
    record(log_, AudioRequest::MusicResume, "");
    if (impl_) Mix_ResumeMusic();
}

std::vector<AudioRequest> Audio::takeRequests() {
    std::vector<AudioRequest> out;
    out.swap(log_);
    return out;
}

} // namespace eng
