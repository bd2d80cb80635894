#pragma once
// Short sound effects named by number ("sound/ogg/<n>.ogg") and one looping
// music track. The sound setting is read on every request.
#include <cstddef>
#include <vector>

enum SoundType : int {
    SOUND_NONE = 0,
    SOUND_BUTTON = 1,
    SOUND_DROP = 2,
    SOUND_RETURN = 3,
    SOUND_LINE_CLEAR = 4,
    SOUND_ICE_SPREAD = 5,
    SOUND_ICE_BREAK = 6,
    SOUND_ITEM = 7,
    SOUND_PICK = 8,
    SOUND_NEW_BLOCKS = 9,
    SOUND_MULTI_START = 10,
    SOUND_MULTI_WIN = 11,
    SOUND_MULTI_LOSE = 12,
    SOUND_GAME_WIN = 13,
    SOUND_GAME_LOSE = 14,
    SOUND_RESULT = 15,
    SOUND_TURN = 16,
};

class SoundManager {
public:
    static SoundManager* getInstance();
    virtual ~SoundManager() = default;

    // Plays once, overlapping others; with sound off it stops the music instead.
    void playEffect(SoundType type);
    void playBgm(SoundType type);
    void stopBgm();
    void pauseBgm();
    void resumeBgm();
    int getBgmType() const { return bgmType; }

    // The effect types handed to the audio service since the last take, in order.
    std::vector<int> takePlayedEffects();

private:
    SoundManager() = default;
    int bgmType = 0;
    static constexpr std::size_t MAX_RECORDED = 4096;
    std::vector<int> played_;
};
