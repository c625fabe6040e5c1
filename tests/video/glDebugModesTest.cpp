// The debug modes over a recording library: the outline's edges by mode and
// index type, the swap-and-clear, the metrics' counts per bucket, the modes
// excluding each other, and the script side.
#include "console/console.h"
#include "video/fakeGLLibrary.h"
#include "platform/glDebugModes.h"

#include <gtest/gtest.h>

namespace
{
using Lines = std::vector<std::string>;

// Logs into the same list as the fake GL calls, so a test can see that the swap came before the
// glClear.
GLboolean recordingSwap()
{
   gFakeGL.calls.push_back("swap");
   return GL_TRUE;
}

class GLDebugModesTest : public ::testing::Test
{
protected:
   // Both swap entries are replaced after load, so loading cannot put its own over them. The log
   // is emptied last, so a test sees only its own calls.
   GLDebugModesTest()
   {
      loader.libraries["libGL.so.1"] = recordingCoreSymbols();
      loader.libraries["libGLU.so.1"] = {};
      GLBinding::load("libGL.so.1", "libGLU.so.1");
      gGLTable.glSwapBuffersLibrary = recordingSwap;
      gGLTable.glSwapBuffersCall = recordingSwap;
      gFakeGL.calls.clear();
   }
   // The modes are global and would leak into the next test. The loader member outlives this body,
   // so the fake libraries are still in place while the modes switch off.
   ~GLDebugModesTest() override
   {
      GLDebugModes::enableOutline(false);
      GLDebugModes::enableMetrics(false);
   }
   FakeGLLoader loader;
};

// The lines batch of an outline: glBegin(GL_LINES), the vertices, glEnd.
Lines linesBatch(const Lines& vertices)
{
   // GL_LINES is 1, so a batch opens with "glBegin(1)". Without vertices the begin and end pair
   // remains: a count too small for one face is expected to give an empty batch, not silence.
   Lines calls{"glBegin(" + std::to_string(GL_LINES) + ")"};
   calls.insert(calls.end(), vertices.begin(), vertices.end());
   calls.push_back("glEnd");
   return calls;
}

struct OutlineCase
{
   const char* label;
   GLenum mode;
   GLsizei count;
   Lines calls;
};

class GLOutlineTest : public GLDebugModesTest, public ::testing::WithParamInterface<OutlineCase>
{
};

TEST_P(GLOutlineTest, DrawArraysFromTheFirstVertexAndDrawElementsOfEveryIndexTypeDrawTheSameEdges)
{
   const OutlineCase& c = GetParam();
   GLDebugModes::enableOutline(true);
   // Positions are offset by 10 in arrays and by the stored index in elements.
   glDrawArrays(c.mode, 10, c.count);
   Lines fromArrays = gFakeGL.calls;
   gFakeGL.calls.clear();

   Lines expected = c.calls;
   // Only vertex entries start with a digit, so "2" becomes "12" while "glBegin(1)" and "glEnd"
   // stay as they are.
   for (std::string& call : expected)
      if (std::isdigit(static_cast<unsigned char>(call[0])))
         call = std::to_string(std::stoi(call) + 10);
   EXPECT_EQ(fromArrays, expected) << "arrays";

   // Entry i holds 10 + i, the vertex glDrawArrays reaches from first = 10, so one expected list
   // serves both calls. Seven entries cover the largest count among the cases.
   const GLubyte bytes[] = {10, 11, 12, 13, 14, 15, 16};
   const GLushort shorts[] = {10, 11, 12, 13, 14, 15, 16};
   const GLuint ints[] = {10, 11, 12, 13, 14, 15, 16};
   for (auto [type, indices] : {std::pair<GLenum, const void*>{GL_UNSIGNED_BYTE, bytes},
                                {GL_UNSIGNED_SHORT, shorts},
                                {GL_UNSIGNED_INT, ints}})
   {
      glDrawElements(c.mode, c.count, type, indices);
      EXPECT_EQ(gFakeGL.calls, expected) << "elements of type " << type;
      gFakeGL.calls.clear();
   }
}

// Shared edges are drawn once. In the strip of four, edge 0-1 comes first, then each new vertex n
// adds n-2 to n and n-1 to n: 0-2, 1-2, 1-3, 2-3. Leftover vertices are dropped, so seven vertices
// in GL_TRIANGLES give two triangles, and three in a quad strip give none. The labels become test
// names and must stay unique.
INSTANTIATE_TEST_SUITE_P(
   Modes, GLOutlineTest,
   ::testing::Values(
      OutlineCase{"stripOfFour", GL_TRIANGLE_STRIP, 4, linesBatch({"0", "1", "0", "2", "1", "2", "1", "3", "2", "3"})},
      OutlineCase{"fanOfFour", GL_TRIANGLE_FAN, 4, linesBatch({"0", "1", "1", "2", "0", "2", "2", "3", "0", "3"})},
      OutlineCase{"sevenTrianglesVertices", GL_TRIANGLES, 7,
                  linesBatch({"0", "1", "1", "2", "0", "2", "3", "4", "4", "5", "3", "5"})},
      OutlineCase{"twoTrianglesShort", GL_TRIANGLES, 2, linesBatch({})},
      OutlineCase{"quads", GL_QUADS, 4, linesBatch({"0", "1", "1", "2", "2", "3", "0", "3"})},
      OutlineCase{"quadStripOfSix", GL_QUAD_STRIP, 6,
                  linesBatch({"0", "1", "0", "2", "1", "3", "2", "3", "2", "4", "3", "5", "4", "5"})},
      OutlineCase{"quadStripOfThree", GL_QUAD_STRIP, 3, linesBatch({})}),
   [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.label); });

