// The binding without a display: stubs before a load and for what a library
// lacks, binding by group, the extension groups a context offers, and the
// detection's flags, lines, globals and forced-16-bit rule.
#include "console/console.h"
#include "video/fakeGLLibrary.h"
#include "platform/glDebugModes.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

namespace
{
using Lines = std::vector<std::string>;

// Drives the GL binding through the fake loader and checks which calls reach the library, which
// stop at a stub, and what the console prints. The fixture offers a GL library with the recording
// symbols and an empty GLU library, but loads neither; each test adds what it needs, loads, and
// detects extensions where that matters. Extensions are detected after a load, because detection
// reads the extension string through the bound glGetString. Results show up in gFakeGL.calls, the
// captured console lines, gGLCapabilities and console variables.
class GLBindingTest : public ::testing::Test
{
protected:
   GLBindingTest()
   {
      loader.libraries["libGL.so.1"] = recordingCoreSymbols();
      loader.libraries["libGLU.so.1"] = {};
   }
   FakeGLLoader loader;
};

// The fixture has installed its loader but loaded nothing, so each pointer is still on its stub.
// The stub prints on every call, which is why two swaps give two equal lines.
TEST_F(GLBindingTest, CallsBeforeAnyLoadReachStubsThatSayWhatWasMissedAndAnswerZero)
{
   OutputCapture capture;
   EXPECT_EQ(glGetString(GL_VENDOR), nullptr);
   EXPECT_EQ(gluBuild2DMipmaps(GL_TEXTURE_2D, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, nullptr), 0);
   glSwapBuffers();
   glSwapBuffers();
   EXPECT_EQ(capture.texts(), (Lines{"Could not load this GL function: glGetString",
                                     "Could not load this GL function: gluBuild2DMipmaps",
                                     "Could not load this GL function: glSwapBuffers",
                                     "Could not load this GL function: glSwapBuffers"}));
}

TEST_F(GLBindingTest, ALoadReportsEachMissingEntryPointOnceAndKeepsItsStub)
{
   // The address only has to be non-null for the symbol to count as present. The function behind
   // it is not called here, so it need not be a GLU one.
   loader.libraries["libGLU.so.1"] = {{"gluOrtho2D", recordingExtensionSymbol("glLockArraysEXT")}};
   OutputCapture capture;
   // Missing entry points don't fail the load; only a library that can't be opened does, as the
   // next test shows.
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   const Lines printed = capture.texts();
   // Every core entry point the fake library lacks is reported; the
   // vertex-buffer group is optional and silent.
   EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                           [](const std::string& line) { return line.rfind(" Missing OpenGL function '", 0) == 0; }),
             336 - S32(recordingCoreSymbols().size()));
   // Missing names are told apart by library: GL and GLU each have their own wording and one
   // closing line of their own. gluOrtho2D was supplied, so it must not appear.
   EXPECT_NE(std::find(printed.begin(), printed.end(), " Missing OpenGL function 'glAccum'"), printed.end());
   EXPECT_NE(std::find(printed.begin(), printed.end(), " Missing GLU function 'gluPerspective'"), printed.end());
   EXPECT_EQ(std::find(printed.begin(), printed.end(), " Missing GLU function 'gluOrtho2D'"), printed.end());
   EXPECT_EQ(std::count(printed.begin(), printed.end(), "You are missing some OpenGL functions.  That's bad."), 1);
   EXPECT_EQ(std::count(printed.begin(), printed.end(), "You are missing some GLU functions.  That's bad."), 1);
   for (const std::string& line : printed)
      EXPECT_EQ(line.find("VertexBuffer"), std::string::npos) << line;

   // Drops the lines of the load, so that what follows comes from the two calls alone.
   capture.clear();
   // Though its absence went unreported at load time, the optional entry point still has a stub
   // that speaks up when called.
   EXPECT_EQ(glLockVertexBufferEXT(1, 16), nullptr);
   glClear(GL_COLOR_BUFFER_BIT);
   EXPECT_EQ(capture.texts(), (Lines{"Could not load this GL function: glLockVertexBufferEXT"}));
   // 16384 is the value of GL_COLOR_BUFFER_BIT. Being the only entry, it also shows that the load
   // itself made no recorded call.
   EXPECT_EQ(gFakeGL.calls, (Lines{"glClear(16384)"}));
}

