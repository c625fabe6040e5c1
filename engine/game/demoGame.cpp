// The application object: start-up and tear-down of the whole run, and the
// event handlers.
#include "game/demoGame.h"

#include "console/console.h"
#include "console/namespace.h"
#include "console/objects/simConsoleEvents.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "dgl/sdlGlContext.h"
#include "game/engineSubsystems.h"
#include "game/gameStartUp.h"
#include "game/menuPopUps.h"
#include "platform/actionMapServices.h"
#include "platform/applicationCanvas.h"
#include "platform/displayConnection.h"
#include "platform/netServices.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"
#include "platform/profiler.h"
#include "platform/socketEvents.h"
#include "platform/textureServices.h"
#include "platform/winConsole.h"
#include "video/openGLDevice.h"

#include <cstdio>
#include <string>

namespace
{
// The one application object of the process, made before main runs.
DemoGame gDemoGame;

// The warnings and errors printed while the game starts and the console
// window is off: a start-up that fails writes them to stderr before its
// message box, so that a syntax error in the entry script is seen with a
// display too, where nothing else shows the console.
class UnseenStartUpProblems
{
public:
   UnseenStartUpProblems() { Con::attachOutputListener(&note); }
   ~UnseenStartUpProblems()
   {
      Con::detachOutputListener(&note);
      sText.clear();
   }
   UnseenStartUpProblems(const UnseenStartUpProblems&) = delete;
   UnseenStartUpProblems& operator=(const UnseenStartUpProblems&) = delete;

   void writeToStandardError() const
   {
      std::fputs(sText.c_str(), stderr);
      std::fflush(stderr);
   }

private:
   static void note(ConsoleLogLevel level, const char* text)
   {
      if (level == ConsoleLogNormal || WinConsole::isEnabled())
         return;
      sText += text;
      sText += '\n';
   }

   static std::string sText;
};

std::string UnseenStartUpProblems::sText;
} // namespace

DemoGame::DemoGame(const FrameServices& frameServices)
   : mFrameServices(frameServices), mServerTime(0), mLastServerTick(0), mFramesDrawn(0), mLastAudioUpdate(0)
{
   installEngineSubsystems(services());
   installMenuPopUps();
}

void DemoGame::onTexturesLost()
{
   services().textures().zombify();
}

void DemoGame::onTexturesRestored()
{
   services().textures().resurrect();
}

void DemoGame::redrawWindow()
{
   if (ApplicationCanvas* canvas = services().canvas())
      canvas->reset();
}

void DemoGame::resetCanvasScripts()
{
   Con::evaluateText("resetCanvas();");
}

void DemoGame::onWindowFocusChange(bool active)
{
   if (isRunning() && Con::functionExists("onWindowFocusChange"))
   {
      const char* argv[2] = {"onWindowFocusChange", active ? "1" : "0"};
      Con::executeFunction(2, argv);
   }
}

bool DemoGame::startUp(S32 argc, const char** argv)
{
   Platform::chooseBackEnds(services());
   // The GL context draws on the display's window and hands screenshots to
   // the image writers, so it is chosen here, above both.
   if (services().display().reachesDesktop())
      services().installGlContext(std::make_unique<SdlGlContext>());
   Video::installOpenGLProbe(OpenGLDevice::create);
   if (!initLibraries(services()))
   {
      services().useHeadlessDevices();
      return false;
   }

   // Published before "-project" and its folder are taken off.
   Con::writeIntVariable("Game::argc", argc);
   for (S32 i = 0; i < argc; ++i)
   {
      char name[32];
      formatString(name, sizeof(name), "Game::argv%d", i);
      Con::writeVariable(name, argv[i]);
   }

   UnseenStartUpProblems problems;
   if (initGame(services(), argc, argv))
      return true;
   problems.writeToStandardError();
   Platform::alertStartUpFailure("Error", "Failed to initialize game, shutting down.");
   shutdownGame();
   shutdownLibraries(services());
   services().useHeadlessDevices();
   return false;
}

void DemoGame::tearDown()
{
   shutdownGame();
   shutdownLibraries(services());
   services().useHeadlessDevices();
   if (isRestartRequested())
      Platform::restartInstance();
}

void DemoGame::reportLostBackEnd(const char* deviceName, const char* reason)
{
   Con::printError("The %s was lost (%s); the game goes on without it.", deviceName, reason);
}

void DemoGame::onPacketReceived(const PlatformEvent& event)
{
   if (NetInterface* net = services().net().netInterface())
      net->dispatchDatagram(datagramSender(event), datagramData(event), datagramLength(event));
}

void DemoGame::onMouseMove(const PlatformEvent& event)
{
   if (ApplicationCanvas* canvas = services().canvas())
      canvas->handleAbsoluteMouseMove(MouseMotionEvent::fromRecord(event));
}

void DemoGame::processInputEvent(const PlatformEvent& event)
{
   PROFILE_SCOPE(ProcessInputEvent);
   const InputEvent input = InputEvent::fromRecord(event);
   ApplicationCanvas* canvas = services().canvas();
   if (canvas && canvas->handleInputEvent(input))
      return;
   ActionMapServices& actionMaps = services().actionMaps();
   if (actionMaps.handleGlobalEvent(input))
      return;
   actionMaps.handleEvent(input);
}

void DemoGame::onQuit()
{
   setRunning(false);
}

void DemoGame::onConsoleLine(const PlatformEvent& event)
{
   const char* argv[2] = {"eval", consoleLineText(event)};
   Sim::queueEvent(Sim::rootGroup(), new SimConsoleEvent(2, argv, false), Sim::AtCurrentTime);
}

void DemoGame::onSocketAccept(const PlatformEvent& event)
{
   services().net().handleSocketAccept(event);
}

void DemoGame::onSocketReceive(const PlatformEvent& event)
{
   services().net().handleSocketReceive(event);
}

void DemoGame::onSocketNotify(const PlatformEvent& event)
{
   services().net().handleSocketState(event);
}
