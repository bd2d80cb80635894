#pragma once
// Intrusive reference counting with a per-frame autorelease pool.
//
// Two-step creation: `T::create(...)` allocates, runs `init...()`, and on
// success returns the object autoreleased (alive until the end of the frame
// unless something retains it); on failure it deletes the object and returns
// nullptr. Parents retain their children; RefPtr retains what it holds.
// Removal from a parent never frees an object under a running callback: the
// node is kept alive by the pool until the frame's safe point.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    void release();
    // Hands one reference to the pool; dropped at the next drain.
    Ref* autorelease();
    int32_t referenceCount() const { return refs_; }

private:
    int32_t refs_ = 1;
};

// Holds the references handed over by autorelease(); the director drains it
// once per frame, tests may drain it by hand.
class AutoreleasePool {
public:
    static void add(Ref* r);
    static void drain();
    static size_t pending();
};

// Owning smart pointer for Ref objects (retains on copy, releases on drop).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    RefPtr& operator=(T* p) { RefPtr(p).swap(*this); return *this; }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    void reset() { RefPtr().swap(*this); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// create() helper: `return createWith(new T(), [&](T* t) { return t->init(...); });`
template <class T, class Init>
T* createWith(T* obj, Init&& init) {
    if (obj && init(obj)) { obj->autorelease(); return obj; }
    delete obj;
    return nullptr;
}

} // namespace eng
