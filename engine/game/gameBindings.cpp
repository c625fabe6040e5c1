// The script functions of the application: screenshots, the mouse lock, the
// network port, journals, the clocks, the company and product names, and the
// version of the executable.
#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/applicationCanvas.h"
#include "platform/displayConnection.h"
#include "platform/engineVersion.h"
#include "platform/gameInterface.h"
#include "platform/glContext.h"
#include "platform/platform.h"
#include "platform/platformNet.h"
#include "platform/platformPaths.h"

#include <string>

SCRIPT_GROUP_BEGIN(GameFunctions, "General game functionality.");

SCRIPT_FUNCTION(screenShot, void, 3, 3, "(string file, string format) Saves the last frame drawn as a PNG file, "
                                        "or as a JPEG file when format is \"JPEG\".")
{
   // Without a canvas nothing has been drawn, and no file is made.
   ApplicationServices& services = Game->services();
   ApplicationCanvas* canvas = services.canvas();
   if (!canvas)
      return;
   // The redraw may run scripts (a scene's onUpdateScene), which reuse the
   // buffers the arguments live in.
   const std::string fileName = args.text(0);
   const std::string format = args.text(1);
   // A swap leaves the back buffer undefined, and a script may run before the
   // first frame is drawn: the frame on screen is drawn again into the back
   // buffer, not presented, and read from there.
   if (services.display().isRendering())
      canvas->renderFrame(false, false);
   services.glContext().writeScreenShot(fileName.c_str(), format.c_str(), canvas->getExtent());
}

SCRIPT_GROUP_END(GameFunctions);

SCRIPT_GROUP_BEGIN(Platform, "General platform functions.");

SCRIPT_FUNCTION(lockMouse, void, 2, 2, "(bool isLocked) Keeps the mouse inside the window, or lets it go.")
{
   Game->services().display().setMouseLocked(args.getBool(0));
}

SCRIPT_FUNCTION(setNetPort, bool, 2, 2, "(int port) Opens the datagram port; returns whether it is open.")
{
   return Net::openPort(args.getInt(0));
}

SCRIPT_FUNCTION(saveJournal, void, 2, 2, "(string file) Records this run's events into the journal file.")
{
   const std::string path = scriptFileToWrite(args.text(0), "saveJournal");
   if (path.empty())
      return;
   Platform::createPath(path.c_str());
   Game->saveJournal(path.c_str());
}

SCRIPT_FUNCTION(playJournal, void, 2, 3, "(string file, bool doBreak=false) Plays the journal file back, one "
                                         "event per frame; with doBreak the run ends with the journal.")
{
   Game->playJournal(scriptFileToRead(args.text(0)).c_str(), args.getBool(1));
}

SCRIPT_FUNCTION(getSimTime, S32, 1, 1, "() The simulation time in milliseconds.")
{
   return S32(Sim::currentTime());
}

SCRIPT_FUNCTION(getRealTime, S32, 1, 1, "() The real time in milliseconds.")
{
   return S32(Platform::getRealMilliseconds());
}

SCRIPT_GROUP_END(Platform);

SCRIPT_FUNCTION(setCompanyAndProduct, void, 3, 3, "(string company, string product) Names the folder of the "
                                                  "per-user files and searches it for game files.")
{
   // Path texts keep their spelling: the folder is made from the names as
   // the script wrote them.
   StringEntry company = StringTable::intern(args.text(0), true);
   StringEntry product = StringTable::intern(args.text(1), true);
   Con::writeVariable("Game::CompanyName", company);
   Con::writeVariable("Game::ProductName", product);
   const std::string folder = std::string(Platform::getAppDataDirectory()) + "/" + company + "/" + product;
   ResManager::addSearchPath(folder.c_str(), false);
}

SCRIPT_GROUP_BEGIN(CompileInformation, "Functions to get version information about the current executable.");

SCRIPT_FUNCTION(isDebugBuild, bool, 1, 1, "() Whether this is a debug build: never.")
{
   return false;
}

SCRIPT_FUNCTION(getVersionNumber, S32, 1, 1, "() The engine's version number.")
{
   return EngineVersionNumber;
}

SCRIPT_FUNCTION(getVersionString, const char*, 1, 1, "() The product and engine version.")
{
   return "Korval Studio 1.1.5 (KVE 1.4.2)";
}

SCRIPT_FUNCTION(getCompileTimeString, const char*, 1, 1, "() When the executable was built.")
{
   return __DATE__ " at " __TIME__;
}

SCRIPT_FUNCTION(getBuildString, const char*, 1, 1, "() The kind of build.")
{
   return "Release";
}

SCRIPT_GROUP_END(CompileInformation);

SCRIPT_FUNCTION(isToolBuild, bool, 1, 1, "() Whether this is a tool build: never.")
{
   return false;
}
