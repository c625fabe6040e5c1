// Shared by the component, behavior and object-writing tests: the console
// started once for the binary; for each test a fresh simulation inside a
// scratch game folder that is the working directory, with the per-user
// folder inside it; script run from text; and a stream that writes into
// memory.
#pragma once

#include "console/objects/simObject.h"
#include "core/stream.h"
#include "support/consoleCapture.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ObjectTest : public ::testing::Test
{
public:
   void SetUp() override;
   void TearDown() override;

   // Runs the script text; its result.
   std::string run(const std::string& script);
   // The lines the script printed.
   std::vector<std::string> printed(const std::string& script);
   // The registered object of that name or id, or null.
   static SimObject* object(const char* name);

   // A file of the per-user folder, and its whole content ("" when missing).
   std::string perUserPath(const std::string& name) const;
   std::string readPerUser(const std::string& name) const;

protected:
   ScratchFolder mFolder;

private:
   ScopedEnvironment mEnvironment;
   std::string mPreviousDirectory;
};

// A growable stream over a text: what is written lands in text().
class TextStream : public Stream
{
public:
   TextStream() { setStatus(Ok); }
   explicit TextStream(const std::string& text) : mText(text) { setStatus(Ok); }

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override { return true; }
   U32 tell() override { return mPosition; }
   bool seek(U32 position) override;
   U32 totalSize() override { return U32(mText.size()); }

   const std::string& text() const { return mText; }

private:
   std::string mText;
   U32 mPosition = 0;
};

// The declaration the object writes, at the indentation, as text.
std::string declarationText(SimObject* object, U32 indent = 0, U32 flags = 0);
