// BehaviorTemplate: a script-defined kind of behavior, a named object with a
// friendly name, a description and declared fields with their defaults. Its
// instances take their methods from the namespace named after it.
#pragma once

#include "console/objects/simObject.h"
#include "core/tVector.h"

class BehaviorInstance;

struct BehaviorField
{
   StringEntry name;
   // Owned; null when none was given.
   char* description;
   StringEntry type;
   StringEntry userData;
   StringEntry defaultValue;
};

class BehaviorTemplate : public SimObject
{
   DECLARE_SCRIPT_CLASS(BehaviorTemplate, SimObject);

public:
   BehaviorTemplate();
   ~BehaviorTemplate() override;

   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;

   // Appends a field unless one of that name exists; names and types are
   // interned without letter case, defaults and user data with it, null
   // texts as "".
   void defineBehaviorField(const char* name, const char* description, const char* type, const char* defaultValue,
                            const char* userData);
   // A registered instance with every field at its default; null when it
   // cannot be registered.
   BehaviorInstance* instantiate();

   // The text itself, or the whole content of the regular file it names; an
   // owned copy (delete[]), null for null or a file that cannot be read.
   static char* readDescription(const char* text);

   U32 getBehaviorFieldCount() const { return mFields.count(); }
   const BehaviorField& getBehaviorField(U32 index) const { return mFields[index]; }
   const char* getDescription() const { return mDescription; }

private:
   static bool setDescriptionField(ConsoleObject* object, const char* data);
   static const char* getDescriptionField(ConsoleObject* object, const char* data);

   StringEntry mFriendlyName = nullptr;
   char* mDescription = nullptr;
   StringEntry mBehaviorType = nullptr;
   Vector<BehaviorField> mFields;
};
