// What the application object asks of the texture manager: its life cycle,
// releasing and re-creating every OpenGL texture around a device change, and
// the counter of texels loaded ("$Video::numTexelsLoaded").
#pragma once

#include "platform/types.h"

namespace TextureManager
{
void create();
// Deletes the OpenGL names; the entries stay until destroy.
void preDestroy();
void destroy();
void zombify();
void resurrect();
S32* texelCounter();
} // namespace TextureManager
