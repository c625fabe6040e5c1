// Message: a reference-counted script object that can be sent whole to a
// message queue. Messages declared by scripts take their ids from a range of
// their own (1027-1089) and live in the root group.
#pragma once

#include "console/objects/simObject.h"

class Message : public SimObject
{
   DECLARE_SCRIPT_CLASS(Message, SimObject);

public:
   static const SimId FirstId = 1027;
   static const SimId LastId = 1089;

   Message();

   // The lowest id of 1027..1089 that no registered object has, or -1.
   static S32 findUnusedId();

   // The script class (the class field) when it has one, else "Message".
   const char* getType() const;
   S32 getReferenceCount() const { return mReferenceCount; }
   void addReference() { ++mReferenceCount; }
   // Drops a reference; the last one deletes the message (taking it out of
   // the simulation first when it is registered).
   void freeReference();

   // A declared message takes the lowest free id of its range.
   bool isMessage() const override { return true; }
   bool registerAsDeclared(const DeclarationPlace& place) override;

   // "onAdd" and "onRemove" on the script side, without arguments.
   bool onAdd() override;
   void onUnregister() override;

private:
   S32 mReferenceCount = 0;
};
