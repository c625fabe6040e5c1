// The video layer with recording devices and a recording application object:
// the device rules, the mode functions, the lists, start-up's preferences,
// the texture hooks and canvas reset, the busy guard, gamma, and destruction.
#include "console/console.h"
#include "platform/gameInterface.h"
#include "platform/platformVideo.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Lines = std::vector<std::string>;

// One log for the devices and the application object, in call order.
Lines gLog;

// Stands in for a real display device: each operation under test leaves one line in gLog, so a
// test can compare the full order of calls. The public fields let a test make the start or the
// gamma read fail.
class RecordingDevice : public DisplayDevice
{
public:
   // The modes go straight into the base class's list, since enumerateModes does nothing here.
   // Without modes the device still starts; only the resolution lists and steps need them.
   RecordingDevice(const char* name, std::vector<Resolution> modes = {})
   {
      mName = name;
      mResolutions = std::move(modes);
   }
   // Makes the moment of destruction visible, which is how the tests see that a device was dropped
   // by the rules or by Video::destroy.
   ~RecordingDevice() override { gLog.push_back(std::string("destroy ") + mName); }

   bool startResult = true;
   // Runs inside startDevice, after it was logged.
   std::function<void()> duringStart;
   bool gammaReadable = true;
   // The stored gamma. With the script setting at its neutral 0.5 it is applied unchanged, which
   // gives the "gamma 0.80" lines.
   F32 gamma = 0.8f;

   void enumerateModes() override {}
   bool startDevice(U32 width, U32 height, U32 bpp, bool fullScreen) override
   {
      gLog.push_back(std::string("start ") + mName + " " + Resolution{width, height, bpp}.text() +
                     (fullScreen ? " f" : " w"));
      // Runs between the log line and the mode report, so whatever the hook triggers would show up
      // after "start".
      if (duringStart)
         duringStart();
      // The device itself tells Video which mode is current, and only after a successful start.
      // The mode functions build on that: toggling and stepping begin from the reported mode.
      if (startResult)
         Video::setCurrentMode(Resolution{width, height, bpp}, fullScreen);
      return startResult;
   }
   void stopDevice() override { gLog.push_back(std::string("stop ") + mName); }
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint) override
   {
      // A typical line is "mode 800 600 16 w repaint": size and depth, then f for full screen or w
      // for windowed, then the flags that were set.
      gLog.push_back(std::string("mode ") + Resolution{width, height, bpp}.text() + (fullScreen ? " f" : " w") +
                     (forceIt ? " force" : "") + (repaint ? " repaint" : ""));
      Video::setCurrentMode(Resolution{width, height, bpp}, fullScreen);
      return true;
   }
   void presentFrame() override { gLog.push_back("present"); }
   bool readGammaCorrection(F32& value) override
   {
      // Logged before the outcome is known, so failed reads count too. On failure the caller's
      // value is left untouched.
      gLog.push_back("read gamma");
      if (gammaReadable)
         value = gamma;
      return gammaReadable;
   }
   bool applyGammaCorrection(F32 value) override
   {
      char text[32];
      // Two decimals hide float rounding, so 0.8f with an offset can be compared as text.
      std::snprintf(text, sizeof(text), "gamma %.2f", value);
      gLog.push_back(text);
      return true;
   }
   bool setVerticalSync(bool on) override { return on; }
};

// Writes to the same log as the devices, so tests can check that textures are given up before a
// device stops and restored after the next one starts.
class RecordingApplication : public GameInterface
{
public:
   void onTexturesLost() override { gLog.push_back("textures lost"); }
   void onTexturesRestored() override { gLog.push_back("textures restored"); }
   void resetCanvasScripts() override { gLog.push_back("resetCanvas"); }
};

