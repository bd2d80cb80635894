// The browser build links every library into the module (there is no dynamic
// loader): a late library's functions are looked up in a table of the ones
// the engine asks for.
#include "engine/LateLibrary.h"

#include <SDL_mixer.h>

#include <cstring>

namespace eng {

namespace {
struct Entry {
    const char* name;
    void* fn;
};
#define TESS_MIX(name) {#name, reinterpret_cast<void*>(&::name)}
const Entry kLinked[] = {
    TESS_MIX(Mix_Init), TESS_MIX(Mix_Quit), TESS_MIX(Mix_OpenAudio), TESS_MIX(Mix_CloseAudio),
    TESS_MIX(Mix_AllocateChannels), TESS_MIX(Mix_HaltChannel), TESS_MIX(Mix_HaltMusic), TESS_MIX(Mix_FreeMusic),
    TESS_MIX(Mix_FreeChunk), TESS_MIX(Mix_LoadWAV_RW), TESS_MIX(Mix_LoadMUS), TESS_MIX(Mix_PlayChannelTimed),
    TESS_MIX(Mix_PlayMusic), TESS_MIX(Mix_PauseMusic), TESS_MIX(Mix_ResumeMusic), TESS_MIX(Mix_Volume),
    TESS_MIX(Mix_VolumeMusic),
};
#undef TESS_MIX
} // namespace

LateLibrary::LateLibrary(const char* what, std::initializer_list<const char*>) : what_(what)
{
    handle_ = this;   // linked in: always open
}

void* LateLibrary::find(const char* symbol)
{
    for (const Entry& e : kLinked)
        if (std::strcmp(e.name, symbol) == 0) return e.fn;
    if (why_.empty()) why_ = what_ + " has no " + symbol + " in this build";
    return nullptr;
}

} // namespace eng
