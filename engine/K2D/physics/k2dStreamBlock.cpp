// The header of a versioned 2-D stream block and its messages.
#include "K2D/physics/k2dStreamBlock.h"

#include "console/console.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "platform/platformAssert.h"

namespace
{
// Writes and checks the tag and version that open a block, and reads length-prefixed names. The
// constructor copies the version table into the block; writeHeader takes its last row and
// readHeader looks the stored version up in it, so the order of the rows matters. Deprecation
// messages depend on a preference that is read anew at each use, and they never make a call fail.
bool warnDeprecated()
{
   return Con::readBoolVariable("$pref::K2D::warnFileDeprecated", false);
}
} // namespace

bool k2dReadName(Stream& stream, char (&name)[256])
{
   U8 length = 0;
   // A U8 length is at most 255, so the terminator always fits: a full name puts it at name[255].
   if (!stream.read(&length) || length > streamBytesLeft(stream))
      return false;
   if (length && !stream.readExactly(length, name))
      return false;
   name[length] = 0;
   return true;
}

k2dStreamBlock::k2dStreamBlock(const char* className, const char* tag, std::initializer_list<k2dStreamVersion> versions)
   : mClassName(className), mTag(tagValue(tag)), mVersions(), mVersionCount(0)
{
   // writeHeader and newestVersion index mVersionCount - 1, so an empty table has no valid row for
   // them.
   AssertFatal(versions.size() > 0 && versions.size() <= MaxVersions, "k2dStreamBlock: bad version table");
   for (const k2dStreamVersion& row : versions)
      mVersions[mVersionCount++] = row;
}

bool k2dStreamBlock::alreadySaved(U32& lastSavePass, U32 savePass)
{
   if (lastSavePass == savePass)
      return true;
   lastSavePass = savePass;
   return false;
}

const k2dStreamVersion* k2dStreamBlock::findVersion(U32 version) const
{
   for (U32 i = 0; i < mVersionCount; ++i)
      if (mVersions[i].version == version)
         return &mVersions[i];
   return nullptr;
}

bool k2dStreamBlock::writeHeader(Stream& stream) const
{
   const k2dStreamVersion& newest = mVersions[mVersionCount - 1];
   if (!stream.write(mTag) || !stream.write(newest.version))
   {
      Con::printWarning("%s::saveStream() - Couldn't Save Stream Header/Version!", mClassName);
      return false;
   }
   if (newest.deprecated && warnDeprecated())
      Con::printWarning("%s::saveStream() - Saving Deprecated Version %u!", mClassName, newest.version);
   return true;
}

bool k2dStreamBlock::readHeader(Stream& stream, U32& version) const
{
   U32 tag = 0;
   if (!stream.read(&tag) || tag != mTag)
   {
      Con::printWarning("%s::loadStream() - Invalid Stream Header ID!", mClassName);
      return false;
   }
   // Zeroed first, so that a stream ending before the version reports version 0 rather than the
   // caller's old value.
   version = 0;
   const bool versionRead = stream.read(&version);
   const k2dStreamVersion* row = versionRead ? findVersion(version) : nullptr;
   if (!row)
   {
      Con::printWarning("%s::loadStream() - Could not find handler for Version %u!", mClassName, version);
      return false;
   }
   // A deprecated version still loads; only the message depends on the preference.
   if (row->deprecated && warnDeprecated())
      Con::printWarning("%s::loadStream() - Loading Deprecated Version %u! (Save as higher version!)", mClassName,
                        version);
   return true;
}

void k2dStreamBlock::reportInvalid() const
{
   Con::printWarning("%s::loadStream() - Invalid stream contents!", mClassName);
}