class VideoLayerTest : public ::testing::Test
{
protected:
   // Console variables outlive a test, so each preference the tests set is blanked, giving the
   // state of a fresh profile. The log is cleared too, as the previous fixture's teardown wrote
   // its destroy lines into it.
   VideoLayerTest()
   {
      gLog.clear();
      for (const char* name : {"displayDevice", "fullScreen", "resolution", "windowedRes", "allowOpenGL", "allowD3D",
                               "preferOpenGL", "appliedPref", "clipHigh", "only16"})
         Con::writeVariable((std::string("$pref::Video::") + name).c_str(), "");
   }
   ~VideoLayerTest() override
   {
      // The gamma setting is global as well and goes back to the neutral 0.5 first, while the
      // devices still exist. The application object is a member, so it is still alive for calls
      // made during teardown.
      Video::applyGammaSetting(0.5f);
      Video::destroy();
      Video::resetState();
   }

   // Video takes ownership; the returned pointer is only for adjusting the device afterwards. It
   // dangles once Video destroys the device, which the rules can do inside setDevice.
   RecordingDevice* install(const char* name, std::vector<Resolution> modes = {})
   {
      auto device = std::make_unique<RecordingDevice>(name, std::move(modes));
      RecordingDevice* kept = device.get();
      Video::installDevice(std::move(device));
      return kept;
   }
   // The log without the lines of the start a test set up with.
   void startFresh(const char* name, U32 width = 640, U32 height = 480, U32 bpp = 32)
   {
      // Windowed, and the result is not checked. Clearing the log also drops the first start's
      // gamma and canvas lines, so later expectations hold only what the test itself causes.
      Video::setDevice(name, width, height, bpp, false);
      gLog.clear();
   }

   // Being constructed is enough for its lines to reach the log; the tests never hand it to Video.
   RecordingApplication application;
   OutputCapture capture;
};

struct RuleCase
{
   const char* label;
   // Installed in this order, which is also the order of the device list.
   std::vector<const char*> listed;
   // "$pref::Video::" name=value pairs.
   std::vector<std::pair<const char*, const char*>> preferences;
   const char* requested;
   bool result;
   Lines log;
   // Device names separated by tabs, after the rules have removed those not allowed.
   const char* listAfter;
   // "1" once the first-start choice between the devices is settled, empty when it was not
   // recorded.
   const char* appliedPrefAfter;
};

class DeviceRulesTest : public VideoLayerTest, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(DeviceRulesTest, ChooseStartOrRedirect)
{
   const RuleCase& c = GetParam();
   for (const char* name : c.listed)
      install(name);
   // Written before the case's own preferences, so a case can override it, as the redirect without
   // a mode does. The size differs from the requested 640 480 32, so the log shows whether a
   // redirect took place.
   Con::writeVariable("$pref::Video::windowedRes", "800 600 16");
   for (const auto& [name, value] : c.preferences)
      Con::writeVariable((std::string("$pref::Video::") + name).c_str(), value);
   EXPECT_EQ(Video::setDevice(c.requested, 640, 480, 32, false), c.result);
   EXPECT_EQ(gLog, c.log);
   EXPECT_EQ(Video::getDeviceList(), c.listAfter);
   EXPECT_STREQ(Con::readVariable("$pref::Video::appliedPref"), c.appliedPrefAfter);
}

// A first start has no device to stop, so no texture lines appear. Gamma is read once and applied,
// and the canvas is reset last.
const Lines kOpenGLStarts{"start OpenGL 640 480 32 w", "read gamma", "gamma 0.80", "resetCanvas"};

