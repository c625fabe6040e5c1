// exec and compile: finding a script and its compiled file, deciding whether
// the compiled file is current, compiling it, and running either. Every name
// is built per call at whatever length it has, since a cut name would name
// another file.
#include "console/runtime/scriptFiles.h"

#include "console/compiler/byteWriter.h"
#include "console/runtime/codeBlock.h"
#include "console/console.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/gameInterface.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <string>

namespace
{
// Nested exec calls, and the depth from which on they are journaled.
U32 gExecDepth = 0;
U32 gJournalDepth = 1;

class ExecDepthScope
{
public:
   ExecDepthScope() { ++gExecDepth; }
   ~ExecDepthScope() { --gExecDepth; }
   ExecDepthScope(const ExecDepthScope&) = delete;
   ExecDepthScope& operator=(const ExecDepthScope&) = delete;
};

// The script a name reads (the per-user copy of a bare name first), made
// absolute. Empty for an empty name.
std::string absoluteScriptName(const char* name)
{
   const std::string path = scriptFileToRead(name);
   return path.empty() ? path : Platform::fullPath(path.c_str());
}

bool hasSuffixNoCase(const std::string& text, const char* suffix)
{
   const size_t length = stringLength(suffix);
   return text.size() >= length && compareStringNoCase(text.c_str() + text.size() - length, suffix) == 0;
}

// Dotted folders (~/.local) are common, so only the file's own name counts.
bool hasExtension(const std::string& path)
{
   const size_t slash = path.rfind('/');
   return path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

// Editor scripts (".ed.cs", ".ed.gui") keep their compiled form apart.
const char* compiledSuffix(const std::string& script)
{
   return hasSuffixNoCase(script, ".ed.cs") || hasSuffixNoCase(script, ".ed.gui") ? ".edso" : ".dso";
}

// Scripts are found through the resource manager, which also knows the
// entries of zip archives; a file it hasn't indexed is looked for on disk.
bool scriptFileExists(const std::string& path)
{
   return ResManager::hasResource(path.c_str()) || Platform::isRegularFile(path.c_str());
}

// The spelling the index (or else the disk) has for a name that may differ in
// letter case, so the compiled file lands beside the real script.
std::string onDiskSpelling(const std::string& path)
{
   if (ResourceObject* object = ResManager::lookupResource(path.c_str()))
      return object->getFullPath();
   return Platform::getOnDiskSpelling(path.c_str());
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

// A file opened for reading through the index (zip entries too), or from the
// disk when the index doesn't know it; closed when it goes.
class ScriptStream
{
public:
   explicit ScriptStream(const std::string& path)
   {
      mStream = ResManager::openReadStream(path.c_str());
      if (!mStream && mFile.openFile(path.c_str(), File::Read))
         mStream = &mFile;
   }
   ~ScriptStream()
   {
      if (mStream && mStream != &mFile)
         ResManager::disposeStream(mStream);
   }
   ScriptStream(const ScriptStream&) = delete;
   ScriptStream& operator=(const ScriptStream&) = delete;

   Stream* get() const { return mStream; }

private:
   FileStream mFile;
   Stream* mStream = nullptr;
};

bool readWholeFile(const std::string& path, std::string& text)
{
   ScriptStream file(path);
   Stream* stream = file.get();
   if (!stream)
      return false;
   text.resize(stream->totalSize());
   return text.empty() ||
          (stream->readRaw(U32(text.size()), &text[0]) && stream->getLastReadCount() == text.size());
}

// Compiled files are written only where scripts may write, and join the index.
bool writeCompiledFile(const std::string& path, const ByteWriter& bytes)
{
   FileStream file;
   if (!ResManager::openForWriting(file, path.c_str(), File::Write))
      return false;
   const bool written = file.writeRaw(U32(bytes.size()), bytes.data());
   file.closeFile();
   return written;
}

// Reads a compiled file's version word; false when it can't be read or is of
// another version (reported when asked).
bool isCurrentVersion(const std::string& path, Stream* stream, bool reportOldVersion)
{
   U32 version = 0;
   if (!stream || !stream->read(&version))
      return false;
   if (version == CodeBlock::FileVersion)
      return true;
   if (reportOldVersion)
      Con::printWarning("exec: Found an old DSO (%s, ver %d < %d), ignoring.", path.c_str(), S32(version),
                        S32(CodeBlock::FileVersion));
   return false;
}

// Reads the compiled file (already past its version word) and runs it; false
// when the reader refuses it.
bool runCompiledFile(Stream& stream, StringEntry scriptName, bool noCalls)
{
   Con::printNormal("Loading compiled script %s.", scriptName);
   const Ref<CodeBlock> block(new CodeBlock);
   if (!block->read(scriptName, stream))
      return false;
   block->exec(0, scriptName, nullptr, 0, nullptr, noCalls, nullptr, 0);
   return true;
}

void runScriptText(StringEntry scriptName, const std::string& text, bool noCalls)
{
   Ref<CodeBlock>(new CodeBlock)->compileAndExecute(scriptName, text.c_str(), noCalls, 0);
}

// The journal's stream when this run records into it (or plays it back).
Stream* recordingJournal(bool journaled)
{
   return journaled && Game && Game->isJournalRecording() ? Game->journalStream() : nullptr;
}

Stream* playbackJournal(bool journaled)
{
   return journaled && Game && Game->isJournalPlaying() ? Game->journalStream() : nullptr;
}

// Takes a recorded script text from the journal and runs it. A journal comes
// from outside: its size word is checked against what the journal still holds
// before anything is allocated.
bool runJournaledText(Stream& journal, StringEntry scriptName, bool noCalls)
{
   char recordedName[256];
   journal.readString8(recordedName);
   bool opened = false;
   U32 size = 0;
   std::string text;
   const bool readable = journal.read(&opened) && opened && journal.read(&size) &&
                         size <= journal.totalSize() - journal.tell();
   if (readable)
      text.resize(size);
   if (!readable || (size && !(journal.readRaw(size, &text[0]) && journal.getLastReadCount() == size)))
   {
      Con::printErrorOfType(ConsoleMessageScript, "Journal script read (failed) for %s", recordedName);
      return false;
   }
   Con::printNormal("Executing (journal-read) %s.", scriptName);
   runScriptText(scriptName, text, noCalls);
   return true;
}

bool isModifiedAfter(const std::string& path, const std::string& reference)
{
   return modificationTime(path) > modificationTime(reference);
}

// Scripts of the per-user folder are the user's own, never compiled.
bool isInUserFolder(const std::string& path)
{
   const StringEntry userFolder = getPrefsPath(nullptr);
   return userFolder && *userFolder && compareStringNoCaseN(path.c_str(), userFolder, stringLength(userFolder)) == 0;
}
} // namespace

namespace Con
{
bool executeScriptFile(const char* fileName, bool noCalls, bool journalScript)
{
   ExecDepthScope depth;
   bool journaled = gJournalDepth < gExecDepth;
   if (!journaled)
      gJournalDepth = gExecDepth + 1;
   if (journalScript && !journaled)
   {
      journaled = true;
      gJournalDepth = gExecDepth;
   }

   const std::string name = absoluteScriptName(fileName);
   if (name.empty())
      return false;
   if (!hasExtension(name))
   {
      printErrorOfType(ConsoleMessageScript, "exec: invalid script file name %s.", name.c_str());
      return false;
   }

   const std::string scriptFile = onDiskSpelling(name);
   const std::string compiledFile = scriptFile + compiledSuffix(scriptFile);
   const bool scriptExists = scriptFileExists(scriptFile);
   const StringEntry scriptName = StringTable::intern(scriptFile.c_str(), true);

   const bool compilingAllowed = !hasSuffixNoCase(scriptFile, ".mis") && !journaled &&
                                 !readBoolVariable("$Scripts::ignoreDSOs", false) &&
                                 !Platform::isAbsolutePath(Platform::trimBaseDirectory(name.c_str())) &&
                                 !isInUserFolder(scriptFile);

   if (Stream* journal = playbackJournal(journaled))
      return runJournaledText(*journal, scriptName, noCalls);

   // A compiled file no older than its script is used as it is; one the
   // reader refuses is ignored and the script compiled again.
   if (compilingAllowed && scriptFileExists(compiledFile) &&
       (!scriptExists || !isModifiedAfter(scriptFile, compiledFile)))
   {
      ScriptStream compiled(compiledFile);
      if (isCurrentVersion(compiledFile, compiled.get(), true) &&
          runCompiledFile(*compiled.get(), scriptName, noCalls))
         return true;
      if (!scriptExists)
         return false;
   }

   Stream* journal = recordingJournal(journaled);
   if (journal)
      journal->writeString8(scriptFile.c_str());
   if (!scriptExists)
   {
      if (journal)
         journal->write(false);
      printWarningOfType(ConsoleMessageScript, "Missing file: %s!", name.c_str());
      return false;
   }
   std::string text;
   const bool opened = readWholeFile(scriptFile, text);
   if (journal)
   {
      journal->write(opened);
      if (opened)
      {
         journal->write(U32(text.size()));
         journal->writeRaw(U32(text.size()), text.data());
      }
   }
   if (!opened || text.empty())
   {
      printErrorOfType(ConsoleMessageScript, "exec: invalid script file %s.", scriptFile.c_str());
      return false;
   }

   if (compilingAllowed)
   {
      printNormal("Compiling %s...", scriptFile.c_str());
      // A script that doesn't compile runs nothing, and no older compiled
      // file of it is loaded instead.
      ByteWriter bytes;
      if (!CodeBlock::compileToBytes(scriptName, text.c_str(), bytes))
         return false;
      if (writeCompiledFile(compiledFile, bytes))
      {
         ScriptStream compiled(compiledFile);
         if (isCurrentVersion(compiledFile, compiled.get(), false))
            return runCompiledFile(*compiled.get(), scriptName, noCalls);
      }
      // A valid script still runs when its compiled file can't be kept.
      printWarning("exec: could not write compiled script %s, running the script text.", compiledFile.c_str());
   }
   printNormal("Executing %s.", scriptFile.c_str());
   runScriptText(scriptName, text, noCalls);
   return true;
}

bool compileScriptFile(const char* fileName)
{
   const std::string name = absoluteScriptName(fileName);
   if (name.empty())
      return false;
   const std::string scriptFile = onDiskSpelling(name);
   std::string text;
   if (!readWholeFile(scriptFile, text) || text.empty())
   {
      printErrorOfType(ConsoleMessageScript, "compile: invalid script file %s.", name.c_str());
      return false;
   }
   printNormal("Compiling %s...", name.c_str());
   ByteWriter bytes;
   if (!CodeBlock::compileToBytes(StringTable::intern(scriptFile.c_str(), true), text.c_str(), bytes))
      return false;
   const std::string compiledFile = scriptFile + compiledSuffix(scriptFile);
   if (writeCompiledFile(compiledFile, bytes))
      return true;
   printErrorOfType(ConsoleMessageScript, "compile: could not write compiled script %s.", compiledFile.c_str());
   return false;
}

StringEntry compiledFileFolder(const char* fileName)
{
   const std::string name = absoluteScriptName(fileName);
   const size_t slash = name.rfind('/');
   if (slash == std::string::npos)
      return nullptr;
   return StringTable::intern(name.substr(0, slash).c_str(), true);
}
} // namespace Con
