// Copying a forwarded call's arguments into scratch memory.
#include "component/forwardedCall.h"

#include "console/scriptBinding.h"
#include "platform/platformString.h"

// Packs the argument texts end to end into one scratch block, with a vector of pointers to them
// beside it. A null argument becomes an empty text, so "ab" and null take 3 + 1 = 4 bytes.
U32 ForwardedCall::textBytes(S32 argc, const char** argv)
{
   U32 bytes = 0;
   for (S32 i = 0; i < argc; ++i)
      bytes += U32((argv[i] ? stringLength(argv[i]) : 0) + 1);
   return bytes;
}

ForwardedCall::ForwardedCall(S32 argc, const char** argv)
   : mArgc(argc), mArgv(U32(argc)), mTexts(textBytes(argc, argv))
{
   char* text = mTexts.data();
   for (S32 i = 0; i < argc; ++i)
   {
      const char* source = argv[i] ? argv[i] : "";
      const size_t length = stringLength(source);
      copyMemory(text, source, length + 1);
      mArgv[U32(i)] = text;
      text += length + 1;
   }
}

const char* ForwardedCall::keepResult(const char* result) const
{
   // An address inside the block dies with this object; other results pass through unchanged.
   if (result >= mTexts.data() && result < mTexts.data() + mTexts.getCount())
      return Con::copyResultText(result);
   return result;
}