// A device that isn't allowed is destroyed while another allowed one is there. Asking for D3D
// directly keeps 640 480 32; asking for OpenGL and being sent to D3D takes 800 600 16 from the
// preference. With both allowed nothing is destroyed, yet the first OpenGL request still goes to
// D3D unless preferOpenGL is set. Names match by exact case: "opengl" fails and starts nothing.
INSTANTIATE_TEST_SUITE_P(
   Cases, DeviceRulesTest,
   ::testing::Values(
      // A fresh profile allows nothing, yet OpenGL alone is all there is.
      RuleCase{"freshProfileOnlyOpenGL", {"OpenGL"}, {}, "OpenGL", true, kOpenGLStarts, "OpenGL", "1"},
      RuleCase{"lowerCaseName", {"OpenGL"}, {}, "opengl", false, {}, "OpenGL", ""},
      RuleCase{"openGLNotAllowedAskD3D",
               {"OpenGL", "D3D", "Voodoo2"},
               {{"allowD3D", "1"}},
               "D3D",
               true,
               {"destroy OpenGL", "start D3D 640 480 32 w", "read gamma", "gamma 0.80", "resetCanvas"},
               "D3D\tVoodoo2",
               ""},
      RuleCase{"openGLNotAllowedAskOpenGL",
               {"OpenGL", "D3D"},
               {{"allowD3D", "1"}},
               "OpenGL",
               true,
               {"destroy OpenGL", "start D3D 800 600 16 w", "read gamma", "gamma 0.80", "resetCanvas"},
               "D3D",
               ""},
      RuleCase{"d3dNotAllowedAskD3D",
               {"OpenGL", "D3D"},
               {{"allowOpenGL", "1"}},
               "D3D",
               true,
               {"destroy D3D", "start OpenGL 800 600 16 w", "read gamma", "gamma 0.80", "resetCanvas"},
               "OpenGL",
               ""},
      RuleCase{"bothAllowedFirstOpenGLGoesToD3D",
               {"OpenGL", "D3D"},
               {{"allowOpenGL", "1"}, {"allowD3D", "1"}},
               "OpenGL",
               true,
               {"start D3D 800 600 16 w", "read gamma", "gamma 0.80", "resetCanvas"},
               "OpenGL\tD3D",
               "1"},
      RuleCase{"bothAllowedPreferOpenGL",
               {"OpenGL", "D3D"},
               {{"allowOpenGL", "1"}, {"allowD3D", "1"}, {"preferOpenGL", "1"}},
               "OpenGL",
               true,
               kOpenGLStarts,
               "OpenGL\tD3D",
               "1"},
      // The redirect keeps the values it was given when the preference holds no mode.
      RuleCase{"redirectWithoutAModePreference",
               {"OpenGL", "D3D"},
               {{"allowD3D", "1"}, {"windowedRes", ""}},
               "OpenGL",
               true,
               {"destroy OpenGL", "start D3D 640 480 32 w", "read gamma", "gamma 0.80", "resetCanvas"},
               "D3D",
               ""}),
   [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.label); });

TEST_F(VideoLayerTest, AfterTheFirstRedirectTheNextOpenGLRequestStartsOpenGL)
{
   install("OpenGL");
   install("D3D");
   Con::writeVariable("$pref::Video::allowOpenGL", "1");
   Con::writeVariable("$pref::Video::allowD3D", "1");
   Con::writeVariable("$pref::Video::windowedRes", "800 600 16");
   // The first request is redirected to D3D and marks the choice as applied, which is why the
   // identical second request is taken literally.
   ASSERT_TRUE(Video::setDevice("OpenGL", 640, 480, 32, false));
   gLog.clear();
   ASSERT_TRUE(Video::setDevice("OpenGL", 640, 480, 32, false));
   // The order matters: textures go before their device stops and return only once the new one
   // runs. There is no "read gamma" line, because the value from the first start is reused.
   EXPECT_EQ(gLog, (Lines{"textures lost", "stop D3D", "start OpenGL 640 480 32 w", "textures restored",
                          "gamma 0.80", "resetCanvas"}));
}

TEST_F(VideoLayerTest, AFailedStartKeepsTheDeviceCurrentAndTheTexturesPending)
{
   install("OpenGL");
   RecordingDevice* failing = install("Broken");
   startFresh("OpenGL");
   // Set after the working start, so that OpenGL is running and there is something to stop.
   failing->startResult = false;
   capture.clear();
   EXPECT_FALSE(Video::setDevice("Broken", 640, 480, 32, false));
   // The log ends at the failed start: no textures restored, no gamma, no canvas reset. OpenGL is
   // already stopped and is not started again, so the textures stay pending.
   EXPECT_EQ(gLog, (Lines{"textures lost", "stop OpenGL", "start Broken 640 480 32 w"}));
   // The failed device is current even though setDevice returned false, so callers can't take
   // false to mean that the old device is still in use.
   EXPECT_EQ(Video::currentDevice(), failing);
   EXPECT_TRUE(Video::texturesPending());
   const Lines printed = capture.texts();
   ASSERT_FALSE(printed.empty());
   EXPECT_EQ(printed.front(), "Deactivating the previous display device...");
   EXPECT_EQ(printed.back(), "Max Texture Size reported as: 0 !");
}

