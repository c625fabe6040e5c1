// The script side of the 2-D datablock base: its methods, the set's id and
// the console type of fields that name a 2-D datablock.
#include "K2D/physics/k2dBaseDatablock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"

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

SCRIPT_METHOD(k2dBaseDatablock, getIsValid, bool, 2, 2, "() Whether the datablock is registered and usable.")
{
   return object->getIsValid();
}

SCRIPT_FUNCTION(getK2DDatablockSet, S32, 1, 1, "() The id of the set of every 2-D datablock (0 before the first).")
{
   return S32(k2dBaseDatablock::datablockSet().getId());
}

namespace
{
class ConsoleTypeTypek2dBaseDatablockPtr final : public ConsoleBaseType
{
public:
   ConsoleTypeTypek2dBaseDatablockPtr()
      : ConsoleBaseType(sizeof(k2dBaseDatablockPtr), Typek2dBaseDatablockPtr, "Typek2dBaseDatablockPtr")
   {
   }

   void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32) override
   {
      if (argc != 1)
      {
         Con::printNormal("Cannot set multiple args to a single pointer.");
         return;
      }
      k2dBaseDatablockPtr& field = *static_cast<k2dBaseDatablockPtr*>(data);
      field = nullptr;
      if (!*argv[0])
         return;
      if (k2dBaseDatablock* datablock = dynamic_cast<k2dBaseDatablock*>(Sim::lookupObject(argv[0])))
         field = datablock;
      else
         Con::printNormal("Object '%s' is not a member of the '%s' data block class", argv[0], getTypeName());
   }

   const char* formatValue(const void* data, const EnumNameTable*, U32) override
   {
      const k2dBaseDatablock* datablock = static_cast<const k2dBaseDatablockPtr*>(data)->get();
      if (!datablock)
         return "";
      char* text = Con::reserveResultText(16);
      formatString(text, 16, "%d", S32(datablock->getId()));
      return text;
   }

   const char* getTypeName() const override { return "k2dBaseDatablock"; }
   bool isDatablockType() const override { return true; }
};

ConsoleTypeTypek2dBaseDatablockPtr gTypek2dBaseDatablockPtr;
} // namespace
