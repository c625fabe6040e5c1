// Kernel selection by processor properties.
#include "platform/mathExtensions.h"

#include "platform/logSink.h"
#include "platform/platformString.h"
#include "platform/processor.h"

// Turns processor feature flags into a choice of matrix multiply. mathInit translates a script's
// words into flags and hands them to installMathExtensions, which drops those the processor lacks,
// logs what remains and installs the kernels. The tests run in rising order of preference and each
// overwrites the last choice, so SSE wins over 3DNow, and Portable stays when neither is there.
MatrixMultiplyVariant installMathExtensions(U32 requestedProperties)
{
   const U32 detected = gProcessorInfo.properties;
   const U32 properties = requestedProperties ? (requestedProperties & detected) : detected;

   Log::normal("Math Init:");
   Log::normal("   Installing Standard C extensions");
   Log::normal("   Installing Assembly extensions");

   MatrixMultiplyVariant multiply = MatrixMultiplyVariant::Portable;
   if (properties & ProcessorFPU)
      Log::normal("   Installing FPU extensions");
   // 3DNow is only considered on top of MMX.
   if (properties & ProcessorMMX)
   {
      Log::normal("   Installing MMX extensions");
      if (properties & Processor3DNow)
      {
         Log::normal("   Installing 3DNow extensions");
         multiply = MatrixMultiplyVariant::ThreeDNow;
      }
   }
   if (properties & ProcessorSSE)
   {
      Log::normal("   Installing SSE extensions");
      multiply = MatrixMultiplyVariant::Sse;
   }
   installMathKernels(multiply);
   Log::normal(" ");
   return multiply;
}

MatrixMultiplyVariant mathInit(S32 count, const char* const* extensions)
{
   static const struct
   {
      const char* word;
      U32 property;
   } words[] = {{"C", ProcessorPortable}, {"FPU", ProcessorFPU}, {"MMX", ProcessorMMX},
                {"3DNOW", Processor3DNow}, {"SSE", ProcessorSSE}};

   if (count <= 0)
      return installMathExtensions(0);

   U32 properties = 0;
   for (S32 i = 0; i < count; ++i)
   {
      const char* extension = extensions[i];
      // DETECT anywhere in the list overrides the words before it and leaves those after it
      // unread.
      if (compareStringNoCase(extension, "DETECT") == 0)
         return installMathExtensions(0);
      bool known = false;
      for (const auto& entry : words)
      {
         if (compareStringNoCase(extension, entry.word) == 0)
         {
            properties |= entry.property;
            known = true;
            break;
         }
      }
      if (!known)
         Log::error("Error: MathInit(): ignoring unknown math extension '%s'", extension);
   }
   // A request of 0 means everything detected, so ProcessorPortable is added to keep a list
   // without a known word from selecting that, given that the flag is nonzero.
   return installMathExtensions(ProcessorPortable | properties);
}