TEST_F(VideoLayerTest, ModeFunctionsFillInDefaultsAndGoToTheCurrentDevice)
{
   install("OpenGL");
   startFresh("OpenGL", 640, 480, 32);
   // Zeros stand for defaults: the device receives 320 320 16.
   EXPECT_TRUE(Video::setScreenMode(0, 0, 0, false));
   // The depth of 24 is not passed on; the device sees 16.
   Con::evaluateText("setRes(800, 600, 24);");
   Con::evaluateText("setRes(1024, 768, 16);");
   Con::evaluateText("setScreenMode(1024, 768, 32, true);");
   // Keeps the size and depth and flips only the window state, from "f" to "w".
   Con::evaluateText("toggleFullScreen();");
   EXPECT_EQ(gLog, (Lines{"mode 320 320 16 w repaint", "mode 800 600 16 w repaint", "mode 1024 768 16 w repaint",
                          "mode 1024 768 32 f repaint", "mode 1024 768 32 w repaint"}));
   EXPECT_STREQ(Con::evaluateText("getRes();"), "1024 768 32");
}

TEST_F(VideoLayerTest, SwitchBitDepthFlipsTheDepthOnlyInFullScreen)
{
   install("OpenGL");
   Video::setDevice("OpenGL", 1024, 768, 16, true);
   gLog.clear();
   // Each call flips the depth that is current: 16 becomes 32, then 32 becomes 16, with the size
   // unchanged.
   EXPECT_STREQ(Con::evaluateText("return switchBitDepth();"), "1");
   EXPECT_STREQ(Con::evaluateText("return switchBitDepth();"), "1");
   EXPECT_EQ(gLog, (Lines{"mode 1024 768 32 f repaint", "mode 1024 768 16 f repaint"}));
}

struct StepCase
{
   const char* label;
   Resolution current;
   bool next;
   // The expected log line, or null when the step must be refused and the device left alone.
   const char* logged;
};

class ResolutionStepTest : public VideoLayerTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(ResolutionStepTest, StepsToTheNeighbourAtTheCurrentDepth)
{
   const StepCase& c = GetParam();
   // Depths are mixed on purpose: the entry next to the current one often has the other depth and
   // must be passed over.
   install("OpenGL", {{640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {1024, 768, 16}, {1280, 1024, 32}});
   startFresh("OpenGL", c.current.width, c.current.height, c.current.bpp);
   const bool switched = c.next ? Video::nextResolution() : Video::prevResolution();
   EXPECT_EQ(switched, c.logged != nullptr);
   EXPECT_EQ(gLog, c.logged ? Lines{c.logged} : Lines{});
}

// From 800 600 16 the previous entry is 640 480 32, so the step goes on to 640 480 16. From 640
// 480 32 the next step passes both the 800 and the 1024 entry to reach 1280 1024 32.
INSTANTIATE_TEST_SUITE_P(
   Cases, ResolutionStepTest,
   ::testing::Values(StepCase{"nextFrom800", {800, 600, 16}, true, "mode 1024 768 16 w repaint"},
                     StepCase{"prevFrom800", {800, 600, 16}, false, "mode 640 480 16 w repaint"},
                     StepCase{"prevFrom1024", {1024, 768, 16}, false, "mode 800 600 16 w repaint"},
                     // Nothing larger at 16 bits: the last entry, at 32, is refused.
                     StepCase{"nextFromTheLargest", {1024, 768, 16}, true, nullptr},
                     StepCase{"nextAt32", {640, 480, 32}, true, "mode 1280 1024 32 w repaint"}),
   [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.label); });

