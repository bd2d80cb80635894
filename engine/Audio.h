#pragma once
// Simple audio: effects played once (overlapping allowed) and one looping
// music track. Headless runs use a null device that plays nothing but
// records every request.
#include <string>
#include <vector>

namespace eng {

struct AudioRequest {
    enum Kind { Effect, MusicPlay, MusicStop, MusicPause, MusicResume } kind;
    std::string path;
};

class Audio {
public:
    static Audio* get();
    // Opens the SDL_mixer device; false (and null mode) when none is available.
    bool openDevice();
    void useNullDevice();
    bool isNull() const;
    void close();

    void playEffect(const std::string& path);
    void playMusic(const std::string& path, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();

    // Every request since the last take, in order.
    std::vector<AudioRequest> takeRequests();
    const std::vector<AudioRequest>& requests() const { return log_; }

private:
    Audio() = default;
    struct Impl;
    Impl* impl_ = nullptr;
    std::vector<AudioRequest> log_;
};

} // namespace eng
