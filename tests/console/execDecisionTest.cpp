// exec's choice between a script and its compiled file: every combination of
// which files exist, which is newer, what the compiled file holds and where
// the script lies, with the lines printed and the files left behind.
#include "consoleTestSupport.h"

#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "support/scopedEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The number shows up twice: as a printed line when the script runs, and as the result of v()
// afterwards. versionScript(2) prints "ran 2" and leaves v() returning 2, so a test can tell which
// text was executed.
std::string versionScript(int version)
{
   return "function v() { return " + std::to_string(version) + "; }\necho(\"ran " + std::to_string(version) +
          "\");\n";
}

// Sets the modification time, seconds from now; nanoseconds count too.
void setTime(const std::string& path, long secondsFromNow)
{
   timespec now;
   clock_gettime(CLOCK_REALTIME, &now);
   // The first entry is the access time and the second the modification time. With -100 the file
   // looks 100 seconds old, so the order of two files does not hang on how quickly they were
   // written.
   const timespec times[2] = {now, {now.tv_sec + secondsFromNow, now.tv_nsec}};
   ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

bool exists(const std::string& path)
{
   return access(path.c_str(), F_OK) == 0;
}

std::string execResult(const std::string& name)
{
   // exec is called from script and its result handed back as text, "1" or "0" in the cases below.
   return Con::evaluateText(("return exec(\"" + name + "\");").c_str());
}

// Compiles the version into s.cs.dso beside the script, as an earlier run would.
void compileVersion(const ScratchFolder& folder, int version)
{
   // Leaves both s.cs and s.cs.dso behind, holding the same version. The compile call uses a
   // relative name, so the folder has to be the working directory.
   folder.writeFile("s.cs", versionScript(version));
   OutputCapture quiet;
   ASSERT_STREQ("1", Con::evaluateText("return compile(\"s.cs\");"));
}

// One situation on disk, with the exec call made in it and everything that call should print,
// return and leave behind.
struct ExecCase
{
   const char* what;
   // Prepares the working folder; `dir` is its absolute path.
   std::function<void(const ScratchFolder& folder, const std::string& dir)> prepare;
   // May differ from the file on disk in letter case, as in the "mixed.CS" case.
   const char* execName;
   const char* result;
   // The lines exec prints, in order, with {dir} for the working folder.
   std::vector<std::string> lines;
   // The v() that the run leaves (0: the run declares nothing).
   int version;
   // Only the files listed are looked for; an empty list checks nothing.
   std::vector<const char*> filesAfter;
   std::vector<const char*> filesNotAfter;
};

std::string expand(std::string text, const std::string& dir)
{
   // Each turn replaces the first mark left, 5 being the length of "{dir}". The search starts
   // again from the front, so dir must not contain the mark itself, or the loop would not end.
   for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
      text.replace(at, 5, dir);
   return text;
}
} // namespace

