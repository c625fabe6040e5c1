// Reading and writing the zip records field by field.
#include "core/zip/zipRecords.h"

#include "core/stream.h"

#include <cstring>

namespace Zip
{
// Turns zip records into little-endian bytes and back. Each FieldReader getter asks take first,
// which refuses a field longer than the bytes left and remembers the failure, so a record can read
// all its fields and test failed once at the end. FileHeader::read pulls its bytes from a stream,
// while the central and end records parse bytes already in memory. The order of calls in each read
// and write method is the record's layout in the archive, so the two must change together.
bool FieldReader::take(U32 length)
{
   // Comparing with the bytes left, rather than adding length to the position, can't overflow,
   // because the position never passes the size.
   if (mFailed || length > mSize - mPosition)
   {
      mFailed = true;
      return false;
   }
   return true;
}

// After a failure this returns 0 and the position stays put, so a 0 is only meaningful while
// failed() is false.
U16 FieldReader::u16()
{
   if (!take(2))
      return 0;
   const U8* p = mBytes + mPosition;
   mPosition += 2;
   return U16(p[0] | (p[1] << 8));
}

U32 FieldReader::u32()
{
   if (!take(4))
      return 0;
   const U8* p = mBytes + mPosition;
   mPosition += 4;
   // Each byte is widened before its shift, so a top byte of 0x80 or more doesn't land in the sign
   // bit of an int.
   return U32(p[0]) | (U32(p[1]) << 8) | (U32(p[2]) << 16) | (U32(p[3]) << 24);
}

std::string FieldReader::text(U32 length)
{
   if (!take(length))
      return std::string();
   const char* start = reinterpret_cast<const char*>(mBytes + mPosition);
   // The position moves by the full field length even when the text is cut: five bytes "ab", NUL,
   // "cd" return "ab" and advance by 5, so the next field still lines up.
   mPosition += length;
   const void* nul = std::memchr(start, 0, length);
   return std::string(start, nul ? static_cast<const char*>(nul) - start : length);
}

void FieldReader::skip(U32 length)
{
   if (take(length))
      mPosition += length;
}

void FieldWriter::u16(U16 value)
{
   mBytes.push_back(U8(value));
   mBytes.push_back(U8(value >> 8));
}

void FieldWriter::u32(U32 value)
{
   // The low half goes first, so 0x04034b50 is stored as the bytes 50 4b 03 04.
   u16(U16(value));
   u16(U16(value >> 16));
}

void FieldWriter::text(const std::string& value)
{
   mBytes.insert(mBytes.end(), value.begin(), value.end());
}

// These fields take 22 bytes. With the signature and the two lengths around them they make up the
// 30 fixed bytes of a local header.
void FileHeader::writeSharedFields(FieldWriter& writer) const
{
   writer.u16(extractVersion);
   writer.u16(flags);
   writer.u16(compressMethod);
   writer.u16(modTime);
   writer.u16(modDate);
   writer.u32(crc32);
   writer.u32(compressedSize);
   writer.u32(uncompressedSize);
}

void FileHeader::writeLocal(FieldWriter& writer) const
{
   // Signature here is FileHeader's own constant, so calling this on a CentralDir still writes a
   // local header.
   writer.u32(Signature);
   writeSharedFields(writer);
   writer.u16(U16(filename.size()));
   writer.u16(0);
   writer.text(filename);
}

void DataDescriptor::write(FieldWriter& writer, const FileHeader& header)
{
   // The CRC and sizes are copied from the header as they are now, so they must be final before
   // this call.
   writer.u32(Signature);
   writer.u32(header.crc32);
   writer.u32(header.compressedSize);
   writer.u32(header.uncompressedSize);
}

void CentralDir::write(FieldWriter& writer) const
{
   writer.u32(Signature);
   writer.u16(versionMadeBy);
   writeSharedFields(writer);
   // All three lengths come before the texts they measure, since a reader needs them to find where
   // the name, extra fields and comment end.
   writer.u16(U16(filename.size()));
   writer.u16(0);
   writer.u16(U16(fileComment.size()));
   writer.u16(diskNumStart);
   writer.u16(internalFileAttributes);
   writer.u32(externalFileAttributes);
   writer.u32(localHeaderOffset);
   writer.text(filename);
   writer.text(fileComment);
}

void EndOfCentralDir::write(FieldWriter& writer) const
{
   writer.u32(Signature);
   writer.u16(diskNum);
   writer.u16(startCDDiskNum);
   writer.u16(numEntriesInThisCD);
   writer.u16(totalEntriesInCD);
   writer.u32(cdSize);
   writer.u32(cdOffset);
   writer.u16(U16(zipComment.size()));
   writer.text(zipComment);
}

void FileHeader::readSharedFields(FieldReader& reader)
{
   extractVersion = reader.u16();
   flags = reader.u16();
   compressMethod = reader.u16();
   modTime = reader.u16();
   modDate = reader.u16();
   crc32 = reader.u32();
   compressedSize = reader.u32();
   uncompressedSize = reader.u32();
}

// On failure the stream is left wherever reading stopped, and fields already parsed keep their new
// values.
bool FileHeader::read(Stream& stream, U32* length)
{
   U8 fixed[FixedSize];
   if (!stream.readRaw(FixedSize, fixed) || stream.getLastReadCount() != FixedSize)
      return false;
   FieldReader reader(fixed, FixedSize);
   headerSignature = reader.u32();
   if (headerSignature != Signature)
      return false;
   readSharedFields(reader);
   const U16 nameLength = reader.u16();
   const U16 extraLength = reader.u16();

   // The name and the extra fields are read through, not seeked over, so a
   // header whose parts run past the end of the stream fails here.
   std::string name(nameLength, '\0');
   if (nameLength && (!stream.readRaw(nameLength, &name[0]) || stream.getLastReadCount() != nameLength))
      return false;
   // Going through c_str cuts the name at its first NUL, as FieldReader::text does for the central
   // record, so both give the same name for the same bytes.
   filename = name.c_str();
   U8 extra[256];
   for (U32 left = extraLength; left;)
   {
      // Extra fields pass through the small buffer in pieces: 600 bytes are read as 256, 256 and
      // 88.
      const U32 piece = left < sizeof(extra) ? left : U32(sizeof(extra));
      if (!stream.readRaw(piece, extra) || stream.getLastReadCount() != piece)
         return false;
      left -= piece;
   }
   // This uses the lengths from the record, not the cut name, so it matches the bytes consumed: a
   // name of 8 and no extra fields give 38.
   if (length)
      *length = FixedSize + nameLength + extraLength;
   return true;
}

bool CentralDir::read(FieldReader& reader)
{
   headerSignature = reader.u32();
   if (reader.failed() || headerSignature != Signature)
      return false;
   versionMadeBy = reader.u16();
   readSharedFields(reader);
   const U16 nameLength = reader.u16();
   const U16 extraLength = reader.u16();
   const U16 commentLength = reader.u16();
   diskNumStart = reader.u16();
   internalFileAttributes = reader.u16();
   externalFileAttributes = reader.u32();
   localHeaderOffset = reader.u32();
   filename = reader.text(nameLength);
   // No extra-field kind is known to the engine, so every one is skipped.
   reader.skip(extraLength);
   fileComment = reader.text(commentLength);
   // One test covers every field since the signature, because a failed reader stays failed.
   if (reader.failed())
      return false;
   // An entry with no bytes on either side has nothing to decompress, so it is treated as stored
   // and opens even if its method has no registered compressor.
   if (compressMethod != MethodStored && compressedSize == 0 && uncompressedSize == 0)
      compressMethod = MethodStored;
   return true;
}

bool EndOfCentralDir::read(FieldReader& reader)
{
   endSignature = reader.u32();
   if (reader.failed() || endSignature != Signature)
      return false;
   diskNum = reader.u16();
   startCDDiskNum = reader.u16();
   numEntriesInThisCD = reader.u16();
   totalEntriesInCD = reader.u16();
   cdSize = reader.u32();
   cdOffset = reader.u32();
   const U16 commentLength = reader.u16();
   zipComment = reader.text(commentLength);
   // A comment shorter than its stated length fails the whole record; bytes after the comment are
   // not looked at.
   return !reader.failed();
}
} // namespace Zip
