// FilterStream: the base of streams that wrap another stream (windows of it,
// decompression, decryption). Reads pass through; writes are refused.
#pragma once

#include "core/stream.h"

class FilterStream : public Stream
{
public:
   virtual bool attachSource(Stream* source) = 0;
   virtual void detachSource() = 0;
   virtual Stream* getSource() = 0;

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override;
   U32 tell() override;
   bool seek(U32 position) override;
   U32 totalSize() override;
};
