// Fuzz target: Ogg Vorbis sound files. The bytes are a whole file, decoded as
// a sound's first use decodes it, once from a stream that can seek and once
// from one that only reads forward (vorbisfile opens the two differently): a
// file either fails or yields whole frames of one or two channels.
#include "fuzzEngine.h"

#include "audio/decodedSound.h"
#include "audio/vorbisReader.h"
#include "core/filterStream.h"
#include "core/memStream.h"
#include "soundChecks.h"

#include <vector>

namespace
{
// A stream that tells vorbisfile it can't seek, as some sources can't.
class ForwardOnlyStream : public FilterStream
{
public:
   explicit ForwardOnlyStream(Stream* source) : mSource(source) {}
   bool attachSource(Stream* source) override
   {
      mSource = source;
      return true;
   }
   void detachSource() override { mSource = nullptr; }
   Stream* getSource() override { return mSource; }
   bool supports(U32 capability) override { return capability == StreamRead; }

private:
   Stream* mSource;
};

void decode(Stream& stream)
{
   DecodedSound sound;
   if (readVorbisSound(stream, sound))
      Fuzz::checkDecodedSound(sound);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      decode(stream);
   }
   {
      MemStream source(U32(bytes.size()), bytes.data(), true, false);
      ForwardOnlyStream stream(&source);
      decode(stream);
   }
   Fuzz::endInput();
   return 0;
}
