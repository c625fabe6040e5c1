// The texture services of a program without a texture manager.
#include "platform/textureServices.h"

TextureServices::~TextureServices() = default;

void TextureServices::create()
{
}

void TextureServices::preDestroy()
{
}

void TextureServices::destroy()
{
}

void TextureServices::zombify()
{
}

void TextureServices::resurrect()
{
}
