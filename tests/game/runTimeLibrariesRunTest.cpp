// Whole headless korval runs and the libraries opened when first called: a
// run that asks nothing of the window, the joysticks, the clipboard or
// message boxes, however many frames it runs, never loads SDL; one that asks
// about the joysticks loads it and gets its answer; none that plays no clip
// loads Theora, and none that draws no text loads FreeType or fontconfig.
// The dynamic loader's own record of the files it opened is the witness.
#include "support/korvalRun.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The run's output, whether the loader opened SDL in any process of it, and
// which of the libraries no case here needs it opened.
struct WitnessedRun
{
   std::string out;
   bool sdlLoaded;
   std::string unneededLoaded;
};

WitnessedRun runWitnessed(const char* script)
{
   ScratchFolder folder;
   folder.writeFile("main.cs", script);
   folder.makeFolder("loader");
   // Each process of the run (the shell, korval) writes loader.PID.
   setenv("LD_DEBUG", "files", 1);
   setenv("LD_DEBUG_OUTPUT", (folder / "loader/loader").c_str(), 1);
   const KorvalRun run = runKorval(folder, "main.cs", "");
   unsetenv("LD_DEBUG");
   unsetenv("LD_DEBUG_OUTPUT");
   EXPECT_EQ(0, run.exitCode) << script;
   std::string record;
   for (const auto& entry : std::filesystem::directory_iterator(folder / "loader"))
   {
      std::ifstream file(entry.path());
      std::ostringstream text;
      text << file.rdbuf();
      record += text.str();
   }
   EXPECT_NE(std::string::npos, record.find("libc.so")) << "the loader wrote no record";
   std::string unneeded;
   for (const char* library : {"libtheora", "libfreetype", "libfontconfig"})
      if (record.find(library) != std::string::npos)
         unneeded += std::string(library) + " ";
   return {run.out, record.find("libSDL2") != std::string::npos, unneeded};
}

TEST(RunTimeLibraries, OnlyARunThatAsksOfSdlLoadsIt)
{
   const struct
   {
      const char* script;
      bool loads;
      const char* lastLine;
   } cases[] = {
      {"echo(\"started\");\nquit();\n", false, "started"},
      {"function frames(%n) { if (%n == 0) { echo(\"framed\"); quit(); return; } schedule(1, 0, frames, %n - 1); }\n"
       "frames(10);\n",
       false, "framed"},
      {"echo(\"detected \" @ isJoystickDetected());\nquit();\n", true, "detected 0"},
      {"$enableDirectInput = 1;\nactivateDirectInput();\necho(\"activated\");\nquit();\n", true, "activated"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.script);
      const WitnessedRun run = runWitnessed(c.script);
      EXPECT_EQ(c.loads, run.sdlLoaded);
      EXPECT_EQ("", run.unneededLoaded);
      EXPECT_NE(std::string::npos, run.out.find(std::string(c.lastLine) + "\n")) << run.out;
   }
}
} // namespace
