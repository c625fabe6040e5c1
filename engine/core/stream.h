// Stream: the byte-stream abstraction every reader and writer of the engine is
// built on. Holds the status and the shared operations (typed little-endian
// values, length-prefixed strings, text lines, colours, copying).
#pragma once

#include "core/stringTable.h"
#include "platform/ioStatus.h"
#include "platform/types.h"

#include <cstring>

struct ColorI;
struct ColorF;

class Stream : public IOStatus
{
public:
   enum Capability
   {
      StreamWrite = 1 << 0,
      StreamRead = 1 << 1,
      StreamPosition = 1 << 2,
   };

   Stream() : mStatus(Closed), mLastReadCount(0) {}
   virtual ~Stream() {}

   Stream(const Stream&) = delete;
   Stream& operator=(const Stream&) = delete;

   // Every read zero-fills the bytes it did not deliver, records how many it did
   // (getLastReadCount), and sets EOS when it delivered fewer than asked.
   virtual bool readRaw(U32 size, void* destination) = 0;
   virtual bool writeRaw(U32 size, const void* source) = 0;
   virtual bool supports(U32 capability) = 0;
   virtual U32 tell() = 0;
   virtual bool seek(U32 position) = 0;
   virtual U32 totalSize() = 0;

   // One length byte, then that many bytes; `buffer` holds at least 256 bytes.
   // A length byte that doesn't come gives "".
   virtual void readString8(char* buffer);
   // The length is cut to `maxLength` and to 255; null writes the single byte 0.
   virtual bool writeString8(const char* text, U32 maxLength = 255);

   // readString8, then interned with the given letter-case rule.
   StringEntry readTableString(bool caseSensitive = false);

   Status getStatus() const { return mStatus; }
   void setStatus(Status status) { mStatus = status; }
   static const char* getStatusName(Status status);

   U32 getLastReadCount() const { return mLastReadCount; }
   // A read that succeeds only when every byte asked for came.
   bool readExactly(U32 size, void* destination) { return readRaw(size, destination) && mLastReadCount == size; }

   // Typed values travel as the raw little-endian bytes of their width. A read
   // fails unless every byte of the value came.
   bool read(U8* value) { return readValue(value); }
   bool read(S8* value) { return readValue(value); }
   bool read(U16* value) { return readValue(value); }
   bool read(S16* value) { return readValue(value); }
   bool read(U32* value) { return readValue(value); }
   bool read(S32* value) { return readValue(value); }
   bool read(F32* value) { return readValue(value); }
   bool read(F64* value) { return readValue(value); }
   bool read(bool* value);

   bool write(U8 value) { return writeRaw(sizeof(value), &value); }
   bool write(S8 value) { return writeRaw(sizeof(value), &value); }
   bool write(U16 value) { return writeRaw(sizeof(value), &value); }
   bool write(S16 value) { return writeRaw(sizeof(value), &value); }
   bool write(U32 value) { return writeRaw(sizeof(value), &value); }
   bool write(S32 value) { return writeRaw(sizeof(value), &value); }
   bool write(F32 value) { return writeRaw(sizeof(value), &value); }
   bool write(F64 value) { return writeRaw(sizeof(value), &value); }
   bool write(bool value) { return write(U8(value ? 1 : 0)); }

   // A 32-bit length, then the bytes; `buffer` holds maxLength + 1 bytes. A
   // length above maxLength sets IOError, leaves the stream after the length
   // word and the buffer "".
   bool readString32(U32 maxLength, char* buffer);
   bool writeString32(U32 maxLength, const char* text);

   // One text line; carriage returns are dropped, the line feed is consumed and
   // not stored. At most bufferSize - 1 bytes are stored; the rest of a longer
   // line stays for the next call.
   void getLine(char* buffer, U32 bufferSize);
   bool putLine(const char* text);
   // Three blanks for each level, as script text is indented.
   bool writeIndent(U32 level);

   // Colours as four bytes red, green, blue, alpha; each succeeds only when all
   // four bytes do. Float channels are clamped to 0..1 before they become bytes.
   bool writeColorI(const ColorI& color);
   bool readColorI(ColorI* color);
   bool writeColorF(const ColorF& color);
   bool readColorF(ColorF* color);

   // Copies the source from its position to its end into this stream.
   bool copyRemainderFrom(Stream* source);

protected:
   // For readRaw implementations: zero-fills the undelivered tail, records the
   // count delivered and sets EOS when the read came up short.
   void finishRead(U32 delivered, U32 wanted, void* destination);
   void setLastReadCount(U32 count) { mLastReadCount = count; }

   Status mStatus;

private:
   template <typename T>
   bool readValue(T* value)
   {
      static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "values are stored in host order");
      U8 bytes[sizeof(T)];
      const bool delivered = readRaw(sizeof(T), bytes) && mLastReadCount == sizeof(T);
      std::memcpy(value, bytes, sizeof(T));
      return delivered;
   }

   U32 mLastReadCount;
};
