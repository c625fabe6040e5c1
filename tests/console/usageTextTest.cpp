// Usage texts that the engine's documentation fixes, word for word or in
// their first words, against what the registry holds: the texts a wrong call
// prints and that dump and the documentation dump show. The built-in library's
// own groups are checked with their argument counts in consoleFunctionsTest.
#include "consoleTestSupport.h"

#include "console/namespace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// How strictly a row's text is compared with the registered one. A row that gives only the opening
// words leaves the rest of the registered text free to change without failing the test.
enum Match
{
   // Needs equality to the last character, so extra words after the expected text fail too. Rows
   // that expect an empty text must use this, because every text begins with the empty one and a
   // prefix check would pass whatever was registered.
   Whole,
   Begins
};

// One expected text and where to look for its entry. Rows are filled by position, so the order of
// the fields matters: the first three are all C strings, and swapping two of them would still
// compile.
struct UsageCase
{
   // The class whose namespace holds the method; null for a global function.
   const char* className;
   // Compared with the entry's whole name, never with a part of it.
   const char* name;
   // Must not be null, since both comparisons read it as a C string. A method expected to have no
   // text gets "" here.
   const char* usage;
   // Chosen per row: the same short text "()" would accept any usage that opens with empty
   // brackets under Begins, but only those two characters under Whole.
   Match match;
};

// The namespace's own entry of that name, not one it inherits.
const NamespaceEntry* ownEntry(const char* className, const char* name)
{
   // A null class name must be caught before interning; it selects the global scope, where plain
   // functions are registered.
   Namespace* nameSpace = className ? Namespace::find(StringTable::intern(className)) : Namespace::globalScope();
   // Interned once before the walk, so that the loop can compare addresses instead of characters:
   // equal interned names share one pointer.
   const StringEntry entryName = StringTable::intern(name);
   // Follows the linked list of this one namespace. That matters for names that occur in several
   // classes: readLine has one row for FileObject and another for StreamObject, with different
   // texts, and each must be found in its own class.
   for (NamespaceEntry* entry = nameSpace->ownEntries(); entry; entry = entry->mNext)
   {
      // A pointer comparison, valid only because both names come from the string table. The
      // entry's kind is not looked at, so the first entry with the name is the one returned.
      if (entry->mName == entryName)
         return entry;
   }
   // Reached when the list is empty or holds no such name. Callers have to test for null before
   // they read the entry.
   return nullptr;
}

// The opening marker of a group of global functions.
const NamespaceEntry* groupMarker(const char* group)
{
   // The underscore closes the group's name, so a group whose name merely starts the same is not
   // taken for it: "Memory_" does not match a marker that begins with "MemoryPool_". Whatever
   // follows the underscore is ignored.
   const std::string prefix = std::string(group) + "_";
   // Only the global scope is walked, so a marker kept in a class's namespace would not be found
   // here.
   for (NamespaceEntry* entry = Namespace::globalScope()->ownEntries(); entry; entry = entry->mNext)
   {
      // The kind is tested first, so a function whose name happens to start with the prefix is
      // passed over. Searching backwards from position 0 can only match at the very start, which
      // makes this a prefix test: the result is 0 on a match and npos otherwise.
      if (entry->mKind == NamespaceEntry::GroupMarker && std::string(entry->mName).rfind(prefix, 0) == 0)
         return entry;
   }
   return nullptr;
}

// The adjacent literals join into one text with two line breaks inside it and none at the end. Its
// row compares it whole, so each space and line break counts.
const char* const freeMemoryDumpUsage =
   "() Use the freeMemoryDump function to dump the current 'memory free' statistics to the console.\n"
   "This does not print how much memory is free, but rather an analysis of 'free chunks' of memory\n"
   "@return No return value.";

