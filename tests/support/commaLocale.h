// A scoped switch of the whole process to a locale whose decimal point is ','
// (German), to show that number conversions ignore the environment's locale.
#pragma once

class ScopedCommaLocale
{
public:
   ScopedCommaLocale();
   ~ScopedCommaLocale();
   ScopedCommaLocale(const ScopedCommaLocale&) = delete;
   ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

   // False when no such locale could be installed or built on this machine.
   bool active() const { return mActive; }

private:
   bool mActive;
};
