/*
 * Checks reference counting: a new object is handed to the autorelease pool, and draining the pool
 * frees it unless something else holds a reference. Each test compares the live count with the
 * value it had at the start.
 */
#include "base/ref.h"

#include <gtest/gtest.h>

namespace {

struct Counted : wisp::Ref {
    static Counted* create() { return static_cast<Counted*>((new Counted)->autorelease()); }
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    auto& pool = wisp::AutoreleasePool::current();
    long before = wisp::Ref::liveCount();
    Counted* kept = Counted::create();
    Counted::create();
    // The count goes from 1 to 2 here and back to 1 at the drain; the unnamed object drops to 0
    // and dies.
    kept->retain();
    pool.drain();
    EXPECT_EQ(wisp::Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(wisp::Ref::liveCount(), before);
}

TEST(Ref, RefPtrAndRefVectorOwnTheirMembers) {
    auto& pool = wisp::AutoreleasePool::current();
    long before = wisp::Ref::liveCount();
    {
        wisp::RefVector<Counted> list;
        wisp::RefPtr<Counted> field = Counted::create();
        list.pushBack(field);
        list.pushBack(Counted::create());
        pool.drain();
        EXPECT_EQ(wisp::Ref::liveCount(), before + 2);
        // One reference belongs to field and one to list.
        EXPECT_EQ(field->referenceCount(), 2u);
        EXPECT_TRUE(list.eraseObject(field));
        EXPECT_FALSE(list.eraseObject(field));
        EXPECT_EQ(field->referenceCount(), 1u);
        wisp::RefVector<Counted> copy = list;
        // The one object left is now shared by list and copy.
        EXPECT_EQ(copy[0]->referenceCount(), 2u);
    }
    EXPECT_EQ(wisp::Ref::liveCount(), before);
}

}  // namespace
