#pragma once
// A shared library opened when the game first needs it instead of at start-up
// (the sound, network and text libraries each bring two dozen more). Its
// functions go into a table of pointers the user fills with take().
#include <initializer_list>
#include <string>

namespace eng {

class LateLibrary {
public:
    // Opens the first of `files` that loads: the versioned name of a Linux
    // system first, then the plain one an app packs. `what` names it in
    // messages ("SDL_mixer").
    LateLibrary(const char* what, std::initializer_list<const char*> files);

    // Points `slot` at the function `symbol`; the first one missing becomes
    // the reason why().
    template <class Function>
    void take(Function*& slot, const char* symbol)
    {
        slot = reinterpret_cast<Function*>(find(symbol));
    }

    // Opened, and every function taken so far was found.
    bool complete() const { return why_.empty(); }
    // "cannot open SDL_mixer (the loader's message)" or "SDL_mixer has no Mix_Init".
    const std::string& why() const { return why_; }

    // Never closed: the table points into it for the life of the process.

private:
    void* find(const char* symbol);

    std::string what_, why_;
    void* handle_ = nullptr;
};

} // namespace eng
