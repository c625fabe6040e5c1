// Extension detection: reads the current context's extension string into the
// capability record, binds the ARB/EXT groups it offers, prints what is on and
// off and publishes the flags to scripts.
#include "platform/glBinding.h"

#include "platform/logSink.h"
#include "platform/settings.h"

#include <cstring>

namespace
{
// Turns one extension string into the flags of gGLCapabilities in a fixed sequence:
// detectExtensions tests the names, asks bindExtensions for the groups it found, queries the
// limits that depend on a flag, and only then logs and publishes. kExtensionLines pairs flags with
// their log names through pointers to members, so printExtensionLines can run once for the present
// ones and once for the absent. The sequence matters because the log and the script variables read
// the finished record, not the string.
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

void writeFlag(const char* name, bool value)
{
   Settings::writeText(name, value ? "1" : "0");
}

// Picks the table entries whose flag equals present, so the calls with true and false split the
// table between them with no entry lost or repeated, as long as no flag changes in between.
void printExtensionLines(bool present)
{
   for (const ExtensionLine& line : kExtensionLines)
   {
      if (gGLCapabilities.*line.flag != present)
         continue;
      // Absent extensions go out as warnings. The two that carry a limit are recognised by their
      // member pointer and print the value detectExtensions queried, which it does only when the
      // flag is set.
      if (!present)
         Log::warning("  %s", line.name);
      else if (line.flag == &GLCapabilities::arbMultitexture)
         Log::normal("  %s (Max Texture Units: %d)", line.name, gGLCapabilities.maxTextureUnits);
      else if (line.flag == &GLCapabilities::extTextureFilterAnisotropic)
         Log::normal("  %s (Max anisotropy: %g)", line.name, gGLCapabilities.maxAnisotropy);
      else
         Log::normal("  %s", line.name);
   }
}
} // namespace

namespace GLBinding
{
bool detectExtensions()
{
   const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
   gGLCapabilities.metricsBucket = 0;
   // A plain substring search, so NV_vertex_array_range is found inside GL_NV_vertex_array_range.
   // A null string makes every answer false.
   auto offers = [extensions](const char* name) { return extensions && std::strstr(extensions, name); };

   struct RequestedExtension
   {
      const char* name;
      bool GLCapabilities::*flag;
      // The bit handed to bindExtensions, or 0 where only the flag is wanted.
      U32 request;
   };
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
   // Each flag is written whether the name is found or not, so a second run clears what an earlier
   // one set. With only multitexture and S3TC on offer the mask ends as GLRequestMultitexture,
   // since S3TC adds 0.
   for (const RequestedExtension& extension : requested)
   {
      gGLCapabilities.*extension.flag = offers(extension.name);
      if (gGLCapabilities.*extension.flag)
         requestMask |= extension.request;
   }
   if (!bindExtensions(requestMask))
      Log::warning("You are missing some OpenGL Extensions.  This is bad.");

   gGLCapabilities.extPackedPixels = offers("GL_EXT_packed_pixels");
   gGLCapabilities.extTextureEnvCombine = offers("GL_EXT_texture_env_combine");
   gGLCapabilities.textureEdgeClamp = offers("GL_EXT_texture_edge_clamp") || offers("GL_SGIS_texture_edge_clamp");
   // Either name is enough, and the log shows the pair as one line. textureEdgeClamp has no entry
   // in kExtensionLines, so it appears in neither list.
   gGLCapabilities.textureEnvAdd = offers("GL_ARB_texture_env_add") || offers("GL_EXT_texture_env_add");
   gGLCapabilities.extTextureFilterAnisotropic = offers("GL_EXT_texture_filter_anisotropic");
   if (gGLCapabilities.extTextureFilterAnisotropic)
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &gGLCapabilities.maxAnisotropy);
   // Set before the query so that a context without multitexture reports one unit.
   gGLCapabilities.maxTextureUnits = 1;
   if (gGLCapabilities.arbMultitexture)
      glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &gGLCapabilities.maxTextureUnits);

   // The context layer stands for the swap-control extension: it is there
   // when the context takes a swap interval.
   gGLCapabilities.swapControl = contextAcceptsSwapInterval();

   Log::normal("OpenGL Init: Enabled Extensions");
   printExtensionLines(true);
   Log::warning("OpenGL Init: Disabled Extensions");
   printExtensionLines(false);
   Log::warning("%s", "");

   writeFlag("$FogCoordSupported", gGLCapabilities.extFogCoord);
   writeFlag("$TextureCompressionSupported", gGLCapabilities.arbTextureCompression);
   writeFlag("$AnisotropySupported", gGLCapabilities.extTextureFilterAnisotropic);
   writeFlag("$PalettedTextureSupported", gGLCapabilities.extPalettedTexture);
   writeFlag("$SwapIntervalSupported", gGLCapabilities.swapControl);

   // A preference that forces paletted textures can't be met without them, so it is cleared and
   // 16-bit textures are forced instead.
   if (!gGLCapabilities.extPalettedTexture && Settings::readBool("$pref::OpenGL::forcePalettedTexture", false))
   {
      writeFlag("$pref::OpenGL::forcePalettedTexture", false);
      writeFlag("$pref::OpenGL::force16BitTexture", true);
   }
   // A null extension string or a failed bind still ends here: both leave a usable record of
   // flags, and the failed bind is only logged.
   return true;
}
} // namespace GLBinding
