// The C locale, for number conversions that must read and print the same
// whatever locale the process (or a library it loads) selected.
#pragma once

#include <locale.h>

// Made once and never freed: conversions may run until the process ends.
locale_t cLocale();

// Switches the calling thread to the C locale for the scope's lifetime.
class CLocaleScope
{
public:
   CLocaleScope() : mPrevious(uselocale(cLocale())) {}
   ~CLocaleScope() { uselocale(mPrevious); }
   CLocaleScope(const CLocaleScope&) = delete;
   CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
   locale_t mPrevious;
};