TEST(ExecDecision, ChoosesBetweenScriptAndCompiledFile)
{
   const std::vector<ExecCase> cases = {
      {"source only", [](const ScratchFolder& f, const std::string&) { f.writeFile("s.cs", versionScript(1)); }, "s.cs",
       "1", {"Compiling {dir}/s.cs...", "Loading compiled script {dir}/s.cs.", "ran 1"}, 1, {"s.cs.dso"}, {}},
      {"a compiled file newer than its script",
       [](const ScratchFolder& f, const std::string& dir) {
          compileVersion(f, 1);
          // The script now says 2 while the compiled file still says 1, so "ran 1" proves that the
          // compiled file was used.
          f.writeFile("s.cs", versionScript(2));
          setTime(dir + "/s.cs", -100);
       },
       "s.cs", "1", {"Loading compiled script {dir}/s.cs.", "ran 1"}, 1, {}, {}},
      {"a compiled file as old as its script",
       [](const ScratchFolder& f, const std::string& dir) {
          compileVersion(f, 1);
          struct stat compiled;
          ASSERT_EQ(0, stat((dir + "/s.cs.dso").c_str(), &compiled));
          // The script gets the exact time of the compiled file, nanoseconds included. On a tie
          // the compiled file wins, which shows in the missing "Compiling" line, as both hold
          // version 1.
          const timespec same[2] = {compiled.st_mtim, compiled.st_mtim};
          ASSERT_EQ(0, utimensat(AT_FDCWD, (dir + "/s.cs").c_str(), same, 0));
       },
       "s.cs", "1", {"Loading compiled script {dir}/s.cs.", "ran 1"}, 1, {}, {}},
      {"a script edited after its compiled file",
       [](const ScratchFolder& f, const std::string& dir) {
          compileVersion(f, 1);
          f.writeFile("s.cs", versionScript(2));
          // Moves the script 100 seconds ahead, so it is newer even if both files were written
          // within one tick of the clock.
          setTime(dir + "/s.cs", 100);
       },
       "s.cs", "1", {"Compiling {dir}/s.cs...", "Loading compiled script {dir}/s.cs.", "ran 2"}, 2, {}, {}},
      {"a compiled file of version 40",
       [](const ScratchFolder& f, const std::string& dir) {
          compileVersion(f, 1);
          std::string bytes = f.readFile("s.cs.dso");
          // The file starts with its version, lowest byte first, so this turns 41 into 40. The
          // script is then made older, which leaves the version as the reason for compiling again.
          bytes[0] = 40;
          f.writeFile("s.cs.dso", bytes);
          setTime(dir + "/s.cs", -100);
       },
       "s.cs", "1",
       {"exec: Found an old DSO ({dir}/s.cs.dso, ver 40 < 41), ignoring.", "Compiling {dir}/s.cs...",
        "Loading compiled script {dir}/s.cs.", "ran 1"},
       1, {}, {}},
      {"a compiled file alone",
       [](const ScratchFolder& f, const std::string& dir) {
          compileVersion(f, 3);
          // With the script gone there is nothing to compare times with, and the compiled file
          // runs by itself.
          unlink((dir + "/s.cs").c_str());
       },
       "s.cs", "1", {"Loading compiled script {dir}/s.cs.", "ran 3"}, 3, {}, {"s.cs"}},
      {"a damaged compiled file",
       [](const ScratchFolder& f, const std::string& dir) {
          compileVersion(f, 1);
          std::string bytes = f.readFile("s.cs.dso");
          // Keeps the first half, so the start with the version is intact and the file is
          // recognised but breaks off. The script holds version 2 and is older: the compiled file
          // is tried first, and "ran 2" shows the fall back to the script.
          f.writeFile("s.cs.dso", bytes.substr(0, bytes.size() / 2));
          f.writeFile("s.cs", versionScript(2));
          setTime(dir + "/s.cs", -100);
       },
       "s.cs", "1",
       {"Loading compiled script {dir}/s.cs.", "DAMAGED", "Compiling {dir}/s.cs...",
        "Loading compiled script {dir}/s.cs.", "ran 2"},
       2, {}, {}},
      {"a syntax error beside an older compiled file",
       [](const ScratchFolder& f, const std::string& dir) {
          compileVersion(f, 1);
          // The doubled "=" cannot be parsed. A working compiled file of version 1 lies beside it,
          // yet exec gives 0 and v() stays at 0, so the older code is not run instead.
          f.writeFile("s.cs", versionScript(2) + "%x = = 1;\n");
          setTime(dir + "/s.cs", 100);
       },
       "s.cs", "0", {"Compiling {dir}/s.cs..."}, 0, {}, {}},
      {"a mission file",
       [](const ScratchFolder& f, const std::string&) { f.writeFile("m.mis", versionScript(4)); }, "m.mis", "1",
       {"Executing {dir}/m.mis.", "ran 4"}, 4, {}, {"m.mis.dso"}},
      {"an editor script",
       [](const ScratchFolder& f, const std::string&) { f.writeFile("e.ed.cs", versionScript(5)); }, "e.ed.cs", "1",
       {"Compiling {dir}/e.ed.cs...", "Loading compiled script {dir}/e.ed.cs.", "ran 5"}, 5, {"e.ed.cs.edso"},
       {"e.ed.cs.dso"}},
      {"a name in another letter case",
       [](const ScratchFolder& f, const std::string&) { f.writeFile("Mixed.cs", versionScript(6)); }, "mixed.CS", "1",
       {"Compiling {dir}/Mixed.cs...", "Loading compiled script {dir}/Mixed.cs.", "ran 6"}, 6, {"Mixed.cs.dso"},
       {"mixed.CS.dso"}},
   };

   for (const ExecCase& test : cases)
   {
      SCOPED_TRACE(test.what);
      // Each case gets a folder of its own, and leaving the loop body restores the previous
      // working directory.
      WorkingFolder working;
      const ScratchFolder& files = working.folder();
      const std::string dir = Platform::getWorkingDirectory();
      test.prepare(files, dir);
      // Functions outlive a case, so v() is reset to 0. Otherwise a case that runs nothing would
      // still see the version left by the one before.
      Con::evaluateText("function v() { return 0; }");
      // The game's folder indexed, as korval does at start.
      ResManager::startUp();
      // Comes after prepare, so the files of the case are already in place when the folder is
      // added.
      ResManager::addSearchPath(dir.c_str(), false);

      // Starts after prepare, so the lines printed while a compiled file was being made are left
      // out.
      OutputCapture capture;
      EXPECT_EQ(test.result, execResult(test.execName));
      ResManager::closeDown();
      std::vector<std::string> printed;
      for (const std::string& line : capture.texts())
      {
         // Only lines with these beginnings are compared, so others, such as the text of a syntax
         // error, do not fail a case. The line about damage is reduced to one word, leaving its
         // exact wording open.
         if (line.rfind("Compiling", 0) == 0 || line.rfind("Loading", 0) == 0 || line.rfind("Executing", 0) == 0 ||
             line.rfind("exec:", 0) == 0 || line.rfind("ran ", 0) == 0)
            printed.push_back(line);
         else if (line.find("is damaged") != std::string::npos)
            printed.push_back("DAMAGED");
      }
      std::vector<std::string> expected;
      for (const std::string& line : test.lines)
         expected.push_back(expand(line, dir));
      EXPECT_EQ(expected, printed);
      // Asks the console which v() is in force now, so it checks what the run defined and not
      // merely what it printed.
      EXPECT_EQ(std::to_string(test.version), std::string(Con::evaluateText("return v();")));
      for (const char* name : test.filesAfter)
         EXPECT_TRUE(exists(dir + "/" + name)) << name;
      for (const char* name : test.filesNotAfter)
         EXPECT_FALSE(exists(dir + "/" + name)) << name;
   }
}

