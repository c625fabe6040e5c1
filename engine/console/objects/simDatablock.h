// SimDataBlock, the base of shared configuration objects: ids from a range of
// their own (3-1026), a home in "DataBlockGroup", a modification number, and
// the hooks to be sent in a bit stream and to load their resources.
#pragma once

#include "console/objects/simObject.h"

class BitStream;

class SimDataBlock : public SimObject
{
   DECLARE_SCRIPT_CLASS(SimDataBlock, SimObject);

public:
   static const SimId FirstId = 3;
   static const SimId LastId = 1026;
   // The size of the buffer preload writes its refusal into.
   static const U32 ErrorTextSize = 256;

   SimDataBlock();

   static bool isDataBlockId(SimId id) { return id >= FirstId && id <= LastId; }

   // A datablock whose id lies outside 3..1026 takes the next one of that
   // range no object has; false, with an error, when none is left.
   bool assignId();
   U32 getModificationNumber() const { return mModificationNumber; }

   virtual void packToBitStream(BitStream* stream) {}
   virtual void unpackFromBitStream(BitStream* stream) {}
   // Loads what the datablock needs; false refuses it, with the reason in
   // errorText (ErrorTextSize bytes).
   virtual bool preload(bool isServer, char* errorText) { return true; }

   bool onAdd() override;
   void onFieldModified(StringEntry fieldName, const char* value) override;

   // Deletes every member of "DataBlockGroup", the last one first, and starts
   // the id and modification counters over.
   static void deleteAll();

private:
   U32 mModificationNumber = 0;
};
