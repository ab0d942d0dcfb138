/*
 * Counts the owners of heap objects and deletes each at zero, with a process-wide pool holding
 * references to be given back later.
 */
#include "base/ref.h"

#include <cassert>

namespace wisp {

namespace {
long g_live = 0;
}

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

void Ref::retain() {
    assert(refs_ > 0 && "retain of a dead object");
    ++refs_;
}

void Ref::release() {
    assert(refs_ > 0 && "release of a dead object");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

long Ref::liveCount() { return g_live; }

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Swapping first lets a destructor autorelease more objects without disturbing this loop.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

}  // namespace wisp
