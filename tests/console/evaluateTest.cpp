// Evaluation of script text, script functions held by namespace entries, and
// calls from other threads, through stand-ins for the interpreter and the
// event queue installed in the console's hooks.
#include "consoleTestSupport.h"

#include "console/consoleHooks.h"
#include "console/namespace.h"
#include "console/runtime/codeBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
struct Compiled
{
   std::string fileName;
   // Tells a null file name from an empty one, since fileName is stored as "" in both cases.
   bool hasFileName;
   std::string text;
   S32 frameSelector;
};
// The hooks below are lambdas without captures, so what they see is recorded in these globals. The
// strings are copies and stay readable after the hooked call has ended.
std::vector<Compiled> gCompiled;

struct Run
{
   U32 offset;
   std::string name;
   std::vector<std::string> argv;
};
std::vector<Run> gRuns;
std::vector<std::string> gPosted;

// Installs the stand-in interpreter for one test and removes it afterwards.
class Interpreter
{
public:
   // The copy is taken before the body replaces two of the hooks. The destructor puts the whole
   // set back, so a test may change further hooks while this object lives.
   Interpreter() : mSaved(Con::hooks)
   {
      gCompiled.clear();
      gRuns.clear();
      // The fixed answer "compiled" lets a test see that the result of the hook reaches its
      // caller.
      Con::hooks.compileAndExecute = [](StringEntry fileName, const char* text, bool, S32 frameSelector) {
         gCompiled.push_back(Compiled{fileName ? fileName : "", fileName != nullptr, text, frameSelector});
         return "compiled";
      };
      Con::hooks.runScriptFunction = [](CodeBlock*, U32 offset, StringEntry name, Namespace*, S32 argc,
                                        const char** argv, StringEntry) {
         gRuns.push_back(Run{offset, name, std::vector<std::string>(argv, argv + argc)});
         return "ran";
      };
   }
   ~Interpreter() { Con::hooks = mSaved; }
   Interpreter(const Interpreter&) = delete;
   Interpreter& operator=(const Interpreter&) = delete;

private:
   ConsoleHooks mSaved;
};
} // namespace

TEST(ConsoleEvaluate, TextRunsWithItsFileNameAndFrame)
{
   Interpreter interpreter;
   OutputCapture capture;
   EXPECT_STREQ("compiled", Con::evaluateText("echo(1);", true));
   EXPECT_STREQ("compiled", Con::evaluateText("x();", false, "Game/Main.cs"));
   // Just the first call asked for echoing, so one line appears, with the prompt in front of the
   // text.
   EXPECT_EQ(std::vector<std::string>{"% echo(1);"}, capture.texts());
   ASSERT_EQ(2u, gCompiled.size());
   EXPECT_FALSE(gCompiled[0].hasFileName);
   // Text without a file name runs with frame selector 0, while text from a named file gets -1.
   EXPECT_EQ(0, gCompiled[0].frameSelector);
   EXPECT_EQ("Game/Main.cs", gCompiled[1].fileName);
   EXPECT_EQ(-1, gCompiled[1].frameSelector);
}

TEST(ConsoleEvaluate, FormattedTextIsNeverCut)
{
   Interpreter interpreter;
   const std::string body(10000, 'z');
   Con::evaluateFormatted("$v = \"%s\";", body.c_str());
   ASSERT_EQ(1u, gCompiled.size());
   // The format adds 8 characters around the body, so all 10008 have to arrive.
   EXPECT_EQ("$v = \"" + body + "\";", gCompiled[0].text);
   EXPECT_EQ(0, gCompiled[0].frameSelector);
}

TEST(ConsoleEvaluate, WithoutACompilerTheTextIsRefused)
{
   const ConsoleHooks saved = Con::hooks;
   Con::hooks.compileAndExecute = nullptr;
   OutputCapture capture;
   EXPECT_STREQ("", Con::evaluateText("echo(1);"));
   // The check above does not leave the test when it fails, so the hooks are put back either way.
   Con::hooks = saved;
   EXPECT_EQ(std::vector<std::string>{"Con::evaluateText - this program has no script compiler."}, capture.texts());
}

TEST(ConsoleEvaluate, ScriptFunctionsRunTheirCodeAndGiveItBackAtShutDown)
{
   Interpreter interpreter;
   // The stand-in interpreter never runs the block: only its holders count.
   const Ref<CodeBlock> code(new CodeBlock);
   Namespace* global = Namespace::globalScope();
   global->addScriptFunction(StringTable::intern("scriptedFunction"), code, 40, "doc text");
   global->addScriptFunction(StringTable::intern("declaredOnly"), code, 0, nullptr);
   // Three holders: the local code and one for each of the two functions.
   EXPECT_EQ(3u, code->referenceCount());

   // The function is found despite the other letter case. The interpreter gets the name as it was
   // declared, while argv[0] stays as the caller wrote it.
   const char* argv[] = {"SCRIPTEDFUNCTION", "a"};
   EXPECT_STREQ("ran", Con::executeFunction(2, argv));
   // Offset 0 marks a function without a body: the call gives an empty text and the interpreter is
   // not asked, so gRuns stays at one entry.
   const char* declared[] = {"declaredOnly"};
   EXPECT_STREQ("", Con::executeFunction(1, declared));
   ASSERT_EQ(1u, gRuns.size());
   EXPECT_EQ(40u, gRuns[0].offset);
   EXPECT_EQ("scriptedFunction", gRuns[0].name);
   EXPECT_EQ((std::vector<std::string>{"SCRIPTEDFUNCTION", "a"}), gRuns[0].argv);

   // Declaring it again lets go of the first hold.
   global->addScriptFunction(StringTable::intern("scriptedFunction"), code, 80, nullptr);
   EXPECT_EQ(3u, code->referenceCount());

   // Shutting down drops the holds of both functions, leaving the local one. The console must be
   // started again, as the calls below and later tests in the same program use it.
   Con::closeDown();
   EXPECT_EQ(1u, code->referenceCount());
   Con::startUp();
   // The code is gone: the function now behaves as one without a body.
   EXPECT_STREQ("", Con::executeFunction(2, argv));
   EXPECT_EQ(1u, gRuns.size());
}

TEST(ConsoleEvaluate, CallsFromOtherThreadsGoThroughTheMainThread)
{
   EXPECT_TRUE(Con::isMainThread());
   const ConsoleHooks saved = Con::hooks;
   gPosted.clear();
   Con::hooks.executeOnMainThread = [](S32 argc, const char** argv) {
      gPosted.assign(argv, argv + argc);
      return "posted";
   };
   // Starts as true, so the false expected below can only have been written by the worker.
   bool onMainThread = true;
   std::string result;
   std::thread worker([&]() {
      onMainThread = Con::isMainThread();
      const char* argv[] = {"testIntKind", "x"};
      result = Con::executeFunction(2, argv);
   });
   // Joining comes before the hooks are put back and the results are read, so the worker is
   // finished with both.
   worker.join();
   Con::hooks = saved;

   EXPECT_FALSE(onMainThread);
   EXPECT_EQ("posted", result);
   EXPECT_EQ((std::vector<std::string>{"testIntKind", "x"}), gPosted);
}
