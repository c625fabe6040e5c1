// TextureServices: what the application object asks of the texture manager: its
// life cycle, releasing and re-creating every OpenGL texture around a device
// change, and the counter of texels loaded ("$Video::numTexelsLoaded"). This
// class answers for a program without a texture manager: nothing to make or
// release, no texels; the manager derives from it. What an implementation takes
// from the system (SDL objects, GL names, AL buffers and sources, FreeType
// faces) it holds in RAII wrappers from the moment it exists.
#pragma once

#include "platform/types.h"

class TextureServices
{
public:
   virtual ~TextureServices();

   virtual void create();
   // Deletes the OpenGL names; the entries stay until destroy.
   virtual void preDestroy();
   virtual void destroy();
   // Around a device change: every texture lets go of its GL name, then gets
   // a new one.
   virtual void zombify();
   virtual void resurrect();

   // The storage behind "$Video::numTexelsLoaded", bound at game start-up.
   S32* texelCounter() { return &mTexelsLoaded; }

protected:
   S32 mTexelsLoaded = 0;
};
