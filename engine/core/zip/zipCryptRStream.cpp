// Traditional PKWARE decryption of zip entries.
#include "core/zip/zipCryptRStream.h"

#include "core/crc.h"

#include <algorithm>

namespace Zip
{
namespace
{
// Decrypts entry data with three running keys that change after every byte. attachEntry calls
// restart, which seeds the keys from the password and decrypts the header; readAvailable then
// carries on with the same keys. Each key state depends on all the plain bytes before it, so data
// must be decrypted once and in order, and going back means another restart. The password has to
// be set before attaching.
U32 crcOfByte(U32 crc, U8 byte)
{
   return updateCrc32(&byte, 1, crc);
}
} // namespace

ZipCryptRStream::ZipCryptRStream() : mSource(nullptr), mHeaderStart(0), mDataSize(0), mCheckByte(0)
{
   initKeys();
}

ZipCryptRStream::~ZipCryptRStream()
{
   detachSource();
}

void ZipCryptRStream::initKeys()
{
   mKeys[0] = 0x12345678;
   mKeys[1] = 0x23456789;
   mKeys[2] = 0x34567890;
   for (char c : mPassword)
      updateKeys(U8(c));
}

// The order matters: the new first key feeds the second, and the top byte of the new second key
// feeds the third.
void ZipCryptRStream::updateKeys(U8 plain)
{
   mKeys[0] = crcOfByte(mKeys[0], plain);
   mKeys[1] = (mKeys[1] + (mKeys[0] & 0xFF)) * 134775813 + 1;
   mKeys[2] = crcOfByte(mKeys[2], U8(mKeys[1] >> 24));
}

U8 ZipCryptRStream::decryptByte(U8 cipher)
{
   // The mask keeps both factors within 16 bits, so the largest product, 65535 * 65534, still fits
   // in 32 bits.
   const U32 temp = (mKeys[2] | 2) & 0xFFFF;
   const U8 plain = U8(cipher ^ U8((temp * (temp ^ 1)) >> 8));
   // The keys advance by the plain byte, not the cipher byte, so this can only follow the
   // decryption.
   updateKeys(plain);
   return plain;
}

bool ZipCryptRStream::attachSource(Stream* source)
{
   if (!source)
      return false;
   const U32 start = source->tell();
   // A position past the end gives size 0 instead of wrapping, and attachEntry then refuses it as
   // shorter than the header.
   return attachEntry(source, start, std::max(start, source->totalSize()) - start);
}

bool ZipCryptRStream::attachEntry(Stream* source, U32 headerStart, U32 storedSize)
{
   detachSource();
   if (!source || storedSize < EncryptionHeaderSize)
      return false;
   mSource = source;
   mHeaderStart = headerStart;
   // The header is not counted as data: 112 stored bytes give a total size of 100.
   mDataSize = storedSize - EncryptionHeaderSize;
   if (!restart())
   {
      detachSource();
      return false;
   }
   return true;
}

void ZipCryptRStream::detachSource()
{
   mSource = nullptr;
   mStatus = Closed;
}

bool ZipCryptRStream::restart()
{
   initKeys();
   U8 header[EncryptionHeaderSize];
   if (!mSource->seek(mHeaderStart) || !mSource->readRaw(EncryptionHeaderSize, header) ||
       mSource->getLastReadCount() != EncryptionHeaderSize)
   {
      mStatus = IOError;
      return false;
   }
   // Decrypting the header also moves the keys to the state that the first data byte needs.
   for (U8& byte : header)
      byte = decryptByte(byte);
   mCheckByte = header[EncryptionHeaderSize - 1];
   mPosition = 0;
   mStatus = Ok;
   return true;
}

bool ZipCryptRStream::readAvailable(U32 size, void* destination)
{
   const U32 wanted = std::min(size, mDataSize - mPosition);
   U32 got = 0;
   if (wanted)
   {
      if (!mSource->seek(mHeaderStart + EncryptionHeaderSize + mPosition))
      {
         mStatus = IOError;
         finishRead(0, size, destination);
         return false;
      }
      mSource->readRaw(wanted, destination);
      got = mSource->getLastReadCount();
      U8* bytes = static_cast<U8*>(destination);
      // Only the bytes that really arrived are decrypted, which keeps the keys in step with
      // mPosition after a short read.
      for (U32 i = 0; i < got; ++i)
         bytes[i] = decryptByte(bytes[i]);
      mPosition += got;
   }
   finishRead(got, size, destination);
   return true;
}


} // namespace Zip
