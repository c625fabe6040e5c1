// Delays and lock-outs for wrong passwords, per source address.
#include "net/remote/passwordGuard.h"

#include <algorithm>

// Keeps one record per host, counting its wrong passwords and when the last one came. Both the
// noting of a wrong password and the lock-out test look records up here, so expired ones are
// dropped on lookup, with no timer. The pointer returned holds only until mSources next changes.
PasswordGuard::Source* PasswordGuard::find(U32 host, U32 nowMs)
{
   auto at = std::find_if(mSources.begin(), mSources.end(), [&](const Source& source) { return source.host == host; });
   if (at == mSources.end())
      return nullptr;
   // Unsigned subtraction gives the right age even after the millisecond clock wraps.
   const U32 quiet = nowMs - at->lastWrongMs;
   const bool lockOutOver = at->wrong >= LockOutAfter && quiet >= LockOutMs;
   if (lockOutOver || quiet >= ForgetAfterMs)
   {
      mSources.erase(at);
      return nullptr;
   }
   return &*at;
}

U32 PasswordGuard::noteWrongPassword(const TransportAddress& source, U32 nowMs)
{
   const U32 host = source.hostKey();
   Source* known = find(host, nowMs);
   if (!known)
   {
      if (mSources.size() >= MaxSources)
         mSources.erase(std::min_element(mSources.begin(), mSources.end(), [&](const Source& a, const Source& b) {
            return nowMs - a.lastWrongMs > nowMs - b.lastWrongMs;
         }));
      mSources.push_back(Source{host, 0, nowMs});
      known = &mSources.back();
   }
   // The cap at 5 also bounds the shift: delays run 1000, 2000, 4000, 8000, then stay at 16000 ms.
   known->wrong = std::min(known->wrong + 1, LockOutAfter);
   known->lastWrongMs = nowMs;
   return FirstDelayMs << (known->wrong - 1);
}

void PasswordGuard::noteRightPassword(const TransportAddress& source)
{
   const U32 host = source.hostKey();
   mSources.erase(std::remove_if(mSources.begin(), mSources.end(), [&](const Source& known) { return known.host == host; }),
                  mSources.end());
}

bool PasswordGuard::isLockedOut(const TransportAddress& source, U32 nowMs)
{
   const Source* known = find(source.hostKey(), nowMs);
   return known && known->wrong >= LockOutAfter;
}
