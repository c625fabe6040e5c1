// The texture manager as the program has it so far: no textures, and no
// texels loaded.
#include "platform/textureServices.h"

namespace
{
S32 gTexelsLoaded = 0;
} // namespace

namespace TextureManager
{
void create()
{
}

void preDestroy()
{
}

void destroy()
{
}

void zombify()
{
}

void resurrect()
{
}

S32* texelCounter()
{
   return &gTexelsLoaded;
}
} // namespace TextureManager
