// The engine's built-in global script functions: text, output, running
// scripts and calling by name, tracing, packages, and quitting.
#include "console/codeBlock.h"
#include "console/console.h"
#include "console/consoleInternal.h"
#include "console/namespace.h"
#include "console/scriptBinding.h"
#include "console/scriptPaths.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string>

namespace
{
const U32 pathBufferSize = 1024;

// Scripts are found through the resource manager, which also knows the
// entries of zip archives; a file it hasn't indexed is looked for on disk.
bool scriptFileExists(const std::string& path)
{
   return ResManager::hasResource(path.c_str()) || Platform::isRegularFile(path.c_str());
}

U64 modificationTime(const std::string& path)
{
   U64 time = 0;
   if (ResourceObject* object = ResManager::lookupResource(path.c_str()))
      object->queryFileTimes(nullptr, &time);
   else
      Platform::getFileTimes(path.c_str(), nullptr, &time);
   return time;
}

// The whole content of a file; false when it can't be opened.
bool readWholeFile(const char* path, std::string& text)
{
   Stream* stream = ResManager::openReadStream(path);
   FileStream file;
   if (!stream && file.openFile(path, File::Read))
      stream = &file;
   if (!stream)
      return false;
   text.resize(stream->totalSize());
   const bool complete =
      text.empty() || (stream->readRaw(U32(text.size()), &text[0]) && stream->getLastReadCount() == text.size());
   if (stream != &file)
      ResManager::disposeStream(stream);
   return complete;
}

// A script name as exec and compile take it: expanded and made absolute, with
// its compiled file's name (".dso", or ".edso" for an editor script).
struct ScriptNames
{
   std::string script;
   std::string compiled;
};

bool hasSuffixNoCase(const std::string& text, const char* suffix)
{
   const size_t length = stringLength(suffix);
   return text.size() >= length && compareStringNoCase(text.c_str() + text.size() - length, suffix) == 0;
}

bool resolveScriptNames(const char* name, ScriptNames& names)
{
   char expanded[pathBufferSize];
   if (!Con::expandRelativeFilename(expanded, sizeof(expanded), name))
      return false;
   char absolute[pathBufferSize];
   Platform::resolveFullPath(expanded, absolute, sizeof(absolute));
   names.script = absolute;
   const bool editorScript = hasSuffixNoCase(names.script, ".ed.cs") || hasSuffixNoCase(names.script, ".ed.gui");
   names.compiled = names.script + (editorScript ? ".edso" : ".dso");
   return true;
}

bool hasExtension(const std::string& path)
{
   const size_t slash = path.rfind('/');
   return path.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
}

// Opens a compiled file and reads its version word; false when it can't be
// opened. An old version is reported and not used.
bool openCompiledFile(const std::string& path, FileStream& file, bool reportOldVersion)
{
   if (!file.openFile(path.c_str(), File::Read))
      return false;
   U32 version = 0;
   file.read(&version);
   if (version != CodeBlock::FileVersion)
   {
      if (reportOldVersion)
         Con::printWarning("exec: Found an old DSO (%s, ver %d < %d), ignoring.", path.c_str(), S32(version),
                           S32(CodeBlock::FileVersion));
      file.closeFile();
      return false;
   }
   return true;
}

// Reads the compiled file (already past its version word) and runs it.
bool loadCompiledScript(FileStream& file, StringEntry scriptName, bool noCalls)
{
   Con::printNormal("Loading compiled script %s.", scriptName);
   CodeBlock* block = new CodeBlock;
   const bool loaded = block->read(scriptName, file);
   file.closeFile();
   if (!loaded)
   {
      delete block;
      return false;
   }
   block->exec(0, scriptName, nullptr, 0, nullptr, noCalls, nullptr, 0);
   return true;
}

std::string joinArguments(S32 argc, const char** argv)
{
   std::string text;
   for (S32 i = 1; i < argc; ++i)
      text += argv[i];
   return text;
}
} // namespace

SCRIPT_GROUP_BEGIN(StringFunctions, "General string manipulation functions.");

SCRIPT_FUNCTION(strlen, S32, 2, 2, "( string ) Returns the number of bytes in the string.")
{
   return S32(stringLength(argv[1]));
}

SCRIPT_GROUP_END(StringFunctions);

SCRIPT_GROUP_BEGIN(Output, "Functions to output to the console.");

SCRIPT_FUNCTION(echo, void, 2, 0, "( text [ , ... ] ) Prints all its arguments, joined, to the console.")
{
   Con::printNormal("%s", joinArguments(argc, argv).c_str());
}

SCRIPT_GROUP_END(Output);

SCRIPT_GROUP_BEGIN(MetaScripting, "Functions that let you manipulate the scripting engine programmatically.");

SCRIPT_FUNCTION(call, const char*, 2, 0,
                "( funcName [ , args ... ] ) Calls the global function of that name with the arguments that "
                "follow, and returns its result.")
{
   return Con::executeFunction(argc - 1, argv + 1);
}

