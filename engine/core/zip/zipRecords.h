// The three records of the zip format: the local file header before each
// entry's data, the central directory record of each entry and the end record
// that locates the central directory. Every record is read field by field,
// little-endian, and checked against the bytes there, and written the same way.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

class Stream;

namespace Zip
{
// Reads little-endian fields from a byte range, failing (and staying failed)
// once a field would run past its end.
class FieldReader
{
public:
   FieldReader(const U8* bytes, U32 size) : mBytes(bytes), mSize(size), mPosition(0), mFailed(false) {}

   U16 u16();
   U32 u32();
   // The next `length` bytes as text (cut at a NUL byte, as C text would be).
   std::string text(U32 length);
   void skip(U32 length);

   U32 position() const { return mPosition; }
   bool failed() const { return mFailed; }

private:
   bool take(U32 length);

   const U8* mBytes;
   U32 mSize;
   U32 mPosition;
   bool mFailed;
};

// Appends little-endian fields to a byte buffer.
class FieldWriter
{
public:
   explicit FieldWriter(std::vector<U8>& bytes) : mBytes(bytes) {}

   void u16(U16 value);
   void u32(U32 value);
   void text(const std::string& value);

private:
   std::vector<U8>& mBytes;
};

struct FileHeader
{
   enum
   {
      Signature = 0x04034b50,
      FixedSize = 30,
   };
   // General-purpose flag bits.
   enum
   {
      Encrypted = 1 << 0,
      DataDescriptor = 1 << 3,
   };
   enum
   {
      MethodStored = 0,
      MethodDeflate = 8,
      MethodAES = 99,
   };

   U32 headerSignature = Signature;
   U16 extractVersion = 20;
   U16 flags = 0;
   U16 compressMethod = MethodStored;
   U16 modTime = 0;
   U16 modDate = 0;
   U32 crc32 = 0;
   U32 compressedSize = 0;
   U32 uncompressedSize = 0;
   std::string filename;

   // The local header at the stream's position; afterwards the stream stands
   // at the entry's first data byte. Returns the header's total length through
   // `length`.
   bool read(Stream& stream, U32* length = nullptr);
   // The header as an entry's data follows it: name included, no extra field.
   void writeLocal(FieldWriter& writer) const;

protected:
   // The fields both headers share, from the version needed to extract to the
   // uncompressed size.
   void readSharedFields(FieldReader& reader);
   void writeSharedFields(FieldWriter& writer) const;
};

// The optional record after an entry's data that carries its CRC and sizes
// (general-purpose flag bit 3).
struct DataDescriptor
{
   enum
   {
      Signature = 0x08074b50,
   };
   static void write(FieldWriter& writer, const FileHeader& header);
};

struct CentralDir : FileHeader
{
   enum
   {
      Signature = 0x02014b50,
      FixedSize = 46,
   };
   // Flags kept in memory only.
   enum
   {
      InternalTemporaryFile = 1 << 0,
      InternalDeleted = 1 << 2,
      InternalOpenForWriting = 1 << 3,
   };

   U16 versionMadeBy = 14;
   U16 diskNumStart = 0;
   U16 internalFileAttributes = 0;
   U32 externalFileAttributes = 0;
   U32 localHeaderOffset = 0;
   std::string fileComment;
   U32 internalFlags = 0;

   // One record from the reader; false when it is short or its signature is
   // wrong.
   bool read(FieldReader& reader);
   // No extra field is written.
   void write(FieldWriter& writer) const;
};

struct EndOfCentralDir
{
   enum
   {
      Signature = 0x06054b50,
      FixedSize = 22,
      MaxCommentSize = 65535,
   };

   U32 endSignature = Signature;
   U16 diskNum = 0;
   U16 startCDDiskNum = 0;
   U16 numEntriesInThisCD = 0;
   U16 totalEntriesInCD = 0;
   U32 cdSize = 0;
   U32 cdOffset = 0;
   std::string zipComment;

   bool read(FieldReader& reader);
   void write(FieldWriter& writer) const;
};
} // namespace Zip