TEST_F(GLBindingTest, ALibraryThatCantBeLoadedFailsTheLoadAndKeepsTheOtherLoaded)
{
   // The first library opens before the second one fails, so the binding is left holding GL while
   // isLoaded() answers false.
   EXPECT_FALSE(GLBinding::load("libGL.so.1", "libMissingGLU.so"));
   EXPECT_FALSE(GLBinding::isLoaded());
   loader.libraries["libMissingGLU.so"] = {};
   EXPECT_TRUE(GLBinding::load("libGL.so.1", "libMissingGLU.so"));
   GLBinding::unload();
   // Each library is closed once. Had the failed load closed libGL.so.1 as well, its name would
   // stand here twice.
   EXPECT_EQ(loader.closed, (Lines{"libGL.so.1", "libMissingGLU.so"}));
}

// Each entry point has two pointers: the Library one found at load and the Call one that calls go
// through. A debug mode works by pointing Call at a wrapper, so the two differ while it is on.
TEST_F(GLBindingTest, UnloadAndLoadPutEveryCallPointerBackOnItsLibraryPointerWhateverModeWasOn)
{
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   GLDebugModes::enableOutline(true);
   EXPECT_NE(gGLTable.glDrawArraysCall, gGLTable.glDrawArraysLibrary);
   GLBinding::unload();
   EXPECT_EQ(glGetString(GL_EXTENSIONS), nullptr);
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
// Compares the pairs of every entry point in the list, not just those the outline mode wraps, and
// names the one that differs.
#define KORVAL_EXPECT_PAIR_EQUAL(group, result, name, parameters, arguments) \
   EXPECT_EQ(gGLTable.name##Call, gGLTable.name##Library) << #name;
   KORVAL_GL_ALL_ENTRY_POINTS(KORVAL_EXPECT_PAIR_EQUAL)
#undef KORVAL_EXPECT_PAIR_EQUAL
   // The flag stays on while the wrappers are gone, so asking again changes nothing.
   EXPECT_TRUE(GLDebugModes::isOutlineOn());
   // The flag belongs to the process and not to the fixture, so it has to be switched off here or
   // later tests would start with it on.
   GLDebugModes::enableOutline(false);
}

TEST_F(GLBindingTest, ExtensionGroupsAreBoundOnlyForExtensionsTheStringNames)
{
   // The loader offers both functions, so only the extension string can make the difference
   // between them: it names blend_minmax but not blend_color.
   for (const char* name : {"glBlendEquationEXT", "glBlendColorEXT"})
      loader.extensionSymbols[name] = recordingExtensionSymbol(name);
   gFakeGL.extensions = "GL_EXT_blend_minmax GL_ARB_texture_env_add";
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   GLBinding::detectExtensions();
   // Reaches its recorder, while glBlendColorEXT below still lands on its stub.
   glBlendEquationEXT(GL_FUNC_ADD);
   OutputCapture capture;
   glBlendColorEXT(0, 0, 0, 0);
   EXPECT_EQ(capture.texts(), (Lines{"Could not load this GL function: glBlendColorEXT"}));
   // The glGetString is the detection asking for the extension string. The stubbed call leaves no
   // trace here because it never reached the fake library.
   EXPECT_EQ(gFakeGL.calls, (Lines{"glGetString", "glBlendEquationEXT"}));
}

TEST_F(GLBindingTest, AnExtensionTheContextCantBindIsReportedByItsName)
{
   gFakeGL.extensions = "GL_EXT_compiled_vertex_array";
   // One of the extension's two functions is offered and the other is not, so the report must name
   // exactly the missing glUnlockArraysEXT, followed by the general line.
   loader.extensionSymbols["glLockArraysEXT"] = recordingExtensionSymbol("glLockArraysEXT");
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   OutputCapture capture;
   GLBinding::detectExtensions();
   const Lines printed = capture.texts();
   ASSERT_GE(printed.size(), 2u);
   EXPECT_EQ(printed[0], " Missing OpenGL extension 'glUnlockArraysEXT'");
   EXPECT_EQ(printed[1], "You are missing some OpenGL Extensions.  This is bad.");
}

// A Mesa llvmpipe compatibility context's string, trimmed to the names the
// detection reads and some it must not mistake for them.
const char* const kLlvmpipeExtensions =
   "GL_ARB_multisample GL_EXT_abgr GL_EXT_bgra GL_EXT_blend_color GL_EXT_blend_minmax GL_EXT_blend_subtract "
   "GL_EXT_compiled_vertex_array GL_EXT_copy_texture GL_EXT_draw_range_elements GL_EXT_fog_coord "
   "GL_EXT_multi_draw_arrays GL_EXT_packed_pixels GL_EXT_polygon_offset GL_EXT_rescale_normal "
   "GL_EXT_secondary_color GL_EXT_separate_specular_color GL_EXT_shadow_funcs GL_EXT_stencil_wrap "
   "GL_EXT_subtexture GL_EXT_texture GL_EXT_texture3D GL_EXT_texture_edge_clamp GL_EXT_texture_env_add "
   "GL_EXT_texture_env_combine GL_EXT_texture_env_dot3 GL_EXT_texture_lod_bias GL_EXT_texture_object "
   "GL_EXT_vertex_array GL_ARB_multitexture GL_ARB_texture_compression GL_ARB_texture_env_add "
   "GL_EXT_texture_compression_s3tc GL_EXT_texture_filter_anisotropic GL_NV_fog_distance GL_SGIS_texture_lod";

// One start of the detection: what the context offers, then what must be printed and published.
// The two lists hold whole console lines in printing order, with their leading spaces. The two
// strings of digits are console variables joined in the order given beside them.
struct DetectionCase
{
   // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
   // differ from the other labels.
   const char* label;
   const char* extensions;
   bool acceptsSwapInterval;
   Lines enabled;
   Lines disabled;
   // $FogCoordSupported, $TextureCompressionSupported, $AnisotropySupported,
   // $PalettedTextureSupported, $SwapIntervalSupported.
   const char* globals;
   // $pref::OpenGL::forcePalettedTexture and force16BitTexture after a start
   // that asked for paletted textures.
   const char* forcedAfter;
};

// Takes the fake libraries from GLBindingTest and adds the case as a parameter, so each case
// starts from a fresh loader and state.
class GLDetectionTest : public GLBindingTest, public ::testing::WithParamInterface<DetectionCase>
{
};

TEST_P(GLDetectionTest, SetsTheFlagsPrintsBothListsInOrderAndPublishesTheGlobals)
{
   const DetectionCase& c = GetParam();
   gFakeGL.extensions = c.extensions;
   gFakeGL.acceptsSwapInterval = c.acceptsSwapInterval;
   // Offers the functions of the extension groups to every case, whether or not its string names
   // them. Otherwise lines about missing functions would mix with the two lists compared below.
   for (const char* name : {"glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord2fARB",
                            "glMultiTexCoord2fvARB", "glCompressedTexImage3DARB", "glCompressedTexImage2DARB",
                            "glCompressedTexImage1DARB", "glCompressedTexSubImage3DARB", "glCompressedTexSubImage2DARB",
                            "glCompressedTexSubImage1DARB", "glGetCompressedTexImageARB", "glLockArraysEXT",
                            "glUnlockArraysEXT", "glFogCoordfEXT", "glFogCoordPointerEXT", "glColorTableEXT",
                            "glVertexArrayRangeNV", "glFlushVertexArrayRangeNV", "glBlendColorEXT",
                            "glBlendEquationEXT"})
      loader.extensionSymbols[name] = recordingExtensionSymbol(name);
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   // Both have to be set before the detection, which reads and may change them. They are console
   // variables that outlive a case, so each case sets them anew.
   Con::writeBoolVariable("$pref::OpenGL::forcePalettedTexture", true);
   Con::writeBoolVariable("$pref::OpenGL::force16BitTexture", false);
   // Any value other than zero will do: the check at the end wants to see the detection reset it.
   gGLCapabilities.metricsBucket = 3;

   // Starts after the load, whose many lines about missing functions would break the exact
   // comparison.
   OutputCapture capture;
   EXPECT_TRUE(GLBinding::detectExtensions());

   // The expected output is a heading, the enabled lines, a second heading, the disabled lines and
   // one empty line. An extension printed in the wrong list or out of order fails the comparison.
   Lines expected{"OpenGL Init: Enabled Extensions"};
   expected.insert(expected.end(), c.enabled.begin(), c.enabled.end());
   expected.push_back("OpenGL Init: Disabled Extensions");
   expected.insert(expected.end(), c.disabled.begin(), c.disabled.end());
   expected.push_back("");
   EXPECT_EQ(capture.texts(), expected);
   // The first heading and the enabled lines are normal output; the second heading, the disabled
   // lines and the closing empty line are warnings. The conditional takes the whole chain of
   // alternatives as its condition.
   for (const CapturedLine& line : capture.lines())
      EXPECT_EQ(line.level, line.text.find("Enabled") != std::string::npos || line.text.find("(Max") != std::string::npos ||
                                  std::find(c.enabled.begin(), c.enabled.end(), line.text) != c.enabled.end()
                               ? ConsoleLogNormal
                               : ConsoleLogWarning)
         << line.text;

   // Joined in the order listed in DetectionCase, so "11100" means fog coordinates, texture
   // compression and anisotropy, but neither paletted textures nor a swap interval.
   const std::string globals = std::string(Con::readVariable("$FogCoordSupported")) +
                               Con::readVariable("$TextureCompressionSupported") +
                               Con::readVariable("$AnisotropySupported") +
                               Con::readVariable("$PalettedTextureSupported") +
                               Con::readVariable("$SwapIntervalSupported");
   EXPECT_EQ(globals, c.globals);
   // Every case asked for paletted textures. With support the wish stays, "10"; without it the
   // wish is turned off and 16-bit textures are forced instead, "01".
   EXPECT_EQ(std::string(Con::readVariable("$pref::OpenGL::forcePalettedTexture")) +
                Con::readVariable("$pref::OpenGL::force16BitTexture"),
             c.forcedAfter);
   EXPECT_EQ(gGLCapabilities.metricsBucket, 0);
}

// In the order the detection prints them. Swap control has to stay last, because the null case
// below drops the final entry to get its own list.
const Lines kAllDisabled{"  ARB_multitexture",
                         "  EXT_blend_color",
                         "  EXT_blend_minmax",
                         "  EXT_paletted_texture",
                         "  EXT_compiled_vertex_array",
                         "  NV_vertex_array_range",
                         "  EXT_texture_env_combine",
                         "  EXT_packed_pixels",
                         "  EXT_fog_coord",
                         "  ARB_texture_compression",
                         "  EXT_texture_compression_s3tc",
                         "  3DFX_texture_compression_FXT1",
                         "  (ARB|EXT)_texture_env_add",
                         "  EXT_texture_filter_anisotropic",
                         "  WGL_EXT_swap_control"};

// The limits in the llvmpipe lines, 4 units and anisotropy 16, are the defaults of FakeGLState.
// The null case gives no string at all yet enables swap control, since that comes from the
// context's answer and not from the string. In the fxt1 case the format is listed as enabled while
// the texture compression global stays 0, so that one extension does not raise it.
INSTANTIATE_TEST_SUITE_P(
   Strings, GLDetectionTest,
   ::testing::Values(
      DetectionCase{"llvmpipe",
                    kLlvmpipeExtensions,
                    false,
                    {"  ARB_multitexture (Max Texture Units: 4)", "  EXT_blend_color", "  EXT_blend_minmax",
                     "  EXT_compiled_vertex_array", "  EXT_texture_env_combine", "  EXT_packed_pixels",
                     "  EXT_fog_coord", "  ARB_texture_compression", "  EXT_texture_compression_s3tc",
                     "  (ARB|EXT)_texture_env_add", "  EXT_texture_filter_anisotropic (Max anisotropy: 16)"},
                    {"  EXT_paletted_texture", "  NV_vertex_array_range", "  3DFX_texture_compression_FXT1",
                     "  WGL_EXT_swap_control"},
                    "11100",
                    "01"},
      DetectionCase{"empty", "", false, {}, kAllDisabled, "00000", "01"},
      DetectionCase{"null", nullptr, true, {"  WGL_EXT_swap_control"},
                    Lines(kAllDisabled.begin(), kAllDisabled.end() - 1), "00001", "01"},
      DetectionCase{"vertexArrayRangeWithItsPrefix",
                    "GL_NV_vertex_array_range GL_EXT_paletted_texture",
                    false,
                    {"  EXT_paletted_texture", "  NV_vertex_array_range"},
                    {"  ARB_multitexture", "  EXT_blend_color", "  EXT_blend_minmax", "  EXT_compiled_vertex_array",
                     "  EXT_texture_env_combine", "  EXT_packed_pixels", "  EXT_fog_coord",
                     "  ARB_texture_compression", "  EXT_texture_compression_s3tc",
                     "  3DFX_texture_compression_FXT1", "  (ARB|EXT)_texture_env_add",
                     "  EXT_texture_filter_anisotropic", "  WGL_EXT_swap_control"},
                    "00010",
                    "10"},
      DetectionCase{"fxt1",
                    "GL_3DFX_texture_compression_FXT1",
                    false,
                    {"  3DFX_texture_compression_FXT1"},
                    {"  ARB_multitexture", "  EXT_blend_color", "  EXT_blend_minmax", "  EXT_paletted_texture",
                     "  EXT_compiled_vertex_array", "  NV_vertex_array_range", "  EXT_texture_env_combine",
                     "  EXT_packed_pixels", "  EXT_fog_coord", "  ARB_texture_compression",
                     "  EXT_texture_compression_s3tc", "  (ARB|EXT)_texture_env_add",
                     "  EXT_texture_filter_anisotropic", "  WGL_EXT_swap_control"},
                    "00000",
                    "01"}),
   [](const ::testing::TestParamInfo<DetectionCase>& info) { return std::string(info.param.label); });

// The fake library would answer 4 if asked, but the string lacks GL_ARB_multitexture, so the count
// must be 1.
TEST_F(GLBindingTest, DetectionCountsOneTextureUnitWithoutMultitexture)
{
   gFakeGL.extensions = "GL_EXT_texture_filter_anisotropic";
   // A fraction, so a limit read or stored as a whole number would show up as 2.
   gFakeGL.maxAnisotropy = 2.5f;
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   GLBinding::detectExtensions();
   EXPECT_EQ(gGLCapabilities.maxTextureUnits, 1);
   EXPECT_FLOAT_EQ(gGLCapabilities.maxAnisotropy, 2.5f);
   EXPECT_FALSE(gGLCapabilities.textureEdgeClamp);
}

// After an unload the remaining flags still tell what the last detection found. A set flag such as
// extFogCoord is therefore no sign that a library is loaded; isLoaded() answers that.
TEST_F(GLBindingTest, UnloadClearsOnlyTheSwapControlFlag)
{
   gFakeGL.extensions = "GL_EXT_fog_coord";
   gFakeGL.acceptsSwapInterval = true;
   // Both functions of the fog group are offered, so the detection can bind the whole group before
   // the unload.
   loader.extensionSymbols["glFogCoordfEXT"] = recordingExtensionSymbol("glFogCoordfEXT");
   loader.extensionSymbols["glFogCoordPointerEXT"] = recordingExtensionSymbol("glFogCoordPointerEXT");
   ASSERT_TRUE(GLBinding::load("libGL.so.1", "libGLU.so.1"));
   GLBinding::detectExtensions();
   GLBinding::unload();
   EXPECT_FALSE(gGLCapabilities.swapControl);
   EXPECT_TRUE(gGLCapabilities.extFogCoord);
}
} // namespace