SCRIPT_FUNCTION(compile, bool, 2, 2,
                "( fileName ) Compiles the script into its compiled file without running it. Returns false when "
                "the script can't be read or has a syntax error.")
{
   ScriptNames names;
   if (!resolveScriptNames(argv[1], names))
      return false;
   std::string text;
   if (!readWholeFile(names.script.c_str(), text) || text.empty())
   {
      Con::printErrorOfType(ConsoleMessageScript, "compile: invalid script file %s.", names.script.c_str());
      return false;
   }
   Con::printNormal("Compiling %s...", names.script.c_str());
   const StringEntry scriptName = StringTable::intern(names.script.c_str(), true);
   return CodeBlock().compile(names.compiled.c_str(), scriptName, text.c_str());
}

SCRIPT_FUNCTION(exec, bool, 2, 4,
                "( fileName [ , nocalls [ , journalScript ] ] ) Runs the script file, through its compiled file "
                "when that is current. nocalls declares nothing and calls nothing. Returns false when the file "
                "is missing, unreadable or has a syntax error.")
{
   const bool noCalls = argc >= 3 && parseInt(argv[2]) != 0;
   ScriptNames names;
   if (!resolveScriptNames(argv[1], names))
      return false;
   if (!hasExtension(names.script))
   {
      Con::printErrorOfType(ConsoleMessageScript, "exec: invalid script file name %s.", names.script.c_str());
      return false;
   }

   // Beside the game's own files, or else among the per-user files.
   std::string scriptFile = names.script;
   std::string compiledFile = names.compiled;
   if (!scriptFileExists(scriptFile) && !scriptFileExists(compiledFile))
   {
      const StringEntry userPath = getPrefsPath(Platform::trimBaseDirectory(names.script.c_str()));
      if (!userPath || !*userPath)
         return false;
      scriptFile = userPath;
      compiledFile = scriptFile + (hasSuffixNoCase(compiledFile, ".edso") ? ".edso" : ".dso");
   }
   const StringEntry scriptName = StringTable::intern(scriptFile.c_str(), true);

   const StringEntry userFolder = getPrefsPath(nullptr);
   const bool compilingAllowed =
      !hasSuffixNoCase(scriptFile, ".mis") && !Con::readBoolVariable("$Scripts::ignoreDSOs", false) &&
      !Platform::isAbsolutePath(Platform::trimBaseDirectory(names.script.c_str())) &&
      !(userFolder && *userFolder &&
        compareStringNoCaseN(scriptFile.c_str(), userFolder, stringLength(userFolder)) == 0);

   const bool scriptExists = scriptFileExists(scriptFile);
   FileStream compiled;
   bool compiledInUse = false;
   if (compilingAllowed && Platform::isRegularFile(compiledFile.c_str()))
   {
      if (!scriptExists ||
          Platform::compareTimestamps(modificationTime(compiledFile), modificationTime(scriptFile)) >= 0)
         compiledInUse = openCompiledFile(compiledFile, compiled, true);
   }
   // A damaged compiled file is refused with its error; the source is compiled instead.
   if (compiledInUse && loadCompiledScript(compiled, scriptName, noCalls))
      return true;

   if (!scriptExists)
   {
      Con::printWarningOfType(ConsoleMessageScript, "Missing file: %s!", names.script.c_str());
      return false;
   }
   std::string text;
   if (!readWholeFile(scriptFile.c_str(), text) || text.empty())
   {
      Con::printErrorOfType(ConsoleMessageScript, "exec: invalid script file %s.", scriptFile.c_str());
      return false;
   }
   if (compilingAllowed)
   {
      Con::printNormal("Compiling %s...", scriptFile.c_str());
      // A script that doesn't compile runs nothing, and no older compiled file
      // of it is loaded instead.
      if (!CodeBlock().compile(compiledFile.c_str(), scriptName, text.c_str()))
         return false;
      if (!openCompiledFile(compiledFile, compiled, false))
         return false;
      if (loadCompiledScript(compiled, scriptName, noCalls))
         return true;
   }
   Con::printNormal("Executing %s.", scriptFile.c_str());
   (new CodeBlock)->compileAndExecute(scriptName, text.c_str(), noCalls, 0);
   return true;
}

SCRIPT_FUNCTION(eval, const char*, 2, 2, "( script ) Runs the script text and returns its result.")
{
   return Con::evaluateText(argv[1], false, nullptr);
}

SCRIPT_FUNCTION(trace, void, 2, 2,
                "( enable ) Turns call tracing on or off: every script function call prints its arguments on "
                "entry and its result on exit.")
{
   gEvalState.mTraceOn = parseBool(argv[1]);
   Con::printNormal("Console trace is %s", gEvalState.mTraceOn ? "on." : "off.");
}

SCRIPT_GROUP_END(MetaScripting);

SCRIPT_GROUP_BEGIN(Packages, "Functions relating to the control of packages.");

SCRIPT_FUNCTION(activatePackage, void, 2, 2,
                "( packageName ) Makes the package's functions replace the functions of the same names.")
{
   Namespace::activatePackage(StringTable::intern(argv[1], false));
}

SCRIPT_FUNCTION(deactivatePackage, void, 2, 2,
                "( packageName ) Takes the package's functions away again, with every package activated after it.")
{
   Namespace::deactivatePackage(StringTable::intern(argv[1], false));
}

SCRIPT_GROUP_END(Packages);

SCRIPT_FUNCTION(quit, void, 1, 1, "() Ends the program: the next frame posts the exit request, and the run stops "
                                  "after that frame's events.")
{
   Platform::requestQuit(0);
}
