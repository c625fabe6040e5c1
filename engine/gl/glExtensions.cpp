// Extension detection: reads the current context's extension string into the
// capability record, binds the ARB/EXT groups it offers, prints what is on and
// off and publishes the flags to scripts.
#include "gl/glBinding.h"

#include "console/console.h"

#include <cstring>

namespace
{
// One row of the printed lists. The pointer to member lets a single constant table look up any
// flag in gGLCapabilities at print time.
struct ExtensionLine
{
   bool GLCapabilities::*flag;
   const char* name;
};

// The order of the enabled and disabled lists.
const ExtensionLine kExtensionLines[] = {
   {&GLCapabilities::arbMultitexture, "ARB_multitexture"},
   {&GLCapabilities::extBlendColor, "EXT_blend_color"},
   {&GLCapabilities::extBlendMinmax, "EXT_blend_minmax"},
   {&GLCapabilities::extPalettedTexture, "EXT_paletted_texture"},
   {&GLCapabilities::extCompiledVertexArray, "EXT_compiled_vertex_array"},
   {&GLCapabilities::nvVertexArrayRange, "NV_vertex_array_range"},
   {&GLCapabilities::extTextureEnvCombine, "EXT_texture_env_combine"},
   {&GLCapabilities::extPackedPixels, "EXT_packed_pixels"},
   {&GLCapabilities::extFogCoord, "EXT_fog_coord"},
   {&GLCapabilities::arbTextureCompression, "ARB_texture_compression"},
   {&GLCapabilities::extTextureCompressionS3tc, "EXT_texture_compression_s3tc"},
   {&GLCapabilities::fxt1TextureCompression, "3DFX_texture_compression_FXT1"},
   {&GLCapabilities::textureEnvAdd, "(ARB|EXT)_texture_env_add"},
   {&GLCapabilities::extTextureFilterAnisotropic, "EXT_texture_filter_anisotropic"},
   {&GLCapabilities::swapControl, "WGL_EXT_swap_control"},
};

// Prints the rows whose flag equals present. Called once with true and once with false, it puts
// each row in exactly one of the two lists. textureEdgeClamp has no row, so it is detected but not
// listed.
void printExtensionLines(bool present)
{
   for (const ExtensionLine& line : kExtensionLines)
   {
      if (gGLCapabilities.*line.flag != present)
         continue;
      // Two rows also print a limit, so detectExtensions has to query maxTextureUnits and
      // maxAnisotropy before it prints.
      if (!present)
         Con::printWarning("  %s", line.name);
      else if (line.flag == &GLCapabilities::arbMultitexture)
         Con::printNormal("  %s (Max Texture Units: %d)", line.name, gGLCapabilities.maxTextureUnits);
      else if (line.flag == &GLCapabilities::extTextureFilterAnisotropic)
         Con::printNormal("  %s (Max anisotropy: %g)", line.name, gGLCapabilities.maxAnisotropy);
      else
         Con::printNormal("  %s", line.name);
   }
}
} // namespace

