// StreamObject: a script handle on an engine stream it doesn't own (zip
// archives hand them out for their entries), with status, position, lines
// and length-prefixed strings; and FileStreamObject, a StreamObject that owns
// a file stream and opens files by name and mode. Scripts can't make a plain
// StreamObject.
#pragma once

#include "console/objects/simObject.h"
#include "core/fileStream.h"

class StreamObject : public SimObject
{
   DECLARE_SCRIPT_CLASS(StreamObject, SimObject);

public:
   StreamObject() : mStream(nullptr) {}
   explicit StreamObject(Stream* stream) : mStream(stream) {}

   // Refuses an object without a stream.
   bool onAdd() override;

   Stream* getStream() const { return mStream; }
   void setStream(Stream* stream) { mStream = stream; }

protected:
   Stream* mStream;
};

class FileStreamObject : public StreamObject
{
   DECLARE_SCRIPT_CLASS(FileStreamObject, StreamObject);

public:
   ~FileStreamObject() override;

   // Its stream comes later, from open.
   bool onAdd() override;

   // The name reads and writes where every script name does
   // (console/scriptFileNames.h): Read opens the file it reads, the writing
   // modes the one it writes, and WriteAppend starts at the end.
   bool open(const char* fileName, File::AccessMode mode);
   void close();

private:
   FileStream mFile;
};
