// The engine under the fuzz targets: started once in a scratch folder, and
// brought back to its start-up state after each input that ran script.
#include "fuzzEngine.h"

#include "leakSuppressionList.h"

#include "console/console.h"
#include "console/namespace.h"
#include "console/objects/simManager.h"
#include "console/runtime/codeBlock.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/actionMapServices.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVAL_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVAL_FUZZ_ASAN 1
#endif
#ifdef KORVAL_FUZZ_ASAN
// The sanitizer runtimes of clang and GCC both have it; GCC ships no header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
// Enough for every seed to run to its end; an endless loop spends it in a few
// milliseconds.
const uint64_t StepBudget = 200000;
// Scripts that build texts or objects without end stop well before the
// fuzzer's memory limit, and scripts whose steps grow dearer (a text that
// grows at each step) well before its time limit.
const size_t MemoryBudget = size_t(256) << 20;
const auto TimeBudget = std::chrono::milliseconds(250);
std::chrono::steady_clock::time_point gInputStart;

std::string gScratch;

size_t bytesInUse()
{
#ifdef KORVAL_FUZZ_ASAN
   return __sanitizer_get_current_allocated_bytes();
#else
   const struct mallinfo2 info = mallinfo2();
   return info.uordblks + info.hblkhd;
#endif
}

bool withinBudget()
{
   return bytesInUse() < MemoryBudget && std::chrono::steady_clock::now() - gInputStart < TimeBudget;
}

// Script functions that would reach outside the scratch folder or end the
// process (a fatal error ends it as a failed assertion would) become ones that
// do nothing; the console window stays off, so nothing is printed.
void replaceOutsideReaches()
{
   Con::evaluateText("function quitWithErrorMessage(%text) {}\n"
                     "function gotoWebPage(%address) {}\n"
                     "function addResPath(%path, %ignoreZips) {}\n"
                     "function setModPaths(%paths) {}\n"
                     "function enableWinConsole(%enable) {}\n");
}

void quietConsole()
{
   Con::writeBoolVariable("Con::logBufferEnabled", false);
   Con::clearLogBuffer();
}

// With KORVAL_FUZZ_PRINT=1 the console's lines go to stderr, to see what an
// input does.
void printLine(ConsoleLogLevel, const char* text)
{
   std::fprintf(stderr, "%s\n", text);
}

// The fonts of the tests, whose configuration the build writes beside the
// targets, unless the environment names another.
void pinFonts()
{
   if (std::getenv("FONTCONFIG_FILE"))
      return;
   std::error_code error;
   const std::filesystem::path configuration =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "tests/fonts/fonts.conf";
   if (!error && std::filesystem::is_regular_file(configuration, error))
      setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
}

// At exit the engine shuts down as the program's does, so what it still holds
// is freed (and the leak check sees only real leaks).
void stopEngine()
{
   CodeBlock::limitSteps(StepBudget, withinBudget);
   Game->tearDown();
   std::error_code ignored;
   std::filesystem::remove_all(gScratch, ignored);
}
} // namespace

// LeakSanitizer's list: the tests' one, and a block libvorbisfile 1.3.7 loses
// of its own (the serial numbers of a chained file's later link) when it opens
// a file whose later link has broken headers; vorbisfile has cleared itself
// by then, so the caller can't free it. The unit tests, without that line,
// check that every file opened is cleared.
extern "C" const char* __lsan_default_suppressions()
{
   static const std::string list = std::string(leakSuppressionList) + "\nleak:libvorbisfile.so\n";
   return list.c_str();
}

namespace Fuzz
{
void startEngine()
{
   if (!gScratch.empty())
      return;
   const char* temp = std::getenv("TMPDIR");
   std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/korval-fuzz-XXXXXX";
   if (!mkdtemp(&pattern[0]))
   {
      std::perror("korval fuzz: no scratch folder");
      std::abort();
   }
   gScratch = pattern;
   std::filesystem::create_directories(gScratch + "/user");
   std::filesystem::create_directories(gScratch + "/temp");
   setenv("XDG_DATA_HOME", (gScratch + "/user").c_str(), 1);
   setenv("TMPDIR", (gScratch + "/temp").c_str(), 1);
   unsetenv("KORVAL_HEADLESS");
   if (chdir(gScratch.c_str()) != 0)
      std::abort();
   std::signal(SIGPIPE, SIG_IGN);
   pinFonts();

   if (const char* print = std::getenv("KORVAL_FUZZ_PRINT"); print && std::string(print) == "1")
      Con::attachOutputListener(printLine);
   // An empty entry script: the game starts with nothing of its own.
   std::ofstream(scratchPath("main.cs"));
   const char* argv[] = {"korval", "main.cs"};
   if (!Game || !Game->startUp(2, argv))
   {
      std::fprintf(stderr, "korval fuzz: the engine did not start\n");
      std::abort();
   }
   std::atexit(stopEngine);
   quietConsole();
   replaceOutsideReaches();
}

void beginInput()
{
   startEngine();
   quietConsole();
   Game->setRunning(true);
   gInputStart = std::chrono::steady_clock::now();
   CodeBlock::limitSteps(StepBudget, withinBudget);
}

void endInput()
{
   // Objects may run script as they go.
   gInputStart = std::chrono::steady_clock::now();
   CodeBlock::limitSteps(StepBudget, withinBudget);
   while (U32 count = Namespace::activePackageCount())
      Namespace::deactivatePackage(Namespace::activePackage(count - 1));
   stopJournal();
   Sim::closeDown();
   Sim::startUp();
   Game->services().actionMaps().createGlobal();
   CodeBlock::removeStepLimit();
}

void stopJournal()
{
   if (Game->journalMode() == GameInterface::JournalOff)
      return;
   // Playback of an empty journal ends at its first frame, without the break
   // flag back to no journal at all.
   writeScratchFile("empty.jrn", nullptr, 0);
   Game->playJournal(scratchPath("empty.jrn").c_str(), false);
   Game->journalProcess();
}

std::string scratchPath(const char* name)
{
   return gScratch + "/" + name;
}

void writeScratchFile(const char* name, const uint8_t* data, size_t size)
{
   // Written as the game writes files, so the resource manager knows it.
   FileStream file;
   if (!ResManager::openForWriting(file, scratchPath(name).c_str()) || (size && !file.writeRaw(U32(size), data)))
   {
      std::fprintf(stderr, "korval fuzz: cannot write %s\n", name);
      std::abort();
   }
}

void removeScratchFile(const char* name)
{
   const std::string path = scratchPath(name);
   std::error_code ignored;
   std::filesystem::remove(path, ignored);
   ResManager::removeMatchingPaths(path.c_str());
}

SplitInput splitInput(const uint8_t* data, size_t size)
{
   SplitInput split{data, 0, data, size};
   if (size == 0)
      return split;
   const size_t wanted = data[0] & 31;
   split.operations = data + 1;
   split.operationCount = wanted < size - 1 ? wanted : size - 1;
   split.data = split.operations + split.operationCount;
   split.size = size - 1 - split.operationCount;
   return split;
}
} // namespace Fuzz
