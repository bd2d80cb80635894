#include "engine/LateLibrary.h"

#include "engine/Log.h"

#include <dlfcn.h>

namespace eng {

LateLibrary::LateLibrary(const char* what, std::initializer_list<const char*> files) : what_(what)
{
    std::string first;
    for (const char* file : files) {
        // Local: the symbols the GL driver looks up later need not search these.
        handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            Log::libraryOpened();   // GLib's messages may need routing now
            return;
        }
        if (first.empty()) {
            const char* e = dlerror();
            first = e ? e : file;
        }
    }
    why_ = "cannot open " + what_ + " (" + first + ")";
}

void* LateLibrary::find(const char* symbol)
{
    if (!handle_) return nullptr;
    void* f = dlsym(handle_, symbol);
    if (!f && why_.empty()) why_ = what_ + " has no " + symbol;
    return f;
}

} // namespace eng
