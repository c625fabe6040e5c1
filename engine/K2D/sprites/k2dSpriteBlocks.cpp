// The shared header and field reads of the sprite stream blocks.
#include "K2D/sprites/k2dSpriteBlocks.h"

#include "console/console.h"
#include "core/streamBytesLeft.h"

// Reads and writes the small parts that sprite stream blocks are built from, checking each read
// before its value is used. Failure comes back as false, with a printed warning from the header
// functions, and a failed read does not rewind the stream.
bool k2dReadBlockHeader(Stream& stream, U32 tag, U32 oldest, U32 newest, const char* className, U32& version)
{
   U32 readTag = 0;
   version = 0;
   const bool read = stream.read(&readTag) && stream.read(&version);
   if (!read || readTag != tag)
   {
      Con::printWarning("%s::loadStream() - Invalid Stream Header ID!", className);
      return false;
   }
   if (version < oldest || version > newest)
   {
      Con::printWarning("%s::loadStream() - Could not find handler for Version %d!", className, S32(version));
      return false;
   }
   return true;
}

bool k2dWriteBlockHeader(Stream& stream, U32 tag, U32 version, const char* className)
{
   if (stream.write(tag) && stream.write(version))
      return true;
   Con::printWarning("%s::saveStream() - Couldn't Save Stream Header/Version!", className);
   return false;
}

bool k2dRefuseBlock(const char* className)
{
   Con::printWarning("%s::loadStream() - Invalid stream contents!", className);
   return false;
}

bool k2dReadBlockFlag(Stream& stream, bool& flag)
{
   U8 byte = 0;
   if (!stream.read(&byte))
      return false;
   flag = byte != 0;
   return true;
}

bool k2dReadBlockName(Stream& stream, char (&name)[256])
{
   U8 length = 0;
   if (!stream.read(&length) || length > streamBytesLeft(stream))
      return false;
   if (length && !stream.readExactly(length, name))
      return false;
   // A U8 length is at most 255, so the terminator lands inside the 256-byte buffer even for the
   // longest name; a length of 0 gives an empty string.
   name[length] = 0;
   return true;
}
