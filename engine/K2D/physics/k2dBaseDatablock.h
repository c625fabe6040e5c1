// k2dBaseDatablock: the base of every 2-D datablock. It adds the name of a
// configuration datablock, a valid flag that users test before trusting a
// datablock, and membership of the one set that holds every registered 2-D
// datablock (registered with the simulation only while it has members).
#pragma once

#include "console/objects/simDataBlockPtr.h"
#include "console/objects/simDatablock.h"

class SimSet;

class k2dBaseDatablock : public SimDataBlock
{
   DECLARE_SCRIPT_CLASS(k2dBaseDatablock, SimDataBlock);

public:
   k2dBaseDatablock();
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;

   bool getIsValid() const { return mValid; }
   StringEntry getDefaultConfig() const { return mDefaultConfig; }
   void setDefaultConfig(const char* name);

   // The set of every registered 2-D datablock; its id is 0 until the first
   // one registers it.
   static SimSet& datablockSet();

protected:
   // For subclasses whose usability changes after they were added.
   void setIsValid(bool valid) { mValid = valid; }

private:
   bool mValid = false;
   StringEntry mDefaultConfig;
};

inline bool k2dIsDatablockValid(const k2dBaseDatablock* datablock)
{
   return datablock && datablock->getIsValid();
}

// The storage of a Typek2dBaseDatablockPtr field: a safe pointer, so a field
// whose datablock is deleted reads as null.
using k2dBaseDatablockPtr = SimDataBlockPtr<k2dBaseDatablock>;