// The order of the rows only decides the order of checking. Spelling, spacing and brackets are
// part of what is compared, so tidying a text here breaks its row unless the registered text
// changes with it. Long texts are split into adjacent literals, which join without a space, so the
// space between two words has to stand inside one of the pieces. In the row for StreamObject's
// readLine the doubled backslash stands for a backslash and the letter n, not for a line break.
const std::vector<UsageCase> usages = {
   // Resource manager.
   {nullptr, "addResPath", "(path, [ignoreZips=false]) Add a path to the resource manager", Whole},
   {nullptr, "removeResPath",
    "(pathExpression) Remove a path from the resource manager. Path is an expression as in findFirstFile()",
    Whole},
   {nullptr, "setModPaths",
    "( path ) Use the setModPaths function to set the current mod path to the value specified in path.",
    Begins},
   {nullptr, "getModPaths", "() Use the getModPaths function to get the current mod path information.", Begins},
   {nullptr, "purgeResources", "() Use the purgeResources function to purge all game resources.", Begins},
   {nullptr, "isUsingVFS", "()", Begins},
   // Memory manager.
   {nullptr, "FreeMemoryDump", freeMemoryDumpUsage, Whole},
   // Profiler.
   {nullptr, "profilerMarkerEnable",
    "(string markerName, bool enable) Enables (or disables) a marker for the profiler",
    Begins},
   {nullptr, "profilerEnable",
    "( enable ) Use the profileEnable function to enable (or disable) engine profiling.",
    Begins},
   {nullptr, "profilerDump",
    "() Use the profilerDump function to dump engine profile statistics to the console.",
    Begins},
   {nullptr, "profilerDumpToFile", "(string filename) Dump profiling stats to a file.", Begins},
   {nullptr, "profilerReset", "Resets the profiler, clearing all of its data.", Begins},
   // Math.
   {nullptr, "mathInit",
    "( extension ) Use the MathInit function to install a specified math extensions, or to detect and enable all "
    "extensions.",
    Begins},
   {nullptr, "VectorAdd",
    "( vecA , vecB ) Use the VectorAdd function to add two vectors of up to three elements each to each other",
    Begins},
   {nullptr, "getRandom",
    "([ min ],[ max ]) Use the getRandom function to get a random floating-point or integer value. This function "
    "comes in three forms.",
    Begins},
   {nullptr, "mSolveQuadratic", "(float a, float b, float c)Solve a quadratic equation of form a*x^2 + b*x + c = 0.",
    Begins},
   {nullptr, "mRound", "(float v) Rounds a number. 0.5 is rounded up.", Begins},
   // File system; the two expansion functions carry nothing but their arguments.
   {nullptr, "findFirstFile", "( strPattern )", Begins},
   {nullptr, "findNextFile", "( strPattern )", Begins},
   {nullptr, "getFileCount", "(strPattern)", Begins},
   {nullptr, "findFirstFileMultiExpr", "(strPattern)", Begins},
   {nullptr, "findNextFileMultiExpr", "(string pattern)", Begins},
   {nullptr, "getFileCountMultiExpr", "(strPattern)", Begins},
   {nullptr, "getFileCRC", "(filename)", Begins},
   {nullptr, "isFile", "(fileName)", Begins},
   {nullptr, "isWriteableFileName", "(fileName)", Begins},
   {nullptr, "getDirectoryList", "(strPath, intDepth)", Begins},
   {nullptr, "fileSize", "(fileName)", Begins},
   {nullptr, "fileDelete", "(fileName)", Begins},
   {nullptr, "fileExt", "(fileName)", Begins},
   {nullptr, "fileBase", "fileBase(fileName)", Begins},
   {nullptr, "fileName", "(filePathName)", Begins},
   {nullptr, "filePath", "(fileName)", Begins},
   {nullptr, "expandFilename", "(string filename)", Whole},
   {nullptr, "expandOldFilename", "(string filename)", Whole},
   // Console logger and documentation dump.
   {"ConsoleLogger", "attach", "() Attaches this object to the console and begins logging", Begins},
   {"ConsoleLogger", "detach", "() Detaches this object from the console and stops logging", Begins},
   {nullptr, "dumpConsoleClasses", "(bool dumpScript = true, bool dumpEngine = true)", Begins},
   {nullptr, "dumpConsoleFunctions", "(bool dumpScript = true, bool dumpEngine = true)", Begins},
   // Objects: these methods carry their usage and nothing more.
   {"SimObject", "save", "obj.save(fileName, [selectedOnly])", Whole},
   {"SimObject", "setName", "obj.setName(newName)", Whole},
   {"SimObject", "getName", "obj.getName()", Whole},
   {"SimObject", "getClassName", "obj.getClassName()", Whole},
   {"SimObject", "getFieldValue", "obj.getFieldValue(fieldName);", Whole},
   {"SimObject", "setFieldValue", "obj.setFieldValue(fieldName,value);", Whole},
   {"SimObject", "getFieldType", "obj.getFieldType(fieldName);", Whole},
   {"SimObject", "call", "( %args ) - Dynamically call a method on an object.", Whole},
   {"SimObject", "setInternalName", "string InternalName", Whole},
   {"SimObject", "getInternalName", "getInternalName returns the objects internal name", Whole},
   {"SimObject", "dumpClassHierarchy", "obj.dumpClassHierarchy()", Whole},
   {"SimObject", "getDynamicFieldCount", "obj.getDynamicFieldCount()", Whole},
   {"SimObject", "getDynamicField", "obj.getDynamicField(index)", Whole},
   {"SimObject", "getFieldCount", "() - Gets the number of persistent fields on the object.", Whole},
   {"SimObject", "getField", "(int index) - Gets the name of the field at the given index.", Whole},
   {"SimObject", "isMethod", "obj.isMethod(string method name)", Whole},
   {"SimObject", "getClassNamespace", "", Whole},
   {"SimObject", "getSuperClassNamespace", "", Whole},
   {"SimObject", "setClassNamespace", "", Whole},
   {"SimObject", "setSuperClassNamespace", "", Whole},
   // Events, datablocks and chunk files.
   {nullptr, "schedule",
    "( t , objID || 0 , functionName, arg0, ... , argN ) Use the schedule function to schedule functionName to be "
    "executed with optional arguments at time t (specified in milliseconds) in the future.",
    Begins},
   {nullptr, "deleteDataBlocks",
    "() Use the deleteDataBlocks function to cause a server to delete all datablocks that have thus far been loaded "
    "and defined.",
    Begins},
   {nullptr, "saveChunkFile", "(SimChunk chunk, Filename file)Write a chunk hierarchy to a file.", Whole},
   {nullptr, "loadChunkFile", "(Filename file)Read a chunk hierarchy from a file.", Whole},
   // File, stream and zip objects.
   {"FileObject", "openForRead",
    "( filename ) Use the openForRead method to open a previously created file for reading.",
    Begins},
   {"FileObject", "openForWrite",
    "( filename ) Use the openForWrite method to previously created or a new file for writing. In either case, the "
    "file will be overwritten.",
    Begins},
   {"FileObject", "openForAppend",
    "( filename ) Use the openForAppend method to open a previously created file for appending. If the file "
    "specified by filename does not exist, the file is created first.",
    Begins},
   {"FileObject", "isEOF",
    "() Use the isEOF method to check to see if the end of the current file (opened for read) has been reached.",
    Begins},
   {"FileObject", "readLine",
    "() Use the readLine method to read a single line from a file previously opened for reading.",
    Begins},
   {"FileObject", "peekLine", "Read a line from the file without moving the stream position.", Begins},
   {"FileObject", "writeLine",
    "( text ) Use the writeLine method to write a value ( text ) into a file that was previously opened for "
    "appending or over-writing.",
    Begins},
   {"FileObject", "close",
    "() Use the close method to close the current file handle. If the file was opened for writing, this flushes the "
    "contents of the last write to disk.",
    Begins},
   {"FileObject", "writeObject", "FileObject.writeObject(SimObject, object prepend)", Begins},
   {"FileStreamObject", "open",
    "(filename, mode) Open a file. Mode can be one of Read, Write, ReadWrite or WriteAppend.",
    Whole},
   {"FileStreamObject", "close", "() Close the file.", Whole},
   {"StreamObject", "getStatus", "() Gets the current status of the StreamObject", Begins},
   {"StreamObject", "isEOS", "() Test for end of stream", Begins},
   {"StreamObject", "isEOF", "() Test for end of file stream (identical to isEOS()", Begins},
   {"StreamObject", "getPosition", "()", Begins},
   {"StreamObject", "setPosition", "(newPosition) Resets the current stream position", Begins},
   {"StreamObject", "getStreamSize", "() Get the size of the stream", Begins},
   {"StreamObject", "readLine", "() Read the stream until '\\n' or EOS", Begins},
   {"StreamObject", "writeLine", "(line) Writes a line of text to the stream buffer", Begins},
   {"StreamObject", "readSTString", "([caseSensitive = false]) Read a String and insert it into a StringTable", Begins},
   {"StreamObject", "readString", "() Reads a string from a stream buffer", Begins},
   {"StreamObject", "readLongString", "(maxLength) Reads a string of provided length from the stream buffer.", Begins},
   {"StreamObject", "writeLongString", "(maxLength, string) Writes a string to buffer or provided length", Begins},
   {"StreamObject", "writeString", "(string, [maxLength = 255]) Write a string to the stream buffer", Begins},
   {"StreamObject", "copyFrom", "(StreamObject other) Copies stream contents from current position", Begins},
   {"ZipObject", "openArchive", "(filename, [accessMode = Read]) Open a zip file", Begins},
   {"ZipObject", "closeArchive", "() Close the zip file", Begins},
   {"ZipObject", "openFileForRead", "(filename) Open a file within the zip for reading", Begins},
   {"ZipObject", "openFileForWrite", "(filename) Open a file within the zip for writing", Begins},
   {"ZipObject", "closeFile", "(stream) Close a file within the zip", Begins},
   {"ZipObject", "addFile", "(filename, pathInZip[, replace = true]) Add a file to the zip", Begins},
   {"ZipObject", "extractFile", "(pathInZip, filename) Extract a file from the zip", Begins},
   {"ZipObject", "deleteFile", "(pathInZip) Delete a file from the zip", Begins},
   {"ZipObject", "getFileEntryCount", "() Get number of files in the zip", Begins},
   {"ZipObject", "getFileEntry", "(index) Get file entry.", Begins},
};

