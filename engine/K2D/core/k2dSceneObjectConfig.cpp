// A scene object configured by a k2dSceneObjectDatablock: the values it takes
// from the datablock, and which of its values writing it as script leaves to
// its configuration.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectDatablock.h"

#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The objects a configuration is being applied to. A datablock may name a
// configuration in a dynamic "config" field of its own, even itself; such a
// nested configuration of the same object is not applied again.
std::vector<const k2dSceneObject*>& objectsBeingConfigured()
{
   static std::vector<const k2dSceneObject*> objects;
   return objects;
}

class ConfigurationStep
{
public:
   explicit ConfigurationStep(const k2dSceneObject* object) : mObject(object)
   {
      objectsBeingConfigured().push_back(object);
   }
   ~ConfigurationStep()
   {
      auto& objects = objectsBeingConfigured();
      objects.erase(std::find(objects.begin(), objects.end(), mObject));
   }
   ConfigurationStep(const ConfigurationStep&) = delete;
   ConfigurationStep& operator=(const ConfigurationStep&) = delete;

   static bool isUnderWay(const k2dSceneObject* object)
   {
      const auto& objects = objectsBeingConfigured();
      return std::find(objects.begin(), objects.end(), object) != objects.end();
   }

private:
   const k2dSceneObject* mObject;
};

bool isNoConfiguration(const char* name)
{
   return !name || !name[0] || compareStringNoCase(name, "NONE") == 0;
}

// The owning group says where an object lives, not how it is set up: a
// datablock's own group is the datablock group.
bool isConfigurable(const AbstractClassRep::FieldRecord& field)
{
   return field.isValueField() && compareStringNoCase(field.name, "parentGroup") != 0;
}
} // namespace

void k2dSceneObject::setConfigDatablock(const char* name)
{
   if (isNoConfiguration(name))
   {
      mConfig = nullptr;
      return;
   }
   if (ConfigurationStep::isUnderWay(this))
      return;
   auto* configuration = dynamic_cast<k2dSceneObjectDatablock*>(Sim::lookupObject(name));
   if (!configuration)
      return;

   ConfigurationStep step(this);
   k2dSceneObjectDatablock* defaults = k2dSceneObjectDatablock::getDefault();
   for (const AbstractClassRep::FieldRecord& field : classRecord()->fields())
   {
      if (!isConfigurable(field))
         continue;
      for (S32 element = 0; element < field.elementCount; ++element)
      {
         const std::string index = std::to_string(element);
         const char* indexText = field.elementCount > 1 ? index.c_str() : nullptr;
         const std::string value = configuration->lookupFieldValue(field.name, indexText);
         if (value.empty())
            continue;
         if (defaults && compareStringNoCase(value.c_str(), defaults->lookupFieldValue(field.name, indexText)) == 0)
            continue;
         assignFieldValue(field.name, indexText, value.c_str());
      }
   }
   if (DynamicFieldTable* dynamicFields = configuration->dynamicFields())
   {
      std::vector<std::pair<StringEntry, std::string>> values;
      for (DynamicFieldTable::Iterator it(*dynamicFields); it.entry(); it.advance())
         values.emplace_back(it.entry()->name, it.entry()->text());
      for (const auto& value : values)
         assignFieldValue(value.first, nullptr, value.second.c_str());
   }
   mConfig = configuration;
}

bool k2dSceneObject::configurationHolds(StringEntry fieldName, const char* value) const
{
   k2dSceneObjectDatablock* base = mConfig.getAs<k2dSceneObjectDatablock>();
   if (!base)
      base = k2dSceneObjectDatablock::getDefault();
   return base && compareStringNoCase(base->lookupFieldValue(fieldName, nullptr), value) == 0;
}
