// Deletion notes: the per-object list through which watchers (sets and other
// lists of objects they do not own) and safe pointers learn that an object
// left the simulation or was destroyed.
#include "console/objects/simObject.h"

#include "console/objects/recordPool.h"

struct NotifyNote
{
   enum Kind : U32
   {
      // Held by the watcher; pointer: the watched object.
      Watching = 0,
      // Held by the watched object; pointer: the watcher to tell.
      WatchedBy = 1,
      // Held by the object; pointer: the address of a pointer to clear.
      SafePointer = 2
   };

   Kind kind;
   void* pointer;
   NotifyNote* next;
};

namespace
{
// Never destroyed: safe pointers in static storage may give their notes back
// during static destruction.
RecordPool<NotifyNote>& notePool()
{
   static RecordPool<NotifyNote>* pool = new RecordPool<NotifyNote>(128000);
   return *pool;
}

void pushNote(NotifyNote*& head, NotifyNote::Kind kind, void* pointer)
{
   NotifyNote* note = notePool().allocate();
   note->kind = kind;
   note->pointer = pointer;
   note->next = head;
   head = note;
}

U64 gNotesExamined = 0;

// Removes and frees the first note of that kind and pointer.
void removeNote(NotifyNote*& head, NotifyNote::Kind kind, const void* pointer)
{
   for (NotifyNote** link = &head; *link; link = &(*link)->next)
   {
      NotifyNote* note = *link;
      ++gNotesExamined;
      if (note->kind == kind && note->pointer == pointer)
      {
         *link = note->next;
         notePool().release(note);
         return;
      }
   }
}
} // namespace

U64 SimObject::getNotesExamined()
{
   return gNotesExamined;
}

void SafeObjectPtr::set(SimObject* object)
{
   if (object == mObject)
      return;
   if (mObject)
      mObject->dropReference(&mObject);
   mObject = object;
   if (object)
      object->addReference(&mObject);
}

void SimObject::watchDeletion(SimObject* other)
{
   if (!other)
      return;
   pushNote(other->mNotes, NotifyNote::WatchedBy, this);
   pushNote(mNotes, NotifyNote::Watching, other);
}

void SimObject::unwatchDeletion(SimObject* other)
{
   if (!other)
      return;
   removeNote(other->mNotes, NotifyNote::WatchedBy, this);
   removeNote(mNotes, NotifyNote::Watching, other);
}

void SimObject::unwatchAll()
{
   // Take this object's watches out of its list first: one of them may be a
   // watch on itself (a set that lists itself), whose partner note lies in
   // this same list.
   NotifyNote* watches = nullptr;
   for (NotifyNote** link = &mNotes; *link;)
   {
      NotifyNote* note = *link;
      if (note->kind == NotifyNote::Watching)
      {
         *link = note->next;
         note->next = watches;
         watches = note;
      }
      else
         link = &note->next;
   }
   while (watches)
   {
      NotifyNote* note = watches;
      watches = note->next;
      removeNote(static_cast<SimObject*>(note->pointer)->mNotes, NotifyNote::WatchedBy, this);
      notePool().release(note);
   }
}

void SimObject::addReference(SimObject** slot)
{
   pushNote(mNotes, NotifyNote::SafePointer, slot);
}

void SimObject::dropReference(SimObject** slot)
{
   removeNote(mNotes, NotifyNote::SafePointer, slot);
}

void SimObject::notifyWatchers()
{
   // One note at a time from the head: a watcher's callback may change lists.
   while (NotifyNote* note = mNotes)
   {
      mNotes = note->next;
      const NotifyNote::Kind kind = note->kind;
      void* pointer = note->pointer;
      notePool().release(note);
      switch (kind)
      {
      case NotifyNote::WatchedBy:
      {
         SimObject* watcher = static_cast<SimObject*>(pointer);
         removeNote(watcher->mNotes, NotifyNote::Watching, this);
         watcher->onWatchedDeleted(this);
         break;
      }
      case NotifyNote::Watching:
         removeNote(static_cast<SimObject*>(pointer)->mNotes, NotifyNote::WatchedBy, this);
         break;
      case NotifyNote::SafePointer:
         *static_cast<SimObject**>(pointer) = nullptr;
         break;
      }
   }
}
