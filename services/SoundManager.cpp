/*
 * Plays numbered effects and one music track through the engine's audio, checking the player's
 * sound setting on each play request. bgmType holds the current track so that asking for it again
 * does not restart it.
 */
#include "services/SoundManager.h"

#include "engine/Audio.h"
#include "services/PlayerInfo.h"

#include <cstdio>

namespace {
std::string effectPath(int type)
{
    // An int takes at most 11 characters, so the path needs 25 and a terminator.
    char path[32];
    std::snprintf(path, sizeof path, "sound/ogg/%d.ogg", type);
    return path;
}

// No screen asks for music; a type would play its own track from here.
std::string musicPath(int type)
{
    char path[32];
    std::snprintf(path, sizeof path, "sound/bgm/%d.ogg", type);
    return path;
}
} // namespace

SoundManager* SoundManager::getInstance()
{
    static SoundManager* instance = new SoundManager();
    return instance;
}

void SoundManager::playEffect(SoundType type)
{
    if (!PlayerInfo::getInstance()->isSoundOn()) {
        stopBgm();
        return;
    }
    // Only a state dump empties the record, so a long session keeps the newest part.
    if (played_.size() >= MAX_RECORDED) played_.erase(played_.begin(), played_.begin() + MAX_RECORDED / 2);
    // Reached just with sound on, so muted requests are not recorded. At 4096 entries the oldest
    // 2048 have been dropped in one go, which spares later calls the shift.
    played_.push_back(type);
    eng::Audio::get()->playEffect(effectPath(type));
}

void SoundManager::playBgm(SoundType type)
{
    if (!PlayerInfo::getInstance()->isSoundOn()) {
        stopBgm();
        return;
    }
    if (type == bgmType) return;
    bgmType = type;
    if (type == SOUND_NONE)
        eng::Audio::get()->stopMusic();
    else
        eng::Audio::get()->playMusic(musicPath(type), true);
}

void SoundManager::stopBgm()
{
    eng::Audio::get()->stopMusic();
    bgmType = SOUND_NONE;
}

// Pausing leaves bgmType alone, so playBgm with the same type returns early and does not resume
// the track.
void SoundManager::pauseBgm() { eng::Audio::get()->pauseMusic(); }
void SoundManager::resumeBgm() { eng::Audio::get()->resumeMusic(); }

std::vector<int> SoundManager::takePlayedEffects()
{
    std::vector<int> out;
    // The swap hands the entries over without copying and leaves the record empty.
    out.swap(played_);
    return out;
}