namespace GLBinding
{
// Works in a fixed order: flags for the extensions in the request table, the bind, the remaining
// flags and limits, then printing and publishing, which read the finished record. It needs a
// current GL context. A failed bind leads to a warning, and the result is still true.
bool detectExtensions()
{
   const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
   gGLCapabilities.metricsBucket = 0;
   // A null extension string makes this false for whatever name is asked, so the request mask
   // stays 0 and the texture unit count stays 1. The search finds a name anywhere in the string,
   // which is why the two table names without the GL_ prefix match as well.
   auto offers = [extensions](const char* name) { return extensions && std::strstr(extensions, name); };

   // Ties an extension's name to the flag it sets and to the bit that asks bindExtensions for its
   // functions.
   struct RequestedExtension
   {
      const char* name;
      bool GLCapabilities::*flag;
      U32 request;
   };
   // A request of 0 means detection alone. The S3TC and FXT1 rows add texture formats, which are
   // uploaded through the functions of ARB_texture_compression, so they have nothing of their own
   // to bind.
   const RequestedExtension requested[] = {
      {"GL_EXT_paletted_texture", &GLCapabilities::extPalettedTexture, GLRequestPalettedTexture},
      {"GL_EXT_compiled_vertex_array", &GLCapabilities::extCompiledVertexArray, GLRequestCompiledVertexArray},
      {"GL_ARB_multitexture", &GLCapabilities::arbMultitexture, GLRequestMultitexture},
      {"GL_EXT_blend_color", &GLCapabilities::extBlendColor, GLRequestBlendColor},
      {"GL_EXT_blend_minmax", &GLCapabilities::extBlendMinmax, GLRequestBlendMinmax},
      {"GL_EXT_fog_coord", &GLCapabilities::extFogCoord, GLRequestFogCoord},
      {"GL_EXT_texture_compression_s3tc", &GLCapabilities::extTextureCompressionS3tc, 0},
      {"GL_ARB_texture_compression", &GLCapabilities::arbTextureCompression, GLRequestTextureCompression},
      {"NV_vertex_array_range", &GLCapabilities::nvVertexArrayRange, GLRequestVertexArrayRange},
      {"3DFX_texture_compression_FXT1", &GLCapabilities::fxt1TextureCompression, 0},
   };
   U32 requestMask = 0;
   // The flag is written whether or not the extension is offered, so a value left from an earlier
   // context doesn't survive. Only offered extensions add their bit to the mask.
   for (const RequestedExtension& extension : requested)
   {
      gGLCapabilities.*extension.flag = offers(extension.name);
      if (gGLCapabilities.*extension.flag)
         requestMask |= extension.request;
   }
   if (!bindExtensions(requestMask))
      Con::printWarning("You are missing some OpenGL Extensions.  This is bad.");

   // The extensions from here on add constants and no functions, so they can be checked after the
   // bind and need no request bit.
   gGLCapabilities.extPackedPixels = offers("GL_EXT_packed_pixels");
   gGLCapabilities.extTextureEnvCombine = offers("GL_EXT_texture_env_combine");
   // Two extensions offer the same clamp mode, and either one is enough.
   gGLCapabilities.textureEdgeClamp = offers("GL_EXT_texture_edge_clamp") || offers("GL_SGIS_texture_edge_clamp");
   gGLCapabilities.textureEnvAdd = offers("GL_ARB_texture_env_add") || offers("GL_EXT_texture_env_add");
   gGLCapabilities.extTextureFilterAnisotropic = offers("GL_EXT_texture_filter_anisotropic");
   // Without the extension this query is a GL error, so maxAnisotropy then keeps the value it had.
   if (gGLCapabilities.extTextureFilterAnisotropic)
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &gGLCapabilities.maxAnisotropy);
   // Plain OpenGL without multitexture has one unit. The driver's number replaces it when the
   // extension is there.
   gGLCapabilities.maxTextureUnits = 1;
   if (gGLCapabilities.arbMultitexture)
      glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &gGLCapabilities.maxTextureUnits);

   // The context layer stands for the swap-control extension: it is there
   // when the context takes a swap interval.
   gGLCapabilities.swapControl = contextAcceptsSwapInterval();

   Con::printNormal("OpenGL Init: Enabled Extensions");
   printExtensionLines(true);
   Con::printWarning("OpenGL Init: Disabled Extensions");
   printExtensionLines(false);
   Con::printWarning("%s", "");

   Con::writeBoolVariable("$FogCoordSupported", gGLCapabilities.extFogCoord);
   Con::writeBoolVariable("$TextureCompressionSupported", gGLCapabilities.arbTextureCompression);
   Con::writeBoolVariable("$AnisotropySupported", gGLCapabilities.extTextureFilterAnisotropic);
   Con::writeBoolVariable("$PalettedTextureSupported", gGLCapabilities.extPalettedTexture);
   Con::writeBoolVariable("$SwapIntervalSupported", gGLCapabilities.swapControl);

   // A preference for paletted textures can't be met without the extension, so it is switched off
   // and 16-bit textures are forced instead. With the extension present both preferences stay as
   // they are.
   if (!gGLCapabilities.extPalettedTexture && Con::readBoolVariable("$pref::OpenGL::forcePalettedTexture", false))
   {
      Con::writeBoolVariable("$pref::OpenGL::forcePalettedTexture", false);
      Con::writeBoolVariable("$pref::OpenGL::force16BitTexture", true);
   }
   return true;
}
} // namespace GLBinding
