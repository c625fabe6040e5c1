// Storing objects in streams and restoring them. Every read is checked
// against the data that is really there, so a record from outside that is
// cut short, counts past its end or nests too deep makes nothing: what was
// restored of it is deleted again before it fails.
#include "console/objects/simObjectStream.h"

#include "console/console.h"
#include "console/objects/containerPath.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/streamBytesLeft.h"
#include "platform/platformString.h"

#include <string>
#include <vector>

namespace
{
// The longest name or value text a record holds.
const U32 MaxRecordText = 255;
// The fewest bytes a field (two empty texts) and an object record (two
// empty texts and a field count) take.
const U32 SmallestFieldBytes = 2;
const U32 SmallestRecordBytes = 6;

U32 gRestoreDepth = 0;
// Set where a restore fails without a message of its own; the outermost
// restore reports it once.
bool gRecordDamaged = false;

ContainerPath& setsBeingStored()
{
   static ContainerPath path;
   return path;
}

std::string objectLabel(SimObject* object)
{
   std::string label = object->getClassName();
   label += ' ';
   label += object->getName() ? object->getName() : std::to_string(object->getId());
   return label;
}

// The text, cut to the record's limit with a warning that names what was cut.
bool writeRecordText(Stream& stream, SimObject* object, const char* text, const char* what, const char* field)
{
   if (stringLength(text) > MaxRecordText)
   {
      const std::string label = objectLabel(object);
      if (field)
         Con::printWarning("SimObject::storeToStream - %s: the %s of field \"%s\" is longer than %u bytes and is cut.",
                           label.c_str(), what, field, MaxRecordText);
      else
         Con::printWarning("SimObject::storeToStream - %s: the %s is longer than %u bytes and is cut.", label.c_str(),
                           what, MaxRecordText);
   }
   return stream.writeString8(text, MaxRecordText);
}

bool writeField(Stream& stream, SimObject* object, StringEntry name, const char* value)
{
   return writeRecordText(stream, object, name, "name", name) && writeRecordText(stream, object, value, "value", name);
}

// A count written first as 0 and set once the things it counts are written.
class PatchedCount
{
public:
   explicit PatchedCount(Stream& stream) : mStream(stream), mPosition(stream.tell())
   {
      mWritten = stream.write(U32(0));
   }
   U32 count = 0;

   bool finish()
   {
      const U32 end = mStream.tell();
      return mWritten && mStream.seek(mPosition) && mStream.write(count) && mStream.seek(end);
   }

private:
   Stream& mStream;
   U32 mPosition;
   bool mWritten;
};

// A length-prefixed text; false when the record ends before all of it.
bool readRecordText(Stream& stream, char (&buffer)[MaxRecordText + 1])
{
   U8 length = 0;
   buffer[0] = 0;
   if (!stream.read(&length))
      return false;
   if (length && (!stream.readRaw(length, buffer) || stream.getLastReadCount() != length))
      return false;
   buffer[length] = 0;
   return true;
}

// A count of things of at least bytesEach bytes, which the rest of the data
// must be able to hold.
bool readCount(Stream& stream, U32& count, U32 bytesEach)
{
   return stream.read(&count) && count <= streamBytesLeft(stream) / bytesEach;
}

bool failDamaged()
{
   gRecordDamaged = true;
   return false;
}

// Deletes every member; for a set whose restore failed, whose members were
// made by that restore alone.
void deleteMembers(SimSet* set)
{
   std::vector<SafeObjectPtr> members;
   for (U32 i = 0; i < set->count(); ++i)
      members.emplace_back(set->at(i));
   for (SafeObjectPtr& member : members)
   {
      if (!member)
         continue;
      if (member->isRegistered())
         member->deleteSelf();
      else
         delete member.get();
   }
}

// Takes the failed object out of the simulation with everything restored for it.
void destroyRestored(SimObject* object)
{
   if (SimSet* set = dynamic_cast<SimSet*>(object))
      deleteMembers(set);
   delete object;
}
} // namespace

// ---------------------------------------------------------------------------
// Field filters

void SimObject::addFieldFilter(const char* fieldName)
{
   const StringEntry name = StringTable::intern(fieldName, false);
   if (mFieldFilters.findIndex(name) < 0)
      mFieldFilters.pushBack(name);
}

void SimObject::removeFieldFilter(const char* fieldName)
{
   const S32 index = mFieldFilters.findIndex(StringTable::intern(fieldName, false));
   if (index >= 0)
      mFieldFilters.eraseAt(U32(index));
}

bool SimObject::isFieldFiltered(StringEntry fieldName) const
{
   return mFieldFilters.findIndex(fieldName) >= 0;
}

void SimObject::clearFieldFilters()
{
   mFieldFilters.clear();
}

// ---------------------------------------------------------------------------
// Objects and sets