TEST_F(GLDebugModesTest, OutlineDrawsLinesUnchangedAndAPolygonAsALineLoop)
{
   GLDebugModes::enableOutline(true);
   const GLubyte indices[] = {0, 1, 2};
   glDrawArrays(GL_LINES, 2, 4);
   glDrawArrays(GL_POLYGON, 0, 5);
   glDrawElements(GL_POLYGON, 3, GL_UNSIGNED_BYTE, indices);
   glDrawArrays(GL_POINTS, 0, 1);
   // GL_POLYGON turns into GL_LINE_LOOP, which is 2, with its range unchanged. Lines (1) and
   // points (0) pass through as they are.
   EXPECT_EQ(gFakeGL.calls,
             (Lines{"glDrawArrays(1,2,4)", "glDrawArrays(2,0,5)", "glDrawElements(2,3)", "glDrawArrays(0,0,1)"}));
}

TEST_F(GLDebugModesTest, OutlineClearsColourAndDepthAfterEachSwapAndOffRestoresTheLibrary)
{
   GLDebugModes::enableOutline(true);
   EXPECT_EQ(glSwapBuffers(), GL_TRUE);
   EXPECT_EQ(gFakeGL.calls, (Lines{"swap", "glClear(" + std::to_string(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) + ")"}));
   GLDebugModes::enableOutline(false);
   gFakeGL.calls.clear();
   glSwapBuffers();
   glDrawArrays(GL_TRIANGLES, 0, 3);
   EXPECT_EQ(gFakeGL.calls, (Lines{"swap", "glDrawArrays(4,0,3)"}));
}

TEST_F(GLDebugModesTest, MetricsCountDrawsAndTrianglesIntoTheCurrentBucketAndForward)
{
   GLDebugModes::enableMetrics(true);
   // The counters keep running across tests, so only differences from these starting values are
   // compared.
   const S32 before0 = gGLCapabilities.primCount[0];
   const S32 triangles0 = gGLCapabilities.triCount[0];
   const GLushort indices[10] = {};
   glDrawArrays(GL_TRIANGLES, 0, 7);
   EXPECT_EQ(gGLCapabilities.primCount[0] - before0, 1);
   // Seven vertices make 7 / 3 = 2 whole triangles. The lines drawn next raise the draw count but
   // add no triangle.
   EXPECT_EQ(gGLCapabilities.triCount[0] - triangles0, 2);
   glDrawElements(GL_LINES, 10, GL_UNSIGNED_SHORT, indices);
   EXPECT_EQ(gGLCapabilities.primCount[0] - before0, 2);
   EXPECT_EQ(gGLCapabilities.triCount[0] - triangles0, 2);

   gGLCapabilities.metricsBucket = 3;
   const S32 before3 = gGLCapabilities.primCount[3];
   const S32 triangles3 = gGLCapabilities.triCount[3];
   glDrawArrays(GL_TRIANGLE_STRIP, 0, 6);
   glDrawElements(GL_TRIANGLE_FAN, 5, GL_UNSIGNED_SHORT, indices);
   // The bucket is global, and the first half of this test counts on bucket 0 being current.
   gGLCapabilities.metricsBucket = 0;
   EXPECT_EQ(gGLCapabilities.primCount[3] - before3, 2);
   // A strip or fan of n vertices holds n - 2 triangles: 6 gives 4 and 5 gives 3.
   EXPECT_EQ(gGLCapabilities.triCount[3] - triangles3, 4 + 3);
   EXPECT_EQ(gFakeGL.calls, (Lines{"glDrawArrays(4,0,7)", "glDrawElements(1,10)", "glDrawArrays(5,0,6)",
                                   "glDrawElements(6,5)"}));
}

TEST_F(GLDebugModesTest, TheModesExcludeEachOtherBothWays)
{
   GLDebugModes::enableOutline(true);
   GLDebugModes::enableMetrics(true);
   EXPECT_FALSE(GLDebugModes::isMetricsOn());
   GLDebugModes::enableOutline(false);
   GLDebugModes::enableMetrics(true);
   GLDebugModes::enableOutline(true);
   EXPECT_FALSE(GLDebugModes::isOutlineOn());
   EXPECT_TRUE(GLDebugModes::isMetricsOn());
   // The refused outline must not have hooked the swap, or frames would be cleared while only
   // metrics is on.
   EXPECT_EQ(gGLTable.glSwapBuffersCall, gGLTable.glSwapBuffersLibrary);
}

TEST_F(GLDebugModesTest, ScriptsSwitchTheModesAndSeeTheCountersOnlyAfterTheFirstMetricsCall)
{
   EXPECT_STREQ(Con::readVariable("$OpenGL::triCount0"), "");
   // Even a call with 0 makes the counters readable from scripts; before it the variable reads as
   // empty.
   Con::evaluateText("GLEnableMetrics(0);");
   EXPECT_STREQ(Con::readVariable("$OpenGL::triCount0"), std::to_string(gGLCapabilities.triCount[0]).c_str());
   // The script's assignment reaches the engine's own counter: one draw after the zero, the
   // variable reads "1".
   Con::evaluateText("$OpenGL::primCount2 = 0; GLEnableMetrics(true);");
   EXPECT_TRUE(GLDebugModes::isMetricsOn());
   gGLCapabilities.metricsBucket = 2;
   glDrawArrays(GL_TRIANGLES, 0, 9);
   gGLCapabilities.metricsBucket = 0;
   EXPECT_STREQ(Con::readVariable("$OpenGL::primCount2"), "1");
   // Metrics has to go off first, since outline is refused while it is on.
   Con::evaluateText("GLEnableMetrics(false); GLEnableOutline(1);");
   EXPECT_TRUE(GLDebugModes::isOutlineOn());
}
} // namespace
