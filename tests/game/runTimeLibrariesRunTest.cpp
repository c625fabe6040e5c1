// Whole headless korval runs and the libraries opened when first called: a
// run that asks nothing of the window, the joysticks, the clipboard or
// message boxes, however many frames it runs, never loads SDL; one that asks
// about the joysticks loads it and gets its answer; none that plays no clip
// loads Theora, and none that draws no text loads FreeType or fontconfig.
// Each image, sound or zip coder is loaded by the runs that read or write
// such a file, and by no other.
// The dynamic loader's own record of the files it opened is the witness.
#include "support/korvalRun.h"
#include "support/buildPaths.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"
#include "support/soundFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace
{
// The run's output and the loader's record of every process of it.
struct WitnessedRun
{
   std::string out;
   std::string record;
};

WitnessedRun runWitnessed(const ScratchFolder& folder, const char* script)
{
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
   std::filesystem::remove_all(folder / "loader");
   EXPECT_NE(std::string::npos, record.find("libc.so")) << "the loader wrote no record";
   return {run.out, record};
}

WitnessedRun runWitnessed(const char* script)
{
   ScratchFolder folder;
   return runWitnessed(folder, script);
}

// Those of the libraries (the starts of their file names) that the record
// shows loaded, in the list's order, each followed by a space.
std::string loadedOf(const std::string& record, std::initializer_list<const char*> libraries)
{
   std::string loaded;
   for (const char* library : libraries)
      if (record.find(std::string("file=") + library) != std::string::npos)
         loaded += std::string(library) + " ";
   return loaded;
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
      EXPECT_EQ(c.loads, run.record.find("libSDL2") != std::string::npos);
      EXPECT_EQ("", loadedOf(run.record, {"libtheora", "libfreetype", "libfontconfig"}));
      EXPECT_NE(std::string::npos, run.out.find(std::string(c.lastLine) + "\n")) << run.out;
   }
}

TEST(RunTimeLibraries, EachCoderIsLoadedByTheRunsThatReadOrWriteItsFiles)
{
   ScratchFolder folder;
   std::ifstream png(buildPaths::sourceDir() + "/tests/scripts/dgl/art/a.png", std::ios::binary);
   std::ostringstream pngBytes;
   pngBytes << png.rdbuf();
   folder.writeFile("a.png", pngBytes.str());
   // The smallest GIF: one white pixel.
   folder.writeFile("dot.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                                           "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                                           "\x02\x02" "D\x01\x00;",
                                           43));
   VorbisTone tone;
   tone.channels = 1;
   tone.rate = 22050;
   tone.seconds = 1.0;
   folder.writeFile("tone.ogg", makeVorbis(tone));
   folder.writeFile("tone.wav", makeWav(1, 16, 22050, 22050));
   // Sounds load on OpenAL Soft's silent device.
   ScopedEnvironment environment;
   environment.set("ALSOFT_DRIVERS", "null");
   environment.unset("ALSOFT_CONF");

   const struct
   {
      const char* script;
      const char* loaded;
      const char* lastLine;
   } cases[] = {
      {"echo(\"started\");\nquit();\n", "", "started"},
      {"function frames(%n) { if (%n == 0) { echo(\"framed\"); quit(); return; } schedule(1, 0, frames, %n - 1); }\n"
       "frames(10);\n",
       "", "framed"},
      {"echo(getFileCRC(\"main.cs\") != -1);\nquit();\n", "libz.so ", "1"},
      // libpng brings zlib itself.
      {"echo(png2jpg(\"a.png\") SPC isFile(\"a.jpg\"));\nquit();\n", "libpng libz.so libjpeg ", "0 1"},
      // Read as a resource: the bitmap loads, then the chunk loader refuses it.
      {"echo(loadChunkFile(\"dot.gif\"));\nquit();\n", "libgif ", "0"},
      {"OpenALInitDriver();\necho(alxGetWaveLen(\"tone.ogg\"));\nquit();\n", "libogg libvorbis.so libvorbisfile ",
       "1000"},
      {"OpenALInitDriver();\necho(alxGetWaveLen(\"tone.wav\"));\nquit();\n", "", "1000"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.script);
      const WitnessedRun run = runWitnessed(folder, c.script);
      EXPECT_EQ(c.loaded,
                loadedOf(run.record, {"libpng", "libz.so", "libjpeg", "libgif", "libogg", "libvorbis.so", "libvorbisfile"}));
      EXPECT_NE(std::string::npos, run.out.find(std::string(c.lastLine) + "\n")) << run.out;
   }
}
} // namespace
