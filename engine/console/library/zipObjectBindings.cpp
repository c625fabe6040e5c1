// The script methods of "ZipObject": opening and closing archives, their files as streams,
// adding, extracting and deleting files, listing entries.
#include "console/library/zipObject.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "platform/platformString.h"

namespace
{
// Turns script calls on a ZipObject into calls on the object or on its archive. Opening, closing
// and entry streams go through the object, which keeps track of what it handed out; adding,
// extracting, deleting and listing go straight to the archive and answer false, 0 or "" when none
// is open. Names of files on disk pass through the script file rules first, while names inside the
// zip are used as given.
struct ZipModeName
{
   const char* name;
   Zip::ZipArchive::AccessMode mode;
};
const ZipModeName archiveModes[] = {
   {"read", Zip::ZipArchive::Read}, {"write", Zip::ZipArchive::Write}, {"readwrite", Zip::ZipArchive::ReadWrite}};

// Read for a name it does not know, and for none.
Zip::ZipArchive::AccessMode archiveMode(const char* name)
{
   for (const ZipModeName& mode : archiveModes)
   {
      if (compareStringNoCase(name, mode.name) == 0)
         return mode.mode;
   }
   return Zip::ZipArchive::Read;
}
} // namespace

SCRIPT_METHOD(ZipObject, openArchive, bool, 3, 4, "(filename, [accessMode = Read]) Open a zip file")
{
   return object->openArchive(args.text(0), archiveMode(args.text(1)));
}

SCRIPT_METHOD(ZipObject, closeArchive, void, 2, 2, "() Close the zip file")
{
   object->closeArchive();
}

SCRIPT_METHOD(ZipObject, openFileForRead, S32, 3, 3, "(filename) Open a file within the zip for reading")
{
   // 0 means that no stream was opened.
   return S32(object->openFileForRead(args.text(0)));
}

SCRIPT_METHOD(ZipObject, openFileForWrite, S32, 3, 3, "(filename) Open a file within the zip for writing")
{
   return S32(object->openFileForWrite(args.text(0)));
}

SCRIPT_METHOD(ZipObject, closeFile, void, 3, 3, "(stream) Close a file within the zip")
{
   // The result is dropped; a script learns of a wrong stream only from the printed error.
   object->closeFile(args.findObject<SimObject>(0));
}

SCRIPT_METHOD(ZipObject, addFile, bool, 4, 5, "(filename, pathInZip[, replace = true]) Add a file to the zip")
{
   return object->archive() &&
          object->archive()->importFile(scriptFileToRead(args.text(0)).c_str(), args.text(1), args.getBool(2, true));
}

SCRIPT_METHOD(ZipObject, extractFile, bool, 4, 4, "(pathInZip, filename) Extract a file from the zip")
{
   // Tested first, so that without an archive the write rule isn't consulted at all.
   if (!object->archive())
      return false;
   const std::string path = scriptFileToWrite(args.text(1), "ZipObject::extractFile");
   // An empty path means the name was refused, and nothing is extracted.
   return !path.empty() && object->archive()->extractFile(args.text(0), path.c_str());
}

SCRIPT_METHOD(ZipObject, deleteFile, bool, 3, 3, "(pathInZip) Delete a file from the zip")
{
   return object->archive() && object->archive()->deleteFile(args.text(0));
}

SCRIPT_METHOD(ZipObject, getFileEntryCount, S32, 2, 2, "() Get number of files in the zip")
{
   return object->archive() ? S32(object->archive()->numEntries()) : 0;
}

SCRIPT_METHOD(ZipObject, getFileEntry, const char*, 3, 3, "(index) Get file entry.")
{
   Zip::ZipArchive* archive = object->archive();
   const S32 index = args.getInt(0);
   if (!archive || index < 0 || U32(index) >= archive->numEntries())
      return "";
   const Zip::CentralDir* record = archive->entry(U32(index));
   // Beside the name go four tabs, three numbers of at most 11 characters, 8 hex digits and the
   // closing 0: 4 + 33 + 8 + 1 = 46, within the 64.
   const U32 size = U32(record->filename.size()) + 64;
   char* text = Con::reserveResultText(size);
   // Tab-separated name, full size, packed size, method and checksum, such as a.txt, 1200, 480, 8
   // and 0000beef.
   formatString(text, size, "%s\t%d\t%d\t%d\t%08x", record->filename.c_str(), S32(record->uncompressedSize),
                S32(record->compressedSize), S32(record->compressMethod), record->crc32);
   return text;
}
