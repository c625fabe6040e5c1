// ForwardReadStream: the base of the zip entry streams that can only make
// their bytes from the start on (inflating, decrypting). Seeking back starts
// over; seeking forward reads and discards.
#pragma once

#include "core/filterStream.h"

namespace Zip
{
class ForwardReadStream : public FilterStream
{
public:
   bool readRaw(U32 size, void* destination) final;
   bool supports(U32 capability) override;
   U32 tell() override { return mPosition; }
   bool seek(U32 position) override;

protected:
   ForwardReadStream() : mPosition(0) {}
   // Back at the first byte with status Ok; false when that can't be done.
   virtual bool restart() = 0;
   // A read of at least one byte while attached and Ok.
   virtual bool readAvailable(U32 size, void* destination) = 0;

   U32 mPosition;
};
} // namespace Zip