bool SimObject::storeToStream(Stream& stream)
{
   // "buildFilterList" is script, which may delete this very object.
   SafeObjectPtr self(this);
   clearFieldFilters();
   buildFilterList();
   if (!self)
      return false;

   if (!writeRecordText(stream, this, getName() ? getName() : "", "name", nullptr))
      return false;
   PatchedCount fields(stream);
   AbstractClassRep* record = classRecord();
   if (record)
   {
      for (const AbstractClassRep::FieldRecord& field : record->fields())
      {
         if (!field.isValueField() || isFieldFiltered(field.name))
            continue;
         const std::string value = lookupFieldValue(field.name, nullptr);
         if (!writeField(stream, this, field.name, value.c_str()))
            return false;
         ++fields.count;
      }
   }
   if (mCanSaveDynamicFields && mDynamicFields)
   {
      for (DynamicFieldTable::Iterator it(*mDynamicFields); it.entry(); it.advance())
      {
         if (isFieldFiltered(it.entry()->name))
            continue;
         if (!writeField(stream, this, it.entry()->name, it.entry()->text()))
            return false;
         ++fields.count;
      }
   }
   return fields.finish();
}

bool SimObject::loadFromStream(Stream& stream)
{
   char name[MaxRecordText + 1];
   if (!readRecordText(stream, name))
      return failDamaged();
   if (name[0])
      assignName(name);
   U32 count;
   if (!readCount(stream, count, SmallestFieldBytes))
      return failDamaged();
   char fieldName[MaxRecordText + 1];
   char value[MaxRecordText + 1];
   for (U32 i = 0; i < count; ++i)
   {
      if (!readRecordText(stream, fieldName) || !readRecordText(stream, value))
         return failDamaged();
      assignFieldValue(StringTable::intern(fieldName, false), nullptr, value);
   }
   return true;
}

bool SimSet::storeToStream(Stream& stream)
{
   SafeObjectPtr self(this);
   if (!SimObject::storeToStream(stream))
      return false;
   ContainerPath::Step step(setsBeingStored(), this);

   // Members run "buildFilterList" as they are stored and may change or
   // delete members: each member of the snapshot is stored only while it is
   // still one. Unless the list changed, it is still where it was.
   std::vector<SafeObjectPtr> snapshot(mObjects.begin(), mObjects.end());
   PatchedCount members(stream);
   for (U32 i = 0; i < snapshot.size(); ++i)
   {
      if (!self)
         return false;
      SimObject* member = snapshot[i].get();
      if (!member)
         continue;
      const bool stillMember = (i < mObjects.count() && mObjects[i] == member) || indexOfMember(member) >= 0;
      if (!stillMember || setsBeingStored().contains(member))
         continue;
      if (!Sim::writeObjectWithClass(member, stream))
         return false;
      ++members.count;
   }
   return self && members.finish();
}

bool SimSet::loadFromStream(Stream& stream)
{
   if (!SimObject::loadFromStream(stream))
      return false;
   U32 count;
   if (!readCount(stream, count, SmallestRecordBytes))
   {
      deleteMembers(this);
      return failDamaged();
   }
   for (U32 i = 0; i < count; ++i)
   {
      SimObject* member = Sim::restoreObjectStream(stream);
      if (!member)
      {
         deleteMembers(this);
         return false;
      }
      addObject(member);
   }
   return true;
}

// ---------------------------------------------------------------------------
// Records

namespace Sim
{
bool writeObjectWithClass(SimObject* object, Stream& stream)
{
   return writeRecordText(stream, object, object->getClassName(), "class name", nullptr) &&
          object->storeToStream(stream);
}

SimObject* restoreObjectStream(Stream& stream)
{
   const bool outermost = gRestoreDepth == 0;
   if (outermost)
      gRecordDamaged = false;
   if (gRestoreDepth >= MaxRecordNesting)
   {
      Con::printError("Sim::restoreObjectStream - Objects nest deeper than %u levels.", MaxRecordNesting);
      return nullptr;
   }
   struct DepthStep
   {
      DepthStep() { ++gRestoreDepth; }
      ~DepthStep() { --gRestoreDepth; }
   } depth;

   SimObject* object = nullptr;
   char className[MaxRecordText + 1];
   if (!readRecordText(stream, className))
      failDamaged();
   else if (ConsoleObject* made = ConsoleObject::createByClassName(className))
   {
      object = dynamic_cast<SimObject*>(made);
      if (!object)
      {
         Con::printError("Sim::restoreObjectStream - Object of class \"%s\" is not a SimObject", className);
         delete made;
      }
   }
   else
      Con::printError("Sim::restoreObjectStream - Could not create object of class \"%s\"", className);

   // An object that is not registered after all is no object to hand out.
   if (object && (!object->loadFromStream(stream) || !object->addToSimulation()))
   {
      destroyRestored(object);
      object = nullptr;
   }
   if (!object && outermost && gRecordDamaged)
      Con::printError("Sim::restoreObjectStream - The object record is damaged or cut short.");
   return object;
}

bool saveObjectToFile(SimObject* object, const char* path)
{
   FileStream stream;
   if (!ResManager::openForWriting(stream, path))
      return false;
   const bool written = writeObjectWithClass(object, stream) && stream.flush();
   stream.closeFile();
   return written;
}

SimObject* loadObjectFromFile(const char* path)
{
   Stream* stream = ResManager::openReadStream(path);
   if (!stream)
      return nullptr;
   SimObject* object = restoreObjectStream(*stream);
   ResManager::disposeStream(stream);
   return object;
}
} // namespace Sim
