// Two-phase creation.
//
// Engine and game classes follow one pattern: the constructor only sets
// defaults, a virtual `init...` does the work that can fail, and a static
// `create(...)` ties the two together. `create` hands back an autoreleased
// object (someone must retain it before the frame ends, usually by adding it
// to the scene graph) or null when initialisation failed, in which case the
// half-built object is deleted here.
#pragma once

#include "base/ref.h"

namespace wisp {

/// Autoreleases `object` when `initialised`, otherwise deletes it; returns the object or null.
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace wisp
