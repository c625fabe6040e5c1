// The argument vector of a method call that is forwarded to several objects
// in turn. The texts a caller hands in may lie in the interpreter's string
// stack, which moves when it grows while the first of those runs; the copy
// lies in scratch memory that stays put until the forwarding ends.
#pragma once

#include "platform/frameAllocator.h"
#include "platform/types.h"

class ForwardedCall
{
public:
   ForwardedCall(S32 argc, const char** argv);
   ForwardedCall(const ForwardedCall&) = delete;
   ForwardedCall& operator=(const ForwardedCall&) = delete;

   S32 argc() const { return mArgc; }
   const char** argv() const { return mArgv.data(); }
   // A method's result, copied out when it is one of the copied texts, which
   // go with this object.
   const char* keepResult(const char* result) const;

private:
   static U32 textBytes(S32 argc, const char** argv);

   S32 mArgc;
   ScratchFrame<const char*> mArgv;
   ScratchFrame<char> mTexts;
};
