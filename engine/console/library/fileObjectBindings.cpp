// The script methods of "FileObject": opening files for reading, writing and appending,
// reading and writing lines, writing objects as script text.
#include "console/library/fileObject.h"

#include "console/console.h"
#include "console/scriptBinding.h"

// Forwards each script call to the FileObject it was made on, after turning the arguments into
// native values. The argument limits count the function name and the object as well, so 3 means
// one real argument, which args numbers from zero. Scripts open a file first, then read or write
// lines, then close it.
SCRIPT_METHOD(FileObject, openForRead, bool, 3, 3,
              "( filename ) Use the openForRead method to open a previously created file for reading.")
{
   // Whatever the object had open before is closed even when this returns false.
   return object->openForRead(args.text(0));
}

SCRIPT_METHOD(FileObject, openForWrite, bool, 3, 3,
              "( filename ) Use the openForWrite method to previously created or a new file for writing. In either "
              "case, the file will be overwritten.")
{
   return object->openForWrite(args.text(0));
}

SCRIPT_METHOD(FileObject, openForAppend, bool, 3, 3,
              "( filename ) Use the openForAppend method to open a previously created file for appending. If the file "
              "specified by filename does not exist, the file is created first.")
{
   return object->openForAppend(args.text(0));
}

SCRIPT_METHOD(FileObject, isEOF, bool, 2, 2,
              "() Use the isEOF method to check to see if the end of the current file (opened for read) has been "
              "reached.")
{
   // Also true when nothing is open for reading, so a loop that reads until isEOF ends at once
   // after a failed open.
   return object->isEOF();
}

SCRIPT_METHOD(FileObject, readLine, const char*, 2, 2,
              "() Use the readLine method to read a single line from a file previously opened for reading.")
{
   // The text belongs to the object's reader and is valid until the file is closed, so it is
   // returned without a copy.
   return object->readLine();
}

SCRIPT_METHOD(FileObject, peekLine, const char*, 2, 2, "Read a line from the file without moving the stream position.")
{
   // peekLine returns a temporary string that is gone when this statement ends, so its text has to
   // be copied into result storage first.
   return Con::copyResultText(object->peekLine().c_str());
}

SCRIPT_METHOD(FileObject, writeLine, void, 3, 3,
              "( text ) Use the writeLine method to write a value ( text ) into a file that was previously opened for "
              "appending or over-writing.")
{
   object->writeLine(args.text(0));
}

SCRIPT_METHOD(FileObject, close, void, 2, 2,
              "() Use the close method to close the current file handle. If the file was opened for writing, this "
              "flushes the contents of the last write to disk.")
{
   object->close();
}

SCRIPT_METHOD(FileObject, writeObject, void, 3, 4, "FileObject.writeObject(SimObject, object prepend)")
{
   SimObject* target = args.findObject<SimObject>(0);
   if (!target)
   {
      Con::printNormal("FileObject::writeObject - Invalid Object!");
      return;
   }
   // A prefix left out arrives as null, which writeObject turns into a line break; an empty string
   // given by the script adds nothing.
   object->writeObject(target, args.text(1, nullptr));
}
