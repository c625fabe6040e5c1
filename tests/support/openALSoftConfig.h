// OpenALSoftConfig: points OpenAL Soft at a configuration of the test's own
// (ALSOFT_CONF, with ALSOFT_DRIVERS removed), so tests that open a real
// device get a back end that never touches the machine's sound card. The
// library reads its configuration once per process: make one before the
// first load and keep the same text for the whole process.
#pragma once

#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <string>

class OpenALSoftConfig
{
public:
   explicit OpenALSoftConfig(const std::string& text);

   // The null back end: mixes in real time, outputs nothing.
   static const char* nullBackEnd() { return "[general]\ndrivers = null\n"; }

   const ScratchFolder& folder() const { return mFolder; }

private:
   ScratchFolder mFolder;
   ScopedEnvironment mEnvironment;
};
