// The shape constructor's fields, its preload that adds the sequence files to
// the base shape, and its network form.
#include "qs/qsShapeConstructor.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "qs/qsShape.h"

#include <cstdio>
#include <cstring>

// Adds sequences from separate files to a shared base shape, and sends the list of those files to
// clients. Preload loads the shape, splits each used field into a path and an optional name, and
// imports the file into the shape itself. A flag on the shape records that this is done, so the
// work is not repeated. Preload and the network form take their field count from the same helper,
// which keeps both sides on the same list.
DEFINE_SCRIPT_CLASS_IN_GROUPS(QSShapeConstructor, 1, AbstractClassRep::DataBlockClass);

namespace
{
// Seven bits hold 0 to 127, exactly the range up to MaxSequences; a larger maximum needs more bits
// here, in both directions of the stream.
const U32 sequenceCountBits = 7;

bool isSeparator(char c)
{
   return c == ' ' || c == '\t';
}

// Sequences come from the game's indexed files only (the game folder, the
// per-user folder, mounted archives), whoever named the path.
class ResourceStream
{
public:
   explicit ResourceStream(const std::string& path) : mStream(ResManager::openReadStream(path.c_str())) {}
   ~ResourceStream()
   {
      if (mStream)
         ResManager::disposeStream(mStream);
   }
   // A copy would dispose of the same stream a second time.
   ResourceStream(const ResourceStream&) = delete;
   ResourceStream& operator=(const ResourceStream&) = delete;

   Stream* get() const { return mStream; }

private:
   Stream* mStream;
};
} // namespace

void QSShapeConstructor::declareFields()
{
   Parent::declareFields();
   openFieldGroup("Media");
   registerField("baseShape", TypeFilename, fieldOffset(&QSShapeConstructor::mBaseShape));
   closeFieldGroup("Media");
   openFieldGroup("Sequences");
   for (U32 i = 0; i < MaxSequences; ++i)
   {
      char name[16];
      std::snprintf(name, sizeof(name), "sequence%u", i);
      // Each array element is registered as a field of its own, at the array's offset plus i
      // pointers.
      registerField(name, TypeFilename, U32(fieldOffset(&QSShapeConstructor::mSequences) + i * sizeof(StringEntry)));
   }
   closeFieldGroup("Sequences");
}

QSShape* QSShapeConstructor::getShape() const
{
   return mShape.as<QSShape>();
}

std::string QSShapeConstructor::sequencePath(const char* field)
{
   const char* end = field;
   while (*end && !isSeparator(*end))
      ++end;
   return std::string(field, size_t(end - field));
}

std::string QSShapeConstructor::sequenceName(const char* field)
{
   const char* blank = std::strchr(field, ' ');
   const char* tab = std::strchr(field, '\t');
   // With "walk.seq", a blank, a tab and "stride", the blank is at 8 and the tab at 9, so the name
   // starts after the tab.
   const char* separator = blank && tab ? (blank > tab ? blank : tab) : blank ? blank : tab;
   if (!separator)
      return std::string();
   const char* name = separator + 1;
   while (isSeparator(*name))
      ++name;
   return name;
}

U32 QSShapeConstructor::usedSequenceCount() const
{
   U32 count = 0;
   // A gap ends the list: with sequence0, sequence1 and sequence3 set, the count is 2 and
   // sequence3 is ignored.
   while (count < MaxSequences && mSequences[count] && *mSequences[count])
      ++count;
   return count;
}

bool QSShapeConstructor::preload(bool isServer, char* errorText)
{
   if (!Parent::preload(isServer, errorText))
      return false;
   mShape = ResManager::loadResource(mBaseShape ? mBaseShape : "", false);
   QSShape* shape = getShape();
   if (!shape)
      return false;
   // The sequences live in the shape, not in this datablock, so importing again would add them
   // twice.
   if (shape->mSequencesConstructed)
      return true;

   const char* base = mBaseShape;
   bool failed = false;
   const U32 count = usedSequenceCount();
   for (U32 i = 0; i < count; ++i)
   {
      const char* field = mSequences[i];
      ResourceStream stream(sequencePath(field));
      if (!stream.get())
      {
         std::snprintf(errorText, ErrorTextSize, "Missing sequence %s for %s", field, base);
         failed = true;
         // A missing file does not stop the loop, so the remaining files are still imported, and
         // errorText names the last one missing.
         continue;
      }
      const U32 sequencesBefore = shape->mSequences.count();
      if (!shape->importSequences(*stream.get()) || stream.get()->getStatus() == Stream::IOError)
      {
         std::snprintf(errorText, ErrorTextSize, "Load sequence %s failed for %s", field, base);
         return false;
      }
      // A file that added no sequence renames none of the shape's own.
      const std::string name = sequenceName(field);
      // Only the last sequence takes the name: if a file raises the count from 4 to 7, the one at
      // index 6 is renamed.
      if (!name.empty() && shape->mSequences.count() > sequencesBefore)
         shape->mSequences.last().nameIndex = shape->findOrAddName(name.c_str());
   }
   if (!failed)
      shape->mSequencesConstructed = true;
   return !failed;
}

void QSShapeConstructor::packToBitStream(BitStream* stream)
{
   Parent::packToBitStream(stream);
   stream->writeString8(mBaseShape ? mBaseShape : "");
   // Only the fields preload reads: a client imports what the server did.
   const U32 count = usedSequenceCount();
   stream->writeUnsigned(count, sequenceCountBits);
   for (U32 i = 0; i < count; ++i)
      stream->writeString8(mSequences[i]);
}

void QSShapeConstructor::unpackFromBitStream(BitStream* stream)
{
   Parent::unpackFromBitStream(stream);
   // Paths keep their spelling.
   mBaseShape = stream->readTableString(true);
   const U32 count = stream->readUnsigned(sequenceCountBits);
   // Slots past the count are set to null, so usedSequenceCount finds the same end here as on the
   // sending side.
   for (U32 i = 0; i < MaxSequences; ++i)
      mSequences[i] = i < count ? stream->readTableString(true) : nullptr;
}