TEST(ExecDecision, ANewCompiledFileStartsWithItsVersion)
{
   WorkingFolder working;
   const ScratchFolder& files = working.folder();
   files.writeFile("s.cs", versionScript(1));
   OutputCapture quiet;
   ASSERT_EQ("1", execResult("s.cs"));
   // 0x29 is 41, stored in four bytes with the lowest first. The length 4 is given because the
   // string would otherwise end at its first zero byte.
   EXPECT_EQ(std::string("\x29\0\0\0", 4), files.readFile("s.cs.dso").substr(0, 4));
}

TEST(ExecDecision, AScriptWhoseCompiledFileCantBeWrittenRunsFromItsText)
{
   // Scripts may write only elsewhere, so the game's folder takes no compiled file.
   WorkingFolder game;
   game.folder().writeFile("s.cs", versionScript(7));
   const std::string dir = Platform::getWorkingDirectory();
   ScratchFolder writable;
   ResManager::startUp();
   // Has to come between starting the resource manager and exec, which then finds that the game's
   // folder is not among those it may write to.
   ResManager::setWritableDirectories(writable.path().c_str());

   OutputCapture capture;
   EXPECT_EQ("1", execResult("s.cs"));
   ResManager::closeDown();
   const std::vector<std::string> expected = {
      "Compiling " + dir + "/s.cs...",
      "exec: could not write compiled script " + dir + "/s.cs.dso, running the script text.",
      "Executing " + dir + "/s.cs.", "ran 7"};
   // All captured lines are compared here, without the filter used above, so an extra line fails
   // the test.
   EXPECT_EQ(expected, capture.texts());
   EXPECT_FALSE(exists(dir + "/s.cs.dso"));
}

TEST(ExecDecision, PerUserScriptsAreNeverCompiled)
{
   WorkingFolder working;
   ScopedEnvironment environment;
   // Set before getPrefsPath is called, so that the per-user path it gives lies inside the working
   // folder.
   environment.set("XDG_DATA_HOME", working.path() + "/user");
   const std::string userScript = getPrefsPath("u.cs");
   const ScratchFolder& files = working.folder();
   // writeFile takes a name relative to the folder, so the folder's path and the slash after it
   // are cut off: "/a/b/user/u.cs" in "/a/b" would become "user/u.cs". This relies on userScript
   // starting with the folder's path.
   files.writeFile(userScript.substr(working.path().size() + 1), versionScript(8));

   OutputCapture capture;
   EXPECT_EQ("1", execResult("u.cs"));
   // exec was given the bare name, but the printed line holds the full per-user path. No
   // "Compiling" line comes before it, as the script runs straight from its text.
   EXPECT_EQ((std::vector<std::string>{"Executing " + userScript + ".", "ran 8"}), capture.texts());
   EXPECT_FALSE(exists(userScript + ".dso"));
}
