// Reference counting and the per-frame autorelease pool.
#include "engine/Ref.h"

namespace eng {

namespace {
std::vector<Ref*>& pool()
{
    static std::vector<Ref*>* p = new std::vector<Ref*>();   // outlives static destructors
    return *p;
}
} // namespace

Ref::~Ref() = default;

void Ref::release()
{
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* r)
{
    if (r) pool().push_back(r);
}

void AutoreleasePool::drain()
{
    // A destructor may autorelease more objects; those go in the same drain.
    std::vector<Ref*> batch;
    while (!pool().empty()) {
        batch.swap(pool());
        for (Ref* r : batch) r->release();
        batch.clear();
    }
}

size_t AutoreleasePool::pending()
{
    return pool().size();
}

} // namespace eng
