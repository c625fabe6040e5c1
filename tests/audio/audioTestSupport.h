// Shared by the audio tests: a game folder whose sound files the resource
// manager knows (with the sound types registered), and a running simulation
// for the datablocks.
#pragma once

#include "support/consoleCapture.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"

#include <string>

class SoundFolderTest : public SimTest
{
protected:
   void SetUp() override;
   void TearDown() override;

   // Writes the file into the game folder and lets the resource manager know it.
   void addFile(const std::string& name, const std::string& bytes);

   ScratchFolder mFolder;

private:
   std::string mPreviousDirectory;
};
