// RefCounted and Ref<T>: holders counted through copies, moves and resets,
// the last release deleting, assignment between handles of one object, and
// handles of a class that is only declared.
#include "core/refCounted.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// Counts its destruction in an int of the test, which can still be read once the object is gone.
// That int must outlive the object.
class Tracked : public RefCounted
{
public:
   explicit Tracked(int& destroyed) : mDestroyed(destroyed) {}
   ~Tracked() override { ++mDestroyed; }

private:
   int& mDestroyed;
};
} // namespace

// Defined in refCountedOpaque.cpp; this file never sees the class.
class OpaqueCounted;
// Both functions are defined where the class is complete. On this side copying, moving and
// dropping a handle has to compile from the declaration alone.
Ref<OpaqueCounted> makeOpaqueCounted(int& destroyed);
U32 opaqueReferenceCount(const Ref<OpaqueCounted>& handle);

TEST(RefCounted, CopiesMovesAndResetsCountHoldersAndTheLastReleaseDeletes)
{
   int destroyed = 0;
   Tracked* object = new Tracked(destroyed);
   // A new object has no holders; the first handle brings the count to 1.
   EXPECT_EQ(0u, object->referenceCount());

   Ref<Tracked> first(object);
   EXPECT_EQ(1u, object->referenceCount());
   {
      Ref<Tracked> copy = first;
      EXPECT_EQ(2u, object->referenceCount());
      EXPECT_TRUE(copy == first);
      // A move passes the hold on: the count stays 2 and the source is left empty.
      Ref<Tracked> moved(std::move(copy));
      EXPECT_EQ(2u, object->referenceCount());
      EXPECT_FALSE(copy);
      EXPECT_TRUE(copy == nullptr);
      EXPECT_EQ(object, moved.get());
      Ref<Tracked> assigned;
      assigned = std::move(moved);
      EXPECT_EQ(2u, object->referenceCount());
      EXPECT_FALSE(moved);
      assigned.reset();
      EXPECT_EQ(1u, object->referenceCount());
      EXPECT_FALSE(assigned);
      Ref<Tracked> another = first;
      EXPECT_EQ(2u, object->referenceCount());
   }
   // Only "another" still held the object at the end of the block; the emptied handles release
   // nothing.
   EXPECT_EQ(1u, object->referenceCount());
   EXPECT_EQ(0, destroyed);

   // A hand-made retain and release sit beside the handles.
   object->retain();
   // The retain by hand made the count 2, so dropping the last handle leaves 1 and the release
   // deletes.
   first.reset();
   EXPECT_EQ(0, destroyed);
   object->release();
   EXPECT_EQ(1, destroyed);
}

TEST(RefCounted, AssigningAHandleOfTheSameObjectKeepsIt)
{
   int destroyed = 0;
   Ref<Tracked> handle(new Tracked(destroyed));
   Tracked* object = handle.get();

   Ref<Tracked>& same = handle;
   // The handle is the only holder. Releasing before retaining would reach 0 and delete the object
   // that is about to be kept.
   handle = same;
   EXPECT_EQ(1u, object->referenceCount());
   // Moving a handle onto itself must not empty it.
   handle = std::move(same);
   EXPECT_EQ(object, handle.get());
   EXPECT_EQ(1u, object->referenceCount());
   // Resetting to the pointer already held neither deletes the object nor counts it twice.
   handle.reset(object);
   EXPECT_EQ(object, handle.get());
   EXPECT_EQ(1u, object->referenceCount());
   Ref<Tracked> second = handle;
   handle = second;
   EXPECT_EQ(2u, object->referenceCount());
   EXPECT_EQ(0, destroyed);
}

TEST(RefCounted, ReplacingTheLastHandleDeletesTheOldObjectOnly)
{
   int destroyedOld = 0;
   int destroyedNew = 0;
   Ref<Tracked> handle(new Tracked(destroyedOld));
   Ref<Tracked> other(new Tracked(destroyedNew));
   // The old object loses its only holder and goes; the new one now has two.
   handle = other;
   EXPECT_EQ(1, destroyedOld);
   EXPECT_EQ(0, destroyedNew);
   EXPECT_EQ(2u, handle->referenceCount());
   // This third object shares the first one's counter. It replaces a handle on the second object,
   // which "other" still holds, so neither counter moves.
   handle.reset(new Tracked(destroyedOld));
   EXPECT_EQ(1, destroyedOld);
   other = nullptr;
   EXPECT_EQ(1, destroyedNew);
   // Assigning an empty handle releases the third object, the second one counted in destroyedOld.
   handle = Ref<Tracked>();
   EXPECT_EQ(2, destroyedOld);
}

TEST(RefCounted, AnUnheldObjectTakenForAScopeGoesAtItsEnd)
{
   // The way a run keeps its own code alive: nothing held the object before.
   int destroyed = 0;
   Tracked* object = new Tracked(destroyed);
   {
      Ref<Tracked> keep(object);
      // The handle takes the count from 0 to 1, and its end takes it back to 0, which deletes.
      EXPECT_EQ(1u, keep->referenceCount());
   }
   EXPECT_EQ(1, destroyed);
}

TEST(RefCounted, HandlesOfAClassThatIsOnlyDeclared)
{
   int destroyed = 0;
   Ref<OpaqueCounted> first = makeOpaqueCounted(destroyed);
   EXPECT_EQ(1u, opaqueReferenceCount(first));
   {
      Ref<OpaqueCounted> copy = first;
      Ref<OpaqueCounted> assigned;
      assigned = copy;
      // first, copy and assigned hold it; the move below changes who holds it but not how many.
      EXPECT_EQ(3u, opaqueReferenceCount(first));
      Ref<OpaqueCounted> moved(std::move(copy));
      EXPECT_EQ(3u, opaqueReferenceCount(first));
   }
   EXPECT_EQ(1u, opaqueReferenceCount(first));
   Ref<OpaqueCounted> last = std::move(first);
   EXPECT_EQ(0, destroyed);
   last.reset();
   EXPECT_EQ(1, destroyed);
}
