// The script functions of the texture manager ("OpenGLTex").
#include "console/scriptBinding.h"
#include "dgl/textureManager.h"

// Exposes the texture manager to scripts as one group of thin functions, each forwarding to a
// single TextureManager call and keeping no state here. The two numbers after the return type
// bound the argument count with the function name included: 2, 2 means exactly one argument, read
// as index 0, and 1, 1 means none. Ranges aren't checked here, since the manager clamps the
// numbers itself.
SCRIPT_GROUP_BEGIN(OpenGLTex, "Functions controlling OpenGL parameters.");

SCRIPT_FUNCTION(setOpenGLMipReduction, void, 2, 2,
                "(levels) Uploads mipmapped textures from that many levels below full size (0 to 5).")
{
   TextureManager::setGeneralMipReduction(args.getInt(0));
}

SCRIPT_FUNCTION(setOpenGLSkyMipReduction, void, 2, 2,
                "(levels) Uploads sky textures from that many levels below full size (0 to 5).")
{
   TextureManager::setSkyMipReduction(args.getInt(0));
}

SCRIPT_FUNCTION(setOpenGLInteriorMipReduction, void, 2, 2,
                "(levels) Uploads interior textures from that many levels below full size (0 to 5).")
{
   TextureManager::setInteriorMipReduction(args.getInt(0));
}

SCRIPT_FUNCTION(setOpenGLTextureCompressionHint, void, 2, 2,
                "(hint) \"GL_FASTEST\", \"GL_NICEST\" or anything else for GL_DONT_CARE.")
{
   TextureManager::setCompressionHint(args.text(0));
}

SCRIPT_FUNCTION(setOpenGLAnisotropy, void, 2, 2,
                "(value) Anisotropic filtering, from 0 to the driver's maximum; stored in "
                "$pref::OpenGL::textureAnisotropy.")
{
   TextureManager::setAnisotropy(args.getFloat(0));
}

SCRIPT_FUNCTION(clearTextureHolds, S32, 1, 1,
                "() Frees the held textures no one uses.\n@return the number of textures freed.")
{
   return TextureManager::clearHolds();
}

SCRIPT_FUNCTION(flushTextureCache, void, 1, 1, "() Makes every texture again from its image.")
{
   // While no context is current only the zombify half takes effect, and the textures wait for a
   // later resurrect.
   TextureManager::flush();
}

SCRIPT_GROUP_END(OpenGLTex);
