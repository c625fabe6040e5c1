// Environment variables changed for the length of a test.
#include "support/scopedEnvironment.h"

#include <cstdlib>

// Keeps an undo list of environment variables: each change first saves the old state, and the
// destructor replays the list backwards. A variable changed twice thus ends with its earliest
// saved value.
ScopedEnvironment::~ScopedEnvironment()
{
   for (auto saved = mSaved.rbegin(); saved != mSaved.rend(); ++saved)
   {
      if (saved->wasSet)
         setenv(saved->name.c_str(), saved->value.c_str(), 1);
      else
         unsetenv(saved->name.c_str());
   }
}

void ScopedEnvironment::remember(const char* name)
{
   const char* value = std::getenv(name);
   // The flag tells an unset variable from one set to an empty value.
   mSaved.push_back(Saved{name, value != nullptr, value ? value : ""});
}

void ScopedEnvironment::set(const char* name, const std::string& value)
{
   remember(name);
   setenv(name, value.c_str(), 1);
}

void ScopedEnvironment::unset(const char* name)
{
   remember(name);
   unsetenv(name);
}
