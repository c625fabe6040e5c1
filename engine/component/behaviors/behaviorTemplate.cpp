// Behavior templates: their fields, the declared behavior fields, reading a
// description from a file, and making instances.
#include "component/behaviors/behaviorTemplate.h"

#include "component/behaviors/behaviorInstance.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/streamBytesLeft.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

// Keeps the declared fields of a kind of behavior and stamps out instances that start with the
// defaults. Field names, types, user data and defaults are interned, while descriptions are heap
// copies that the template owns and frees. A description given as text passes through
// readDescription, which replaces the path of a regular file by the file's content. Templates
// enter the simulation's behavior set when added and leave it when unregistered.
DEFINE_SCRIPT_CLASS(BehaviorTemplate);

namespace
{
char* copyText(const char* text)
{
   const size_t length = stringLength(text);
   char* copy = new char[length + 1];
   // The extra byte carries the terminating zero along.
   copyMemory(copy, text, length + 1);
   return copy;
}

StringEntry internOrEmpty(const char* text, bool caseSensitive)
{
   return StringTable::intern(text ? text : "", caseSensitive);
}

// The rest of the stream as an owned text; null when it cannot be read.
char* readWhole(Stream& stream)
{
   const U32 size = streamBytesLeft(stream);
   char* text = new char[size + 1];
   // An empty stream skips the read and gives "", which the caller can tell from the null of a
   // failed or short read.
   if (size && (!stream.readRaw(size, text) || stream.getLastReadCount() != size))
   {
      delete[] text;
      return nullptr;
   }
   text[size] = 0;
   return text;
}
} // namespace

BehaviorTemplate::BehaviorTemplate() : SimObject(0)
{
}

BehaviorTemplate::~BehaviorTemplate()
{
   delete[] mDescription;
   // Only the descriptions are freed; the other members are interned texts that the field does not
   // own.
   for (BehaviorField& field : mFields)
      delete[] field.description;
}

void BehaviorTemplate::declareFields()
{
   openFieldGroup("Behavior");
   registerField("friendlyName", TypeCaseString, fieldOffset(&BehaviorTemplate::mFriendlyName),
                 "Human friendly name of this behavior");
   registerGuardedField("description", TypeCaseString, fieldOffset(&BehaviorTemplate::mDescription),
                        &setDescriptionField, &getDescriptionField,
                        "The description of this behavior which can be set to a \"string\" or a fileName\n");
   registerField("behaviorType", TypeString, fieldOffset(&BehaviorTemplate::mBehaviorType),
                 "?? Organizational keyword ??");
   closeFieldGroup("Behavior");
   Parent::declareFields();
}

bool BehaviorTemplate::setDescriptionField(ConsoleObject* object, const char* data)
{
   BehaviorTemplate* behaviorTemplate = static_cast<BehaviorTemplate*>(object);
   // The new text is made before the old one is freed, so data may point into the current
   // description.
   char* description = readDescription(data);
   delete[] behaviorTemplate->mDescription;
   behaviorTemplate->mDescription = description;
   return false;
}

const char* BehaviorTemplate::getDescriptionField(ConsoleObject* object, const char* data)
{
   return data ? data : "";
}

bool BehaviorTemplate::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (SimSet* templates = Sim::behaviorSet())
      templates->addObject(this);
   return true;
}

void BehaviorTemplate::onUnregister()
{
   // The set may not exist, here as in onAdd, and the template leaves it before the parent's own
   // unregistering runs.
   if (SimSet* templates = Sim::behaviorSet())
      templates->removeMember(this);
   Parent::onUnregister();
}

char* BehaviorTemplate::readDescription(const char* text)
{
   if (!text)
      return nullptr;
   // Text that names no regular file is taken as the description itself, so a plain sentence comes
   // back as a copy.
   if (!Platform::isRegularFile(text))
      return copyText(text);
   // The resource manager knows the game's files; one beside them that it
   // has not indexed yet is read directly.
   char* content = nullptr;
   if (Stream* stream = ResManager::openReadStream(text))
   {
      content = readWhole(*stream);
      ResManager::disposeStream(stream);
   }
   else
   {
      FileStream file;
      if (!file.openFile(text, File::Read))
         return nullptr;
      content = readWhole(file);
   }
   // An empty file yields the path as the description: if notes.txt holds nothing, the result is
   // the text notes.txt. A null from a failed read is passed on unchanged.
   if (content && !content[0])
   {
      delete[] content;
      return copyText(text);
   }
   return content;
}

void BehaviorTemplate::defineBehaviorField(const char* name, const char* description, const char* type,
                                           const char* defaultValue, const char* userData)
{
   // Interning makes the pointer comparison below enough to find a duplicate, and since letter
   // case is ignored, Speed and speed are one field. The first declaration wins; a later one
   // returns before its description is read, so nothing has been allocated for it.
   const StringEntry fieldName = internOrEmpty(name, false);
   for (const BehaviorField& field : mFields)
   {
      if (field.name == fieldName)
         return;
   }
   // The entry is filled in place at the end of the list, so the description has a single owner
   // and declaration order is index order.
   BehaviorField& field = mFields.insertAt(mFields.count());
   field.name = fieldName;
   field.description = readDescription(description);
   field.type = internOrEmpty(type, false);
   // Values keep their spelling: a default compared with an instance's value
   // or handed to scripts must be the text that was given.
   field.userData = internOrEmpty(userData, true);
   field.defaultValue = internOrEmpty(defaultValue, true);
}

BehaviorInstance* BehaviorTemplate::instantiate()
{
   BehaviorInstance* instance = new BehaviorInstance(this);
   // Defaults are assigned before registration, so they are already in place when the instance's
   // onAdd runs.
   for (const BehaviorField& field : mFields)
      instance->assignFieldValue(field.name, nullptr, field.defaultValue);
   if (!instance->addToSimulation())
   {
      // An instance that failed to register is still owned here and has to be freed.
      delete instance;
      return nullptr;
   }
   return instance;
}
