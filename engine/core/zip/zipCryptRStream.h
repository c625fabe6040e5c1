// ZipCryptRStream: the decrypting read stream of a zip entry protected with
// the traditional PKWARE encryption. It covers exactly the entry's data after
// the 12-byte encryption header (positions count from the first data byte),
// keeps its own place in the source and moves the source there before every
// read.
#pragma once

#include "core/zip/forwardReadStream.h"

#include <string>

namespace Zip
{
class ZipCryptRStream : public ForwardReadStream
{
public:
   enum
   {
      EncryptionHeaderSize = 12,
   };

   ZipCryptRStream();
   ~ZipCryptRStream() override;

   // Set before attaching; the keys start from it.
   void setPassword(const char* password) { mPassword = password ? password : ""; }

   // The encryption header stands at the source's position and the data runs
   // to the source's end.
   bool attachSource(Stream* source) override;
   // The entry's stored data (header included) is the `storedSize` bytes at
   // `headerStart`. Reads and decrypts the header; false when it can't be read.
   bool attachEntry(Stream* source, U32 headerStart, U32 storedSize);
   void detachSource() override;
   Stream* getSource() override { return mSource; }

   // The last byte of the decrypted header, which the writer set from the
   // entry's CRC (or time): a wrong password shows here.
   U8 headerCheckByte() const { return mCheckByte; }

   U32 totalSize() override { return mDataSize; }

private:
   bool readAvailable(U32 size, void* destination) override;
   void initKeys();
   void updateKeys(U8 plain);
   U8 decryptByte(U8 cipher);
   // Keys from the password, then the header read and decrypted.
   bool restart() override;

   Stream* mSource;
   U32 mHeaderStart;
   U32 mDataSize;
   U32 mKeys[3];
   U8 mCheckByte;
   std::string mPassword;
};
} // namespace Zip
