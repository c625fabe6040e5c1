// Fuzz target: bit streams, the reader of network packets. After the
// operation bytes (see Fuzz::splitInput) the input is a packet; each
// operation byte makes one read of it (flags, ranged integers, unit floats and
// vectors, class ids, raw bytes, Huffman strings sharing a prefix, typed
// values, positions), as a packet reader would, whatever the error flag says.
#include "fuzzEngine.h"

#include "core/bitStream.h"
#include "math/color.h"
#include "math/point3.h"

#include <vector>

namespace
{
void runOperation(BitStream& stream, U8 operation)
{
   const U32 argument = operation / 16;
   const U32 bits = argument * 2 + 1;
   char text[BitStream::StringBufferSize];
   U8 bytes[64];
   switch (operation % 16)
   {
   case 0: stream.getFlag(); break;
   case 1: stream.readUnsigned(bits * 2 > 32 ? 32 : bits * 2); break;
   case 2: stream.readCompactU32(); break;
   case 3: stream.readUnitFloat(bits); break;
   case 4: stream.readSignedUnitFloat(bits); break;
   case 5:
   {
      Point3F vector;
      stream.readUnitVector(&vector, bits);
      break;
   }
   case 6: stream.readClassIndex(argument % 4, argument / 4); break;
   case 7: stream.readRaw(argument * 4, bytes); break;
   case 8: stream.readString8(text); break;
   case 9:
   {
      U32 word;
      F32 single;
      F64 wide;
      S16 half;
      stream.read(&word);
      stream.read(&single);
      stream.read(&wide);
      stream.read(&half);
      break;
   }
   case 10: stream.seek(argument * 11); break;
   case 11: stream.setBitPosition(argument * 13 % (stream.totalSize() * 8 + 1)); break;
   case 12: stream.readString32(BitStream::MaxStringLength, text); break;
   case 13: stream.readTableString(argument & 1); break;
   case 14:
   {
      ColorI color;
      ColorF shade;
      stream.readColorI(&color);
      stream.readColorF(&shade);
      break;
   }
   case 15: stream.getBits(argument * 33, bytes); break;
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::startEngine();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   std::vector<U8> packet(input.data, input.data + input.size);
   BitStream stream(packet.data(), U32(packet.size()));
   char previous[BitStream::StringBufferSize] = {};
   stream.setStringBuffer(previous);
   for (size_t i = 0; i < input.operationCount; ++i)
      runOperation(stream, input.operations[i]);
   // What is left, read as strings as a packet of messages would be.
   for (U32 i = 0; i < 64 && stream.bytesLeftToRead() > 0 && !stream.hasError(); ++i)
   {
      char text[BitStream::StringBufferSize];
      stream.readString8(text);
   }
   return 0;
}
