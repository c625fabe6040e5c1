// The chunks of chunk files: SimChunk, a group with a four-character type
// code, a version, data of its own and child chunks; TextChunk, which holds
// one text; and UnknownChunk, which keeps the data of chunks no class reads.
// Each chunk class writes under the code and version it is declared with
// (DECLARE_CHUNK_CODE), which ChunkFile reads without making any object.
#pragma once

#include "console/objects/simSet.h"

#include <string>
#include <vector>

class Stream;

// A code from its text, the first character in the low byte; characters past
// the end of a shorter text count as 0.
U32 makeFourCC(const char* text);
// The code's characters up to the first 0 byte.
std::string fourCCText(U32 code);

class SimChunk : public SimGroup
{
   DECLARE_SCRIPT_CLASS(SimChunk, SimGroup);

public:
   // The code and version of the object's class: the highest version it reads
   // and the one it writes.
   virtual U32 getFourCC() const;
   virtual U32 getChunkVersion() const;
   // Reads the chunk's own data (dataSize bytes) from the stream; false when
   // the data is damaged.
   virtual bool readChunk(Stream& stream, U32 dataSize, U32 version, U32 checksum, U32 code);
   virtual bool writeChunk(Stream& stream);
   // The code's characters, interned with letter case kept.
   StringEntry getFourCCString() const;

   // A new, unregistered chunk of the class mapped to the code; an unknown
   // code gives an UnknownChunk, with a warning.
   static SimChunk* createChunkFromFourCC(U32 code);
};

class TextChunk : public SimChunk
{
   DECLARE_SCRIPT_CLASS(TextChunk, SimChunk);

public:
   TextChunk();
   static void declareFields();

   bool readChunk(Stream& stream, U32 dataSize, U32 version, U32 checksum, U32 code) override;
   bool writeChunk(Stream& stream) override;

   StringEntry getText() const { return mTextData; }
   void setText(StringEntry text) { mTextData = text; }

private:
   StringEntry mTextData;
};

class UnknownChunk : public SimChunk
{
   DECLARE_SCRIPT_CLASS(UnknownChunk, SimChunk);

public:
   UnknownChunk();

   // The code and version it was read with, so that saving it again writes
   // the chunk back as it came.
   U32 getFourCC() const override { return mCode; }
   U32 getChunkVersion() const override { return mVersion; }
   bool readChunk(Stream& stream, U32 dataSize, U32 version, U32 checksum, U32 code) override;
   bool writeChunk(Stream& stream) override;

   const std::vector<U8>& data() const { return mData; }

private:
   std::vector<U8> mData;
   U32 mCode;
   U32 mVersion;
};

// The code and version of a chunk class, declared beside its class record;
// a class without one writes under its nearest ancestor's.
class ChunkClassCode
{
public:
   ChunkClassCode(AbstractClassRep* record, const char* code, U32 version);

   // False when neither the class nor an ancestor declared one.
   static bool find(const AbstractClassRep* record, U32& code, U32& version);

private:
   AbstractClassRep* mRecord;
   U32 mCode;
   U32 mVersion;
   ChunkClassCode* mNext;
};

#define DECLARE_CHUNK_CODE(Class, code, version)                                                              \
   static ChunkClassCode chunkClassCode_##Class(Class::ownClassRep(), code, version)
