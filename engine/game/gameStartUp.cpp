// Start-up and shut-down of the libraries and the game, and the entry script.
#include "game/gameStartUp.h"

#include "console/library/chunkFile.h"
#include "console/library/foundationVariables.h"
#include "console/library/shellExecute.h"
#include "console/console.h"
#include "console/compiler/consoleParser.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "dgl/bitmapFilters.h"
#include "game/demoGame.h"
#include "game/timeManager.h"
#include "platform/actionMapServices.h"
#include "platform/applicationServices.h"
#include "platform/audioServices.h"
#include "platform/frameAllocator.h"
#include "platform/mathExtensions.h"
#include "platform/netServices.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"
#include "platform/platformFont.h"
#include "platform/platformNet.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/processor.h"
#include "platform/resourceTypes.h"
#include "platform/textureServices.h"
#include "util/messaging/dispatcher.h"

#include <cstdio>
#include <string>

namespace
{
const U32 frameAllocatorSize = 0x300000;
const char* const defaultScript = "main.cs";

void showOpenFailure(const std::string& name)
{
   const std::string text = "Failed to open \"" + name + "\".";
   Platform::alertStartUpFailure("Error", text.c_str());
}

// The whole file as text, or false when it isn't a readable regular file.
bool readScript(const char* path, std::string& text)
{
   if (!path || !*path || !Platform::isRegularFile(path))
      return false;
   File file;
   if (file.open(path, File::Read) != File::Ok)
      return false;
   text.assign(file.getSize(), '\0');
   U32 delivered = 0;
   file.read(U32(text.size()), &text[0], &delivered);
   text.resize(delivered);
   file.close();
   return true;
}
} // namespace

bool initLibraries(ApplicationServices& services)
{
   if (!Net::init())
   {
      Platform::alertStartUpFailure("Network Error", "Unable to initialize the network... aborting.");
      return false;
   }
   PlatformAssert::install();
   FrameAllocator::init(frameAllocatorSize);
   StringTable::startUp();
   services.textures().create();
   ResManager::startUp();
   bindFoundationVariables();
   ResourceTypes& resourceTypes = services.resourceTypes();
   resourceTypes.registerBitmapTypes();
   resourceTypes.registerFontType();
   resourceTypes.registerShapeType();
   Con::startUp();
   TimeManager::bindPreferences();
   NetServices& net = services.net();
   net.createNetStringTable();
   net.createTelnetConsole();
   net.createTelnetDebugger();
   Processor::init();
   // The last step of processor detection: the filters that may depend on
   // the processor (called here because the platform layer sits below dgl).
   installBitmapFilters();
   installMathExtensions(0);
   Con::writeVariable("platform", Platform::systemName());
   Platform::init(services);
   return true;
}

void shutdownLibraries(ApplicationServices& services)
{
   // Sounds let go of their buffers before the resources go, and the sound
   // device always closes (a file-writing back end completes its file).
   services.audio().shutdown();
   if (ResManager::exists())
      ResManager::purgeUnlocked();
   services.audio().removeAllRedBookDevices();
   services.textures().preDestroy();
   Platform::shutdown(services);
   NetServices& net = services.net();
   net.destroyTelnetDebugger();
   net.destroyTelnetConsole();
   net.destroyNetStringTable();
   Con::closeDown();
   ResManager::closeDown();
   // The fonts are gone with the resources; the rasteriser may go too.
   destroyFontDC();
   services.textures().destroy();
   StringTable::closeDown();
   FrameAllocator::destroy();
   PlatformAssert::uninstall();
   Net::shutdown();
}

