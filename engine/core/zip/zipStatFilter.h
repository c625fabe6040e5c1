// ZipStatFilter: a pass-through filter that counts the bytes read or written
// through it and runs the zip CRC-32 over them, reporting both into a central
// directory record.
#pragma once

#include "core/filterStream.h"

namespace Zip
{
struct CentralDir;

class ZipStatFilter : public FilterStream
{
public:
   ZipStatFilter() : mSource(nullptr), mRecord(nullptr), mCounted(0) {}
   explicit ZipStatFilter(CentralDir* record) : mSource(nullptr), mRecord(record), mCounted(0) {}
   ~ZipStatFilter() override;

   // Attaching clears the record's size and starts its CRC.
   bool attachSource(Stream* source) override;
   // Detaching completes the record's CRC.
   void detachSource() override;
   Stream* getSource() override { return mSource; }

   void setRecord(CentralDir* record) { mRecord = record; }
   // More bytes passed than the record's 32-bit size can hold.
   bool countedPast32Bits() const { return mCounted > 0xFFFFFFFFull; }

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;

private:
   void count(const void* bytes, U32 size);

   Stream* mSource;
   CentralDir* mRecord;
   U64 mCounted;
};
} // namespace Zip
