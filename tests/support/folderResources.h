// FolderResources: what a test needs to load resources from a game folder of
// its own. start() makes the folder the working directory and starts the
// resource manager on it, with the bitmap types registered for Bitmaps and
// Textures, and the texture manager made anew for Textures; stop() undoes it
// all in the reverse order and puts the working directory back.
#pragma once

#include <string>

class FolderResources
{
public:
   enum Use
   {
      Files,
      Bitmaps,
      Textures
   };

   void start(const std::string& folder, Use use);
   void stop();

private:
   std::string mPreviousDirectory;
   Use mUse = Files;
};
