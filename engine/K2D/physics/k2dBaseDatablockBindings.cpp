// The script side of the 2-D datablock base: its methods, the set's id and
// the console type of fields that name a 2-D datablock.
#include "K2D/physics/k2dBaseDatablock.h"
#include "console/scriptBinding.h"
#include "console/objects/simSet.h"

// The two counts include the method's name and the object, so 3 means one script argument, which
// is args.text(0).
SCRIPT_METHOD(k2dBaseDatablock, setDefaultConfigDatablock, void, 3, 3,
              "(configName) Names the configuration datablock applied to objects that use this datablock.")
{
   object->setDefaultConfig(args.text(0));
}

SCRIPT_METHOD(k2dBaseDatablock, getDefaultConfigDatablock, const char*, 2, 2,
              "() The name of the configuration datablock, or \"\".")
{
   const StringEntry name = object->getDefaultConfig();
   return name ? name : "";
}

SCRIPT_METHOD(k2dBaseDatablock, getDatablockClassName, const char*, 2, 2, "() The datablock's class name.")
{
   return object->getClassName();
}

// Registration sets the flag and unregistering clears it, but a subclass may change it in between,
// so a registered datablock can still answer false.
SCRIPT_METHOD(k2dBaseDatablock, getIsValid, bool, 2, 2, "() Whether the datablock is registered and usable.")
{
   return object->getIsValid();
}

// Asking creates the set if there is none, without registering it. A set that emptied and filled
// again has taken a fresh id, so scripts should ask again instead of keeping an old one.
SCRIPT_FUNCTION(getK2DDatablockSet, S32, 1, 1, "() The id of the set of every 2-D datablock (0 before the first).")
{
   return S32(k2dBaseDatablock::datablockSet().getId());
}

namespace
{
class ConsoleTypeTypek2dBaseDatablockPtr final : public SimDataBlockPtrType<k2dBaseDatablock>
{
public:
   ConsoleTypeTypek2dBaseDatablockPtr()
      : SimDataBlockPtrType(Typek2dBaseDatablockPtr, "Typek2dBaseDatablockPtr", "k2dBaseDatablock")
   {
   }
};

ConsoleTypeTypek2dBaseDatablockPtr gTypek2dBaseDatablockPtr;
} // namespace
