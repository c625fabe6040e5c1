// ScopedEnvironment: sets or unsets environment variables for one test and
// puts the old values back afterwards.
#pragma once

#include <string>
#include <vector>

class ScopedEnvironment
{
public:
   ScopedEnvironment() = default;
   ~ScopedEnvironment();

   ScopedEnvironment(const ScopedEnvironment&) = delete;
   ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

   void set(const char* name, const std::string& value);
   void unset(const char* name);

private:
   void remember(const char* name);

   struct Saved
   {
      std::string name;
      bool wasSet;
      std::string value;
   };
   std::vector<Saved> mSaved;
};
