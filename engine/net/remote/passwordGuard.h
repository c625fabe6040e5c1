// PasswordGuard: how long a service that takes a password from outside keeps
// a caller waiting for its refusal. Each wrong password of a source address
// is refused after a delay that starts at a second and doubles; after a few
// the source is locked out for a while. A source's count is forgotten once
// it has been quiet long enough, and on a right password.
#pragma once

#include "platform/transportAddress.h"

#include <vector>

class PasswordGuard
{
public:
   static constexpr U32 FirstDelayMs = 1000;
   // The wrong password that locks the source out, and for how long.
   static constexpr U32 LockOutAfter = 5;
   static constexpr U32 LockOutMs = 5 * 60 * 1000;
   // A source with no wrong password for this long starts anew.
   static constexpr U32 ForgetAfterMs = 10 * 60 * 1000;
   // Sources remembered at once; the one quiet longest makes room.
   static constexpr U32 MaxSources = 256;

   // Notes a wrong password from the source at the time; the delay before
   // the refusal is sent.
   U32 noteWrongPassword(const TransportAddress& source, U32 nowMs);
   void noteRightPassword(const TransportAddress& source);
   // True while the source is locked out: its callers are closed at once.
   bool isLockedOut(const TransportAddress& source, U32 nowMs);

private:
   struct Source
   {
      U32 host;
      U32 wrong;
      U32 lastWrongMs;
   };

   // The source's record after forgetting what is old, or null.
   Source* find(U32 host, U32 nowMs);

   std::vector<Source> mSources;
};
