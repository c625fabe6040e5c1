// The console type TypeGuiProfile: a field that names a profile (unknown names
// become "GuiDefaultProfile") and adds a user to it at once. Its storage is a
// safe pointer, sized by sizeof, so a deleted profile reads as none.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "gui/core/guiControlProfile.h"
#include "platform/platformString.h"

namespace
{
class ConsoleTypeTypeGuiProfile final : public ConsoleBaseType
{
public:
   ConsoleTypeTypeGuiProfile() : ConsoleBaseType(sizeof(GuiProfilePtr), TypeGuiProfile, "TypeGuiProfile") {}

   void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32) override
   {
      GuiControlProfile* profile = nullptr;
      if (argc != 1 || !Sim::findGuiControlProfile(argv[0], profile))
         Sim::findGuiControlProfile("GuiDefaultProfile", profile);
      GuiProfilePtr& field = *static_cast<GuiProfilePtr*>(data);
      GuiControlProfile* held = field.get();
      if (profile == held)
         return;
      if (held)
         held->removeUser();
      field = profile;
      if (profile)
         profile->addUser();
   }

   const char* formatValue(const void* data, const EnumNameTable*, U32) override
   {
      const GuiControlProfile* profile = static_cast<const GuiProfilePtr*>(data)->get();
      if (!profile)
         return "";
      if (profile->getName())
         return profile->getName();
      char* text = Con::reserveResultText(16);
      formatString(text, 16, "%d", S32(profile->getId()));
      return text;
   }

   const char* getTypeName() const override { return "GuiProfile"; }
};

ConsoleTypeTypeGuiProfile gTypeGuiProfile;
} // namespace
