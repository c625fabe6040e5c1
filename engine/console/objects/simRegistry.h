// The registry's internal operations on objects, for the object model's own
// files: destroying an object now, and forgetting one destroyed without deleteSelf.
#pragma once

#include "console/objects/simObject.h"

class SimRegistry
{
public:
   // Unregisters the object (when registered) and destroys it: now, or when
   // the outermost deferred-destruction scope closes.
   static void destroy(SimObject* object);
   // Destroys an object that is no longer registered: now, or when the
   // outermost deferred-destruction scope closes.
   static void release(SimObject* object);
   // Takes a registered object out of the id and name tables, without any
   // callback.
   static void forget(SimObject* object);
   // True while the registration, removal or deletion of some object runs.
   static bool isBusy();

private:
   friend class SimObject;

   // Brackets a registration, removal or deletion; when the outermost one
   // ends, the deletions that had to wait are carried out. Open scopes chain
   // through themselves, innermost first, so opening one allocates nothing.
   class Scope
   {
   public:
      Scope(SimObject* object, U8 lifecycleState);
      ~Scope();
      Scope(const Scope&) = delete;
      Scope& operator=(const Scope&) = delete;

   private:
      friend class SimRegistry;

      SimObject* mObject;
      Scope* mOuter;
      U8 mState;
   };

   // The innermost registration, removal or deletion running; null when none is.
   static Scope* sInnermostScope;

   static bool isAncestorOfBusyObject(const SimObject* object);
   static void queueDeletion(SimObject* object);
   static void runQueuedDeletions();
};