TEST_F(VideoLayerTest, ResolutionFiltersRemoveModesForGood)
{
   install("OpenGL", {{1280, 1024, 32}, {640, 480, 16}, {640, 480, 32}, {1152, 864, 16}, {1600, 1200, 16}});
   startFresh("OpenGL");
   EXPECT_EQ(Video::listResolutions(), "1280 1024 32\t640 480 16\t640 480 32\t1152 864 16\t1600 1200 16");
   // Drops 1280 1024 32 and 1600 1200 16 and keeps 1152 864 16. Listing applies the filter to the
   // device's own modes, so setting the preference back to 0 brings nothing back.
   Con::writeVariable("$pref::Video::clipHigh", "1");
   EXPECT_EQ(Video::listResolutions(), "640 480 16\t640 480 32\t1152 864 16");
   Con::writeVariable("$pref::Video::clipHigh", "0");
   Con::writeVariable("$pref::Video::only16", "1");
   // With clipHigh off again, only 640 480 32 goes this time; the large modes are still gone from
   // the earlier listing.
   EXPECT_STREQ(Con::evaluateText("getResolutionList(\"OpenGL\");"), "640 480 16\t1152 864 16");
   Con::writeVariable("$pref::Video::only16", "0");
   EXPECT_EQ(Video::listResolutions(), "640 480 16\t1152 864 16");
}

struct StartUpCase
{
   // "1" makes start-up read the resolution preference, anything else windowedRes; the test writes
   // its value to the matching one.
   const char* fullScreen;
   const char* preference;
   const char* started;
   // The one line about a size no display takes; null when none is due.
   const char* warning = nullptr;
};

class StartUpPreferenceTest : public VideoLayerTest, public ::testing::WithParamInterface<StartUpCase>
{
};

TEST_P(StartUpPreferenceTest, TheModePreferenceIsSplitAtBlanksAndX)
{
   const StartUpCase& c = GetParam();
   install("OpenGL");
   Con::writeVariable("$pref::Video::fullScreen", c.fullScreen);
   Con::writeVariable(*c.fullScreen == '1' ? "$pref::Video::resolution" : "$pref::Video::windowedRes", c.preference);
   Con::writeVariable("$pref::Video::displayDevice", "OpenGL");
   SCOPED_TRACE(c.preference);
   capture.clear();
   Platform::chooseDisplayDevice();
   ASSERT_FALSE(gLog.empty());
   // Only the first line is compared, as the gamma and canvas lines follow each successful start.
   EXPECT_EQ(gLog.front(), c.started);
   const Lines printed = capture.texts();
   ASSERT_FALSE(printed.empty());
   // A warning has to come before the activation message. When none is due, the activation message
   // being first proves that nothing was printed ahead of it.
   if (c.warning)
      EXPECT_EQ(printed.front(), c.warning);
   else
      EXPECT_EQ(printed.front(), "Activating the OpenGL display device...");
}

