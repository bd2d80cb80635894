// Recycled memory for actions: one free list per 16-byte size class up to
// 256 bytes; larger actions use the general heap. Single-threaded like the
// rest of the frame. Sanitizer builds use the general heap so that a use of a
// freed action is still reported.
#include "engine/Action.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TESS_ACTION_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESS_ACTION_POOL 0
#endif
#endif
#ifndef TESS_ACTION_POOL
#define TESS_ACTION_POOL 1
#endif

namespace eng {

#if TESS_ACTION_POOL
namespace {
constexpr std::size_t GRAIN = 16, CLASSES = 16;   // 16 .. 256 bytes

struct FreeBlock { FreeBlock* next; };
// Never destroyed: blocks stay reusable until the process ends.
FreeBlock* freeLists[CLASSES] = {};

std::size_t classOf(std::size_t size) { return (size + GRAIN - 1) / GRAIN - 1; }
} // namespace

void* Action::operator new(std::size_t size)
{
    const std::size_t c = classOf(size);
    if (c >= CLASSES) return ::operator new(size);
    if (FreeBlock* b = freeLists[c]) {
        freeLists[c] = b->next;
        return b;
    }
    return ::operator new((c + 1) * GRAIN);
}

void Action::operator delete(void* p, std::size_t size)
{
    if (!p) return;
    const std::size_t c = classOf(size);
    if (c >= CLASSES) return ::operator delete(p);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = freeLists[c];
    freeLists[c] = b;
}
#else
void* Action::operator new(std::size_t size) { return ::operator new(size); }
void Action::operator delete(void* p, std::size_t) { ::operator delete(p); }
#endif

} // namespace eng
