// The built-in self-tests of zip archives: copying and deleting from a
// baseline archive, reading it and archives written here, and writing in
// every access mode, all in the game's "unitTests/zip" folder.
#pragma once

#include "core/stringTable.h"
#include "unit/test.h"

#include <string>

class Stream;

namespace Zip
{
class ZipArchive;
}

// What the zip tests share: their three archives, the cleanup, reading an
// entry whole against its CRC, and the text they write.
class ZipTest : public UnitTesting::UnitTest
{
protected:
   ZipTest();

   // Deletes the scratch archive and the working copy when they are files.
   void cleanup();
   // Reads the entry whole and compares its CRC with its record's; false
   // (reported, except for an entry that isn't there) on any failure.
   bool testReadFile(Zip::ZipArchive& archive, const char* entryName);
   // The full path of a file of the game's "unitTests/zip" folder, interned
   // with its letter case.
   static StringEntry zipTestPath(const char* name);
   // Every text these tests write ends with CR LF.
   static bool writeText(Stream& stream, const char* text);

   StringEntry mScratchPath;
   StringEntry mBaselinePath;
   StringEntry mWorkingPath;
};

class ZipTestMisc : public ZipTest
{
public:
   void runTest() override;

private:
   bool copyBaseline();
   void deleteLargestEntry();
};

class ZipTestRead : public ZipTest
{
public:
   void runTest() override;

private:
   bool readTest(const char* path);
   bool makeTestZip();
   bool readWriteTest(const char* path);
   static bool writeTestText(Stream& stream);
};

class ZipTestWrite : public ZipTest
{
public:
   void runTest() override;

private:
   // Writes the text into the entry, under a name no entry has yet (the
   // name, then "<name>.0001" and on) when unique is set; the name used is
   // left in usedName. False when the entry doesn't open.
   bool writeFile(Zip::ZipArchive& archive, const char* name, bool unique, const char* text, std::string& usedName);
   void writeTest(const char* path, S32 mode);
   void writeTons(const char* path);
};
