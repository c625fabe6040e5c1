// The application object: start-up and tear-down of the whole run, and the
// event handlers.
#include "game/demoGame.h"

#include "console/console.h"
#include "console/objects/simConsoleEvents.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "game/gameStartUp.h"
#include "platform/applicationCanvas.h"
#include "platform/inputServices.h"
#include "platform/netServices.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "platform/textureServices.h"

namespace
{
// The one application object of the process, made before main runs.
DemoGame gDemoGame;
} // namespace

DemoGame::DemoGame(const FrameServices& services)
   : mServices(services), mServerTime(0), mLastServerTick(0), mFramesDrawn(0), mLastAudioUpdate(0)
{
}

void DemoGame::onTexturesLost()
{
   TextureManager::zombify();
}

void DemoGame::onTexturesRestored()
{
   TextureManager::resurrect();
}

void DemoGame::redrawWindow()
{
   if (ApplicationCanvas* canvas = ApplicationCanvas::current())
      canvas->reset();
}

bool DemoGame::startUp(S32 argc, const char** argv)
{
   if (!initLibraries())
      return false;

   // Published before "-project" and its folder are taken off.
   Con::writeIntVariable("Game::argc", argc);
   for (S32 i = 0; i < argc; ++i)
   {
      char name[32];
      formatString(name, sizeof(name), "Game::argv%d", i);
      Con::writeVariable(name, argv[i]);
   }

   if (initGame(argc, argv))
      return true;
   Platform::alertInfo("Error", "Failed to initialize game, shutting down.");
   shutdownGame();
   shutdownLibraries();
   return false;
}

void DemoGame::tearDown()
{
   shutdownGame();
   shutdownLibraries();
   if (isRestartRequested())
      Platform::restartInstance();
}

void DemoGame::onPacketReceived(const PlatformEvent& event)
{
   if (gNetInterface)
      gNetInterface->processPacketReceiveEvent(event);
}

void DemoGame::onMouseMove(const PlatformEvent& event)
{
   if (ApplicationCanvas* canvas = ApplicationCanvas::current())
      canvas->handleAbsoluteMouseMove(MouseMotionEvent::fromRecord(event));
}

void DemoGame::processInputEvent(const PlatformEvent& event)
{
   PROFILE_SCOPE(ProcessInputEvent);
   const InputEvent input = InputEvent::fromRecord(event);
   ApplicationCanvas* canvas = ApplicationCanvas::current();
   if (canvas && canvas->handleInputEvent(input))
      return;
   if (ActionMap::handleGlobalEvent(input))
      return;
   ActionMap::handleEvent(input);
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
   handleSocketAccept(event);
}

void DemoGame::onSocketReceive(const PlatformEvent& event)
{
   handleSocketReceive(event);
}

void DemoGame::onSocketNotify(const PlatformEvent& event)
{
   handleSocketState(event);
}
