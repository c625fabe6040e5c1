// The base of the 2-D datablocks and the set that lists every registered one.
#include "K2D/physics/k2dBaseDatablock.h"

#include "console/consoleTypes.h"
#include "console/objects/simSet.h"

DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dBaseDatablock, 1, AbstractClassRep::DataBlockClass);

namespace
{
// The set lives for the whole run, registered only while it has members. Its
// pointer forgets it should anything else ever destroy it (a shut-down that
// sweeps unowned objects), and the next use makes a new one.
class k2dDatablockSet;
k2dDatablockSet* gDatablockSet = nullptr;

class k2dDatablockSet final : public SimSet
{
public:
   ~k2dDatablockSet() override
   {
      if (gDatablockSet == this)
         gDatablockSet = nullptr;
   }
};
} // namespace

SimSet& k2dBaseDatablock::datablockSet()
{
   if (!gDatablockSet)
      gDatablockSet = new k2dDatablockSet;
   return *gDatablockSet;
}

k2dBaseDatablock::k2dBaseDatablock() : mDefaultConfig(StringTable::intern(""))
{
}

void k2dBaseDatablock::declareFields()
{
   Parent::declareFields();
   registerField("defaultConfig", TypeString, fieldOffset(&k2dBaseDatablock::mDefaultConfig));
}

void k2dBaseDatablock::setDefaultConfig(const char* name)
{
   mDefaultConfig = StringTable::intern(name ? name : "");
}

bool k2dBaseDatablock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   SimSet& set = datablockSet();
   if (!set.isRegistered())
   {
      // Each registration takes a fresh id: the one it had may belong to
      // another object by now.
      set.setId(0);
      set.addToSimulation();
   }
   set.addObject(this);
   mValid = true;
   return true;
}

void k2dBaseDatablock::onUnregister()
{
   Parent::onUnregister();
   if (gDatablockSet)
   {
      gDatablockSet->removeMember(this);
      if (gDatablockSet->count() == 0 && gDatablockSet->isRegistered())
         gDatablockSet->removeFromSimulation();
   }
   mValid = false;
}