bool initGame(ApplicationServices& services, S32 argc, const char** argv)
{
   Con::writeFloatVariable("Video::texResidentPercentage", -1.0f);
   Con::writeIntVariable("Video::textureCacheMisses", -1);

   Con::bindVariable("timeScale", TypeF32, &gTimeScale);
   Con::bindVariable("timeAdvance", TypeS32, &gTimeAdvance);
   Con::bindVariable("frameSkip", TypeS32, &gFrameSkip);

   Con::writeIntVariable("MROk", 1);
   Con::writeIntVariable("MRCancel", 2);
   Con::writeIntVariable("MRRetry", 3);
   Con::writeIntVariable("MRDontSave", 4);

   Con::bindVariable("Video::numTexelsLoaded", TypeS32, services.textures().texelCounter());
   // Native text that starts empty.
   StringEntry* masterServerAddress = services.net().masterServerAddressSetting();
   *masterServerAddress = StringTable::intern("", false);
   Con::bindVariable("MasterServerAddress", TypeString, masterServerAddress);
   Sim::startUp();
   services.actionMaps().createGlobal();
   ChunkFile::registerChunkClasses();
   return runEntryScript(argc, argv);
}

bool runEntryScript(S32 argc, const char** argv)
{
   const bool projectGiven = argc > 2 && compareStringNoCase(argv[1], "-project") == 0;
   // The script as typed, and as it is opened once in the game folder.
   const char* typedScript = argc > (projectGiven ? 3 : 1) ? argv[projectGiven ? 3 : 1] : nullptr;
   const char* scriptName = typedScript;
   std::string gameFolder;
   if (projectGiven)
      gameFolder = argv[2];
   else if (const char* slash = typedScript ? findLastChar(typedScript, '/') : nullptr)
   {
      // A game seldom lies beside the executable on Linux: the folder of a
      // script named with one is the game's, as "-project" would make it, so
      // the game isn't indexed, read and written where it was launched from.
      const std::string folder(typedScript, slash == typedScript ? 1 : size_t(slash - typedScript));
      if (Platform::isExistingDirectory(folder.c_str()))
      {
         gameFolder = folder;
         scriptName = slash + 1;
      }
   }

   char path[1024];
   if (!gameFolder.empty())
   {
      // A folder that can't be entered must not run whatever lies in the
      // current one.
      Platform::resolveFullPath(gameFolder.c_str(), path, sizeof(path));
      if (!path[0] || !Platform::setWorkingDirectory(path))
      {
         showOpenFailure(gameFolder);
         return false;
      }
   }

   StringEntry workingDirectory = Platform::getWorkingDirectory();
   ResManager::setWritableDirectories(workingDirectory);
   ResManager::addSearchPath(workingDirectory, false);

   std::string text;
   if (!readScript(scriptName, text))
   {
      if (typedScript)
         std::fprintf(stderr, "Start-up script \"%s\" not found, running %s instead.\n", typedScript,
                      defaultScript);
      scriptName = defaultScript;
      if (!readScript(scriptName, text))
      {
         // Named in its folder: the folder is what a person got wrong.
         showOpenFailure(Platform::fullPath(defaultScript));
         return false;
      }
   }

   // A start-up script with a syntax error runs nothing, not even what comes
   // before the error: the game would start half made, and with nobody at
   // hand nothing would ever end it.
   if (!Con::checkSyntax(scriptName, text.c_str()))
      return false;

   Platform::resolveFullPath(scriptName, path, sizeof(path));
   if (char* lastSlash = findLastChar(path, '/'))
   {
      // A script in the root folder keeps the root as its folder.
      lastSlash[lastSlash == path ? 1 : 0] = '\0';
      Platform::setMainScriptDirectory(path);
      Platform::setWorkingDirectory(path);
   }

   Con::evaluateText(text.c_str(), false, scriptName);
   return true;
}

void shutdownGame()
{
   // A callback the game may leave out, like every other.
   if (Con::functionExists("onExit"))
   {
      const char* argv[1] = {"onExit"};
      Con::executeFunction(1, argv);
   }
   stopExecuteThreads();
   Sim::closeDown();
   // The objects are gone; listeners that outlive them forget their queues.
   Dispatcher::freeQueues();
}