// Width and height are raised to 320 separately, so "1024 200 32" becomes 1024 320 and keeps its
// depth of 32. Text that isn't a size loses everything, depth included: "-640 480 32" gives 320
// 320 16. An empty preference takes the same defaults without a warning, and a missing depth
// becomes 16.
INSTANTIATE_TEST_SUITE_P(
   Cases, StartUpPreferenceTest,
   ::testing::Values(
      StartUpCase{"0", "1024 768", "start OpenGL 1024 768 16 w"},
      StartUpCase{"1", "1024x768x32", "start OpenGL 1024 768 32 f"},
      StartUpCase{"0", "", "start OpenGL 320 320 16 w"},
      StartUpCase{"0", "  800  600 24", "start OpenGL 800 600 24 w"},
      StartUpCase{"0", "320 240 32", "start OpenGL 320 320 32 w",
                  "$pref::Video::windowedRes is \"320 240 32\", below the smallest size (320 x 320): 320 x 320 is "
                  "taken instead."},
      StartUpCase{"0", "100 100 32", "start OpenGL 320 320 32 w",
                  "$pref::Video::windowedRes is \"100 100 32\", below the smallest size (320 x 320): 320 x 320 is "
                  "taken instead."},
      StartUpCase{"0", "1024 200 32", "start OpenGL 1024 320 32 w",
                  "$pref::Video::windowedRes is \"1024 200 32\", below the smallest size (320 x 320): 1024 x 320 is "
                  "taken instead."},
      StartUpCase{"0", "banana", "start OpenGL 320 320 16 w",
                  "$pref::Video::windowedRes is \"banana\", which is not a size (width height depth): the default "
                  "320 x 320 is taken instead."},
      StartUpCase{"0", "-640 480 32", "start OpenGL 320 320 16 w",
                  "$pref::Video::windowedRes is \"-640 480 32\", which is not a size (width height depth): the "
                  "default 320 x 320 is taken instead."},
      StartUpCase{"1", "200x150x32", "start OpenGL 320 320 32 f",
                  "$pref::Video::resolution is \"200x150x32\", below the smallest size (320 x 320): 320 x 320 is "
                  "taken instead."}));

TEST_F(VideoLayerTest, StartUpTriesThePreferredDeviceThenTheKnownNames)
{
   install("OpenGL");
   capture.clear();
   Con::writeVariable("$pref::Video::displayDevice", "Glide");
   Platform::chooseDisplayDevice();
   const Lines printed = capture.texts();
   ASSERT_GE(printed.size(), 2u);
   // An unknown preferred name is reported but doesn't end the search; the known names are tried
   // next.
   EXPECT_EQ(printed[0], "\"Glide\" display device not found!");
   EXPECT_EQ(printed[1], "Activating the OpenGL display device...");
   EXPECT_EQ(Video::currentDevice(), Video::findDevice("OpenGL"));
}

TEST_F(VideoLayerTest, InitDisplayWithoutAProbeFindsNothingAndEndsWithTheWarnings)
{
   Platform::initDisplay(Point2I(320, 320), "Korval");
   // The empty quotes come from the blank displayDevice preference, which is tried first. OpenGL,
   // D3D and Voodoo2 follow in that order, each with its own warning.
   EXPECT_EQ(capture.texts(), (Lines{"Video Init:", "   Accelerated OpenGL display device not detected.",
                                     "   Accelerated D3D device not detected.",
                                     "   Voodoo 2 display device not detected.", "", "\"\" display device not found!",
                                     "\"OpenGL\" display device not found!", "\"D3D\" display device not found!",
                                     "\"Voodoo2\" display device not found!"}));
}

TEST_F(VideoLayerTest, InitDisplayInstallsWhatTheProbeDetects)
{
   const Video::DeviceProbe previous =
      Video::installOpenGLProbe([]() -> std::unique_ptr<DisplayDevice> { return std::make_unique<RecordingDevice>("OpenGL"); });
   Platform::initDisplay(Point2I(320, 320), "Korval");
   // Put back at once, because the test for a missing probe depends on none being installed.
   Video::installOpenGLProbe(previous);
   EXPECT_EQ(Video::getDeviceList(), "OpenGL");
   EXPECT_EQ(gLog.front(), "start OpenGL 320 320 16 w");
   const Lines printed = capture.texts();
   EXPECT_EQ(printed[1], "   Accelerated OpenGL display device detected.");
}

TEST_F(VideoLayerTest, AStartThatDeactivatesTheWindowSeesNoNestedStop)
{
   RecordingDevice* device = install("OpenGL");
   // Imitates a window that loses and regains the foreground while the device is still starting.
   device->duringStart = [] {
      Video::deactivate(true);
      Video::reactivate(true);
   };
   // Full screen matters here: a windowed device is not stopped on losing the foreground, so the
   // guard would go untested.
   Video::setDevice("OpenGL", 640, 480, 32, true);
   EXPECT_EQ(gLog, (Lines{"start OpenGL 640 480 32 f", "read gamma", "gamma 0.80", "resetCanvas"}));
}

