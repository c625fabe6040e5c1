// RefCounted: the base of objects that live as long as something holds them,
// and Ref<T>, the handle that holds one. The count is not atomic: an object
// and its handles stay on one thread.
#pragma once

#include "platform/platformAssert.h"
#include "platform/types.h"

#include <utility>

// Starts unheld; the release that drops the last hold deletes the object.
class RefCounted
{
public:
   RefCounted() = default;
   virtual ~RefCounted() { AssertFatal(mReferences == 0, "RefCounted: object deleted while still held"); }
   // A held object is shared, never copied.
   RefCounted(const RefCounted&) = delete;
   RefCounted& operator=(const RefCounted&) = delete;

   void retain() { ++mReferences; }
   void release()
   {
      AssertFatal(mReferences > 0, "RefCounted: released more often than retained");
      if (--mReferences == 0)
         delete this;
   }
   U32 referenceCount() const { return mReferences; }

private:
   U32 mReferences = 0;
};

// Holds one reference to a T (a class derived from RefCounted) or nothing.
// Only making a handle from a T* needs T's definition: copying, moving,
// assigning and destroying go through the RefCounted part kept beside it, so a
// file that only declares T can hold Ref<T> members.
template <class T>
class Ref
{
public:
   Ref() = default;
   Ref(std::nullptr_t) {}
   explicit Ref(T* object) : mObject(object), mCounted(object) { retainHeld(); }
   Ref(const Ref& other) : mObject(other.mObject), mCounted(other.mCounted) { retainHeld(); }
   Ref(Ref&& other) noexcept : mObject(other.mObject), mCounted(other.mCounted)
   {
      other.mObject = nullptr;
      other.mCounted = nullptr;
   }
   ~Ref() { releaseHeld(); }

   // The new reference is taken before the old one goes, so assigning a handle
   // to itself (or to another handle of the same object) keeps the object.
   Ref& operator=(const Ref& other)
   {
      Ref(other).swap(*this);
      return *this;
   }
   Ref& operator=(Ref&& other) noexcept
   {
      Ref(std::move(other)).swap(*this);
      return *this;
   }

   void reset() { Ref().swap(*this); }
   void reset(T* object) { Ref(object).swap(*this); }
   void swap(Ref& other) noexcept
   {
      std::swap(mObject, other.mObject);
      std::swap(mCounted, other.mCounted);
   }

   T* get() const { return mObject; }
   T* operator->() const { return mObject; }
   T& operator*() const { return *mObject; }
   explicit operator bool() const { return mObject != nullptr; }

   friend bool operator==(const Ref& a, const Ref& b) { return a.mObject == b.mObject; }
   friend bool operator!=(const Ref& a, const Ref& b) { return a.mObject != b.mObject; }
   friend bool operator==(const Ref& a, const T* b) { return a.mObject == b; }
   friend bool operator!=(const Ref& a, const T* b) { return a.mObject != b; }

private:
   void retainHeld()
   {
      if (mCounted)
         mCounted->retain();
   }
   void releaseHeld()
   {
      if (mCounted)
         mCounted->release();
   }

   T* mObject = nullptr;
   RefCounted* mCounted = nullptr;
};
