// The script methods of StreamObject and FileStreamObject: status, position, lines and strings,
// copying between streams, opening and closing files.
#include "console/library/streamObject.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "core/lineReader.h"
#include "core/streamBytesLeft.h"
#include "platform/platformString.h"

namespace
{
// Lets scripts use the stream behind a StreamObject and open files through a FileStreamObject. The
// stream methods first check that there is a stream, since a closed or not yet opened object has
// none, and then answer "", 0 or false, or do nothing; the end tests answer true. Text read into
// local storage is copied to the console's result buffer before it is returned. For files, open
// turns the mode's name into an access mode and sets the stream that the other methods then work
// on.
const char* statusText(Stream::Status status)
{
   switch (status)
   {
   case Stream::Ok: return "Ok";
   case Stream::IOError: return "IOError";
   case Stream::EOS: return "EOS";
   case Stream::IllegalCall: return "IllegalCall";
   case Stream::Closed: return "Closed";
   case Stream::UnknownError: return "UnknownError";
   }
   return "Invalid";
}

// Goes by the stream's status, not its position. An object without a stream counts as ended, so a
// script loop that reads until the end stops.
bool isAtEnd(const StreamObject* object)
{
   return !object->getStream() || object->getStream()->getStatus() == Stream::EOS;
}
} // namespace

SCRIPT_METHOD(StreamObject, getStatus, const char*, 2, 2, "() Gets the current status of the StreamObject")
{
   return object->getStream() ? statusText(object->getStream()->getStatus()) : "";
}

SCRIPT_METHOD(StreamObject, isEOS, bool, 2, 2, "() Test for end of stream")
{
   return isAtEnd(object);
}

SCRIPT_METHOD(StreamObject, isEOF, bool, 2, 2, "() Test for end of file stream (identical to isEOS()")
{
   return isAtEnd(object);
}

SCRIPT_METHOD(StreamObject, getPosition, S32, 2, 2, "()")
{
   // 0 stands both for the start of the stream and for no stream.
   return object->getStream() ? S32(object->getStream()->tell()) : 0;
}

SCRIPT_METHOD(StreamObject, setPosition, bool, 3, 3, "(newPosition) Resets the current stream position")
{
   return object->getStream() && object->getStream()->seek(U32(args.getInt(0)));
}

SCRIPT_METHOD(StreamObject, getStreamSize, S32, 2, 2, "() Get the size of the stream")
{
   return object->getStream() ? S32(object->getStream()->totalSize()) : 0;
}

SCRIPT_METHOD(StreamObject, readLine, const char*, 2, 2, "() Read the stream until '\\n' or EOS")
{
   if (!object->getStream())
      return "";
   // The line is a temporary that dies with this statement, so the script gets a copy.
   return Con::copyResultText(readStreamLine(*object->getStream()).c_str());
}

SCRIPT_METHOD(StreamObject, writeLine, void, 3, 3, "(line) Writes a line of text to the stream buffer")
{
   if (object->getStream())
      object->getStream()->putLine(args.text(0));
}

SCRIPT_METHOD(StreamObject, readSTString, const char*, 2, 3,
              "([caseSensitive = false]) Read a String and insert it into a StringTable")
{
   if (!object->getStream())
      return "";
   // Returned without a copy, unlike the other reads: the text lives in the string table.
   return object->getStream()->readTableString(args.getBool(0));
}

SCRIPT_METHOD(StreamObject, readString, const char*, 2, 2, "() Reads a string from a stream buffer")
{
   if (!object->getStream())
      return "";
   // Room for 255 characters, writeString's default limit, and the closing 0.
   char buffer[256];
   object->getStream()->readString8(buffer);
   return Con::copyResultText(buffer);
}

SCRIPT_METHOD(StreamObject, readLongString, const char*, 3, 3,
              "(maxLength) Reads a string of provided length from the stream buffer.")
{
   Stream* stream = object->getStream();
   const S32 maxLength = args.getInt(0);
   U32 length = 0;
   // A maximum of 0 or less is refused before the length is read, so the stream doesn't move.
   if (!stream || maxLength <= 0 || !stream->read(&length))
      return "";
   // The length comes from the stream: it must fit the maximum and the bytes
   // that are there before anything is allocated for it.
   if (length > U32(maxLength))
   {
      stream->setStatus(Stream::IOError);
      return "";
   }
   // Counted after the length itself was read. With a maximum of 100, a length of 500 ends above
   // as IOError, and a length of 40 with 12 bytes left ends here as EOS.
   if (length > streamBytesLeft(*stream))
   {
      stream->setStatus(Stream::EOS);
      return "";
   }
   // The sum can't wrap: length is at most maxLength, which is at most 2147483647.
   char* text = Con::reserveResultText(length + 1);
   if (!stream->readRaw(length, text) || stream->getLastReadCount() != length)
      return "";
   // The raw bytes bring no terminator of their own.
   text[length] = 0;
   return text;
}

SCRIPT_METHOD(StreamObject, writeLongString, void, 4, 4,
              "(maxLength, string) Writes a string to buffer or provided length")
{
   if (object->getStream())
      object->getStream()->writeString32(U32(args.getInt(0)), args.text(1));
}

SCRIPT_METHOD(StreamObject, writeString, void, 3, 4,
              "(string, [maxLength = 255]) Write a string to the stream buffer")
{
   if (object->getStream())
      object->getStream()->writeString8(args.text(0), U32(args.getInt(1, 255)));
}

SCRIPT_METHOD(StreamObject, copyFrom, bool, 3, 3, "(StreamObject other) Copies stream contents from current position")
{
   StreamObject* other = args.findObject<StreamObject>(0);
   if (!object->getStream() || !other || !other->getStream())
      return false;
   // Copies from the other stream's current position, so a script that wants all of it must move
   // that stream to its start first.
   return object->getStream()->copyRemainderFrom(other->getStream());
}

namespace
{
struct StreamModeName
{
   const char* name;
   File::AccessMode mode;
};
// The names are compared whole and without regard to case: "ReadWrite" finds "readwrite", and
// "read" doesn't match it.
const StreamModeName fileStreamModes[] = {
   {"read", File::Read}, {"write", File::Write}, {"readwrite", File::ReadWrite}, {"writeappend", File::WriteAppend}};
} // namespace

SCRIPT_METHOD(FileStreamObject, open, bool, 4, 4,
              "(filename, mode) Open a file. Mode can be one of Read, Write, ReadWrite or WriteAppend.")
{
   for (const StreamModeName& mode : fileStreamModes)
   {
      if (compareStringNoCase(args.text(1), mode.name) == 0)
         return object->open(args.text(0), mode.mode);
   }
   // An unknown mode never reaches FileStreamObject::open, which closes first, so a file that was
   // already open stays open.
   Con::printError("FileStreamObject::open - Mode must be one of Read, Write, ReadWrite or WriteAppend.");
   return false;
}

SCRIPT_METHOD(FileStreamObject, close, void, 2, 2, "() Close the file.")
{
   object->close();
}