TEST_F(VideoLayerTest, LosingTheForegroundStopsAFullScreenDeviceAndRegainingItRestartsIt)
{
   install("OpenGL");
   Video::setDevice("OpenGL", 640, 480, 32, true);
   gLog.clear();
   Video::deactivate(false);
   EXPECT_TRUE(Video::isDeactivated());
   Video::reactivate(false);
   EXPECT_FALSE(Video::isDeactivated());
   // The restart uses the mode that was running. Unlike a call to setDevice, it does not reset the
   // canvas.
   EXPECT_EQ(gLog, (Lines{"textures lost", "stop OpenGL", "start OpenGL 640 480 32 f", "textures restored",
                          "gamma 0.80"}));
   gLog.clear();
   // Switches to a window; from here on, losing and regaining the foreground must leave the device
   // alone.
   Video::setScreenMode(640, 480, 32, false);
   gLog.clear();
   Video::deactivate(false);
   Video::reactivate(false);
   EXPECT_EQ(gLog, Lines{});
}

TEST_F(VideoLayerTest, GammaFollowsTheScriptSettingAsAnOffsetToTheStoredGamma)
{
   RecordingDevice* device = install("OpenGL");
   device->gammaReadable = false;
   startFresh("OpenGL");
   EXPECT_EQ(gLog, Lines{}) << "an unreadable gamma is not applied at start";
   Con::evaluateText("videoSetGammaCorrection(1.0);");
   // The read is tried again at the request, but with no stored gamma to offset from, nothing is
   // applied.
   EXPECT_EQ(gLog, (Lines{"read gamma"})) << "nor at a request";
   device->gammaReadable = true;
   Con::evaluateText("videoSetGammaCorrection(0.5);");
   EXPECT_EQ(gLog, (Lines{"read gamma", "read gamma", "gamma 0.80"})) << "the next request reads again";
   gLog.clear();
   Con::evaluateText("videoSetGammaCorrection(0.5);");
   EXPECT_EQ(gLog, Lines{});
   Con::evaluateText("videoSetGammaCorrection(1.0);");
   Con::evaluateText("videoSetGammaCorrection(1.0);");
   Con::evaluateText("videoSetGammaCorrection(7);");
   // Setting 1.0 lies 0.5 above neutral, which is taken off the stored gamma: 0.8 - 0.5 = 0.30.
   // Repeating 1.0 changes nothing, and neither does 7, so three requests give one line.
   EXPECT_EQ(gLog, (Lines{"gamma 0.30"}));
}

TEST_F(VideoLayerTest, GammaHalfRightAfterStartAppliesNothing)
{
   install("OpenGL");
   startFresh("OpenGL");
   // The start already applied the stored gamma at the neutral setting, so asking for 0.5 is no
   // change.
   Con::evaluateText("videoSetGammaCorrection(0.5);");
   EXPECT_EQ(gLog, Lines{});
}

TEST_F(VideoLayerTest, DestroyStopsTheCurrentDeviceAndDestroysEveryDevice)
{
   install("OpenGL");
   install("D3D");
   install("Voodoo2");
   // Both devices are allowed so that the rules destroy neither, and OpenGL is preferred so that
   // the first request isn't redirected to D3D.
   Con::writeVariable("$pref::Video::allowOpenGL", "1");
   Con::writeVariable("$pref::Video::allowD3D", "1");
   Con::writeVariable("$pref::Video::preferOpenGL", "1");
   startFresh("OpenGL");
   Platform::shutdownVideo();
   // The current device is stopped before anything is destroyed; destruction then follows the
   // order of installation.
   EXPECT_EQ(gLog, (Lines{"stop OpenGL", "destroy OpenGL", "destroy D3D", "destroy Voodoo2"}));
   EXPECT_EQ(Video::getDeviceList(), "");
   EXPECT_EQ(Video::listResolutions(), "");
}
} // namespace