// A group of global functions and the description its marker must carry. There is no match mode,
// because descriptions are compared in full.
struct GroupCase
{
   // Given without the underscore, which groupMarker appends. It must not be null, as a
   // std::string is built from it.
   const char* group;
   // The complete text; a prefix is not enough here.
   const char* description;
};

// A group listed here needs a marker in the global scope even if nothing else about it is tested;
// a missing one ends the test at that row.
const std::vector<GroupCase> groupDescriptions = {
   {"Memory", "Memory manager utility functions."},
   {"Profiler", "Profiler functionality."},
   {"FileSystem", "Functions allowing you to search for files, read them, write them, and access their properties."},
   {"VectorMath", "Vector manipulation functions."},
   {"MatrixMath", "Matrix manipulation functions."},
   {"RandomNumbers", "Functions relating to the generation of random numbers."},
   {"GeneralMath",
    "General math functions. Use these whenever possible, as they'll run much faster than script equivalents."},
};
} // namespace

// Looks up each row's entry and compares its text in the row's mode. A wrong text is reported and
// the loop goes on, so one run can show several of them, while a missing entry stops the test.
TEST(UsageTexts, RegisteredTextsMatchTheirDocumentation)
{
   for (const UsageCase& usage : usages)
   {
      // Names the row in any failure reported during this pass of the loop, as the messages alone
      // would not tell which row failed. A global function shows as "::isFile", a method as
      // "SimObject::save". The null class name is replaced because a std::string cannot be built
      // from null.
      SCOPED_TRACE(std::string(usage.className ? usage.className : "") + "::" + usage.name);
      const NamespaceEntry* entry = ownEntry(usage.className, usage.name);
      // Leaves the whole test, not just this row, since the next line reads through the pointer.
      // Rows after a missing entry therefore stay unchecked until it is registered.
      ASSERT_NE(nullptr, entry);
      // An entry may have no usage at all; null is turned into an empty text before the string is
      // built. The rows that expect "" thus accept both a null and an empty usage, while a row
      // with words in it fails on either.
      const std::string registered = entry->mUsage ? entry->mUsage : "";
      // One side is a std::string, so the characters are compared and not the addresses.
      if (usage.match == Whole)
         EXPECT_EQ(usage.usage, registered);
      else
         EXPECT_EQ(0u, registered.rfind(usage.usage, 0)) << registered;
   }
}

// A group's description is kept in the usage field of its marker entry, so the same field is read
// as for functions, but the entry is found by kind and prefix instead of by its exact name.
TEST(UsageTexts, GroupDescriptionsMatchTheirDocumentation)
{
   for (const GroupCase& group : groupDescriptions)
   {
      // The group's name is enough to identify the row, as each group is listed once.
      SCOPED_TRACE(group.group);
      const NamespaceEntry* marker = groupMarker(group.group);
      // Stops the test before a null marker is read; later groups are then not checked.
      ASSERT_NE(nullptr, marker);
      // This comparison takes null pointers, so no replacement text is needed as in the test
      // above. The outcome differs, though: a marker without a description fails here, as null
      // equals no text, not even an empty one.
      EXPECT_STREQ(group.description, marker->mUsage);
   }
}
