// Writing zip archives, against what zlib and the file system take for the
// same bytes.
// - ZipAddFile against ZlibDeflate: a 100 MB text file stored as a new entry
//   (addFile, then closing the Write archive); target within 1.2x.
// - ZipExtractFile against ZlibInflate: that entry extracted to a file;
//   target within 1.2x. Extracting also reads the archive, checks the CRC and
//   writes the file, so ZlibInflateFileToFile, zlib inflating the same bytes
//   from a file into a file, is the like-for-like measure;
//   ZlibInflateFileToFileWithCrc adds zlib's crc32 over every inflated piece,
//   the share of the time the CRC check costs.
// - ZipRebuild against CopyFile: closing a 100 MB ReadWrite archive after one
//   small entry was added, its other entries copied as they are stored;
//   target within 2x of copying the archive file.
// - ZipWriteManyEntries against ZlibDeflateManyEntries: 5,000 entries of one
//   line written into a Write archive, as the zip self-test does, against zlib
//   deflating the same lines through one state reset between them. The
//   archive adds a temporary file per entry and the archive's records; the
//   system time shows whether each entry still grows and trims the heap.
#include "benchConsole.h"

#include "core/resManager.h"
#include "core/stream.h"
#include "core/zip/zipArchive.h"
#include "support/scratchFolder.h"
#include "support/zipWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
const size_t bigSize = 100u * 1024u * 1024u;

// Text that deflates about as game data does: numbered words of a small
// vocabulary.
const std::string& bigText()
{
   static std::string text;
   if (text.empty())
   {
      static const char* const words[] = {"sprite", "layer", "scene", "%this", "position", "datablock", "echo",
                                          "tile", "frame", "0.5", "mount", "collision", "\r\n", "{", "}", ";"};
      text.reserve(bigSize + 32);
      U32 state = 12345;
      while (text.size() < bigSize)
      {
         state = state * 1103515245u + 12345u;
         text += words[(state >> 16) & 15];
         text += std::to_string((state >> 8) & 255);
         text += ' ';
      }
      text.resize(bigSize);
   }
   return text;
}

struct BenchFiles
{
   ScratchFolder folder;
   std::string text;
   std::string entryArchive;
   std::string storedArchive;
};

void writeFile(const std::string& path, const std::string& bytes)
{
   std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The scratch folder with the text file, an archive holding it as an entry,
// and a 100 MB archive of incompressible stored entries; the resource manager
// knows them and may write there.
BenchFiles& benchFiles()
{
   static BenchFiles* files = nullptr;
   if (!files)
   {
      ensureConsoleStarted();
      files = new BenchFiles;
      // Hundreds of megabytes: the folder goes when the process ends.
      std::atexit([] { delete files; });
      files->text = files->folder / "big.txt";
      writeFile(files->text, bigText());

      ZipEntries entries;
      U32 state = 99;
      for (U32 i = 0; i < 100; ++i)
      {
         std::string data(1024 * 1024, '\0');
         for (char& byte : data)
         {
            state = state * 1103515245u + 12345u;
            byte = char(state >> 24);
         }
         entries.push_back({"entry" + std::to_string(i) + ".bin", data});
      }
      files->storedArchive = files->folder / "stored.zip";
      writeFile(files->storedArchive, makeStoredZip(entries));

      ResManager::startUp();
      ResManager::setWritableDirectories(files->folder.path().c_str());
      ResManager::addSearchPath(files->folder.path().c_str(), true);

      files->entryArchive = files->folder / "entry.zip";
      Zip::ZipArchive archive;
      if (!archive.openArchive(files->entryArchive.c_str(), Zip::ZipArchive::Write) ||
          !archive.importFile(files->text.c_str(), "big.txt") || !archive.closeArchive())
         std::abort();
   }
   return *files;
}

// The same deflate as the archive's entries: raw, default level, memory level 9.
std::string deflated(const std::string& data)
{
   return rawDeflate(data, Z_DEFAULT_COMPRESSION, 9);
}

void ZlibDeflate(benchmark::State& state)
{
   const std::string& text = bigText();
   for (auto _ : state)
      benchmark::DoNotOptimize(deflated(text).size());
   state.SetBytesProcessed(S64(state.iterations()) * S64(bigSize));
}
BENCHMARK(ZlibDeflate)->Unit(benchmark::kMillisecond)->Iterations(3);

void ZipAddFile(benchmark::State& state)
{
   BenchFiles& files = benchFiles();
   const std::string path = files.folder / "added.zip";
   for (auto _ : state)
   {
      Zip::ZipArchive archive;
      archive.openArchive(path.c_str(), Zip::ZipArchive::Write);
      if (!archive.importFile(files.text.c_str(), "big.txt") || !archive.closeArchive())
         state.SkipWithError("addFile failed");
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(bigSize));
}
BENCHMARK(ZipAddFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void ZlibInflate(benchmark::State& state)
{
   const std::string compressed = deflated(bigText());
   std::string out(bigSize, '\0');
   for (auto _ : state)
   {
      z_stream stream{};
      inflateInit2(&stream, -15);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
      stream.avail_in = uInt(compressed.size());
      stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
      stream.avail_out = uInt(out.size());
      inflate(&stream, Z_FINISH);
      inflateEnd(&stream);
      benchmark::DoNotOptimize(out.data());
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(bigSize));
}
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond)->Iterations(5);

// Zlib inflating the entry's compressed bytes from a file into a file in
// 64 KiB pieces, with or without a CRC over what it inflated.
void inflateFileToFile(benchmark::State& state, bool checkCrc)
{
   BenchFiles& files = benchFiles();
   const std::string compressedPath = files.folder / "big.deflated";
   writeFile(compressedPath, deflated(bigText()));
   const std::string target = files.folder / "inflated.txt";
   std::vector<Bytef> input(64 * 1024);
   std::vector<Bytef> output(64 * 1024);
   for (auto _ : state)
   {
      FILE* from = std::fopen(compressedPath.c_str(), "rb");
      FILE* to = std::fopen(target.c_str(), "wb");
      z_stream stream{};
      inflateInit2(&stream, -15);
      uLong crc = crc32(0, Z_NULL, 0);
      int result = Z_OK;
      while (result == Z_OK)
      {
         if (stream.avail_in == 0)
         {
            stream.avail_in = uInt(std::fread(input.data(), 1, input.size(), from));
            stream.next_in = input.data();
         }
         stream.next_out = output.data();
         stream.avail_out = uInt(output.size());
         result = inflate(&stream, Z_NO_FLUSH);
         const uInt produced = uInt(output.size() - stream.avail_out);
         if (checkCrc)
            crc = crc32(crc, output.data(), produced);
         std::fwrite(output.data(), 1, produced, to);
      }
      inflateEnd(&stream);
      benchmark::DoNotOptimize(crc);
      std::fclose(from);
      std::fclose(to);
   }
   state.SetBytesProcessed(S64(state.iterations()) * S64(bigSize));
}

void ZlibInflateFileToFile(benchmark::State& state)
{
   inflateFileToFile(state, false);
}
BENCHMARK(ZlibInflateFileToFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void ZlibInflateFileToFileWithCrc(benchmark::State& state)
{
   inflateFileToFile(state, true);
}
BENCHMARK(ZlibInflateFileToFileWithCrc)->Unit(benchmark::kMillisecond)->Iterations(5);

void ZipExtractFile(benchmark::State& state)
{
   BenchFiles& files = benchFiles();
   const std::string target = files.folder / "extracted.txt";
   Zip::ZipArchive archive;
   archive.openArchive(files.entryArchive.c_str());
   for (auto _ : state)
      if (!archive.extractFile("big.txt", target.c_str()))
         state.SkipWithError("extractFile failed");
   state.SetBytesProcessed(S64(state.iterations()) * S64(bigSize));
}
BENCHMARK(ZipExtractFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void CopyFile(benchmark::State& state)
{
   BenchFiles& files = benchFiles();
   const std::string target = files.folder / "copy.zip";
   std::vector<char> piece(1024 * 1024);
   for (auto _ : state)
   {
      FILE* from = std::fopen(files.storedArchive.c_str(), "rb");
      FILE* to = std::fopen(target.c_str(), "wb");
      while (size_t got = std::fread(piece.data(), 1, piece.size(), from))
         std::fwrite(piece.data(), 1, got, to);
      std::fclose(from);
      std::fclose(to);
   }
}
BENCHMARK(CopyFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void ZipRebuild(benchmark::State& state)
{
   BenchFiles& files = benchFiles();
   for (auto _ : state)
   {
      Zip::ZipArchive archive;
      archive.openArchive(files.storedArchive.c_str(), Zip::ZipArchive::ReadWrite);
      Stream* small = archive.openFile("small.txt", Zip::ZipArchive::Write);
      small->writeRaw(5, "small");
      archive.closeFile(small);
      if (!archive.closeArchive())
         state.SkipWithError("the rebuild failed");
   }
}
BENCHMARK(ZipRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

const int manyEntries = 5000;
const std::string entryLine = "This is a test of writing to a file.";

void ZlibDeflateManyEntries(benchmark::State& state)
{
   std::vector<Bytef> out(1024);
   z_stream stream{};
   deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
   for (auto _ : state)
      for (int i = 0; i < manyEntries; ++i)
      {
         deflateReset(&stream);
         stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entryLine.data()));
         stream.avail_in = uInt(entryLine.size());
         stream.next_out = out.data();
         stream.avail_out = uInt(out.size());
         deflate(&stream, Z_FINISH);
         benchmark::DoNotOptimize(out.data());
      }
   deflateEnd(&stream);
   state.SetItemsProcessed(S64(state.iterations()) * manyEntries);
}
BENCHMARK(ZlibDeflateManyEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

void ZipWriteManyEntries(benchmark::State& state)
{
   const std::string path = benchFiles().folder / "many.zip";
   char name[32];
   for (auto _ : state)
   {
      Zip::ZipArchive archive;
      archive.openArchive(path.c_str(), Zip::ZipArchive::Write);
      for (int i = 0; i < manyEntries; ++i)
      {
         std::snprintf(name, sizeof(name), "file%04x.txt", i);
         Stream* entry = archive.openFile(name, Zip::ZipArchive::Write);
         if (!entry || !entry->writeRaw(U32(entryLine.size()), entryLine.data()))
         {
            state.SkipWithError("an entry could not be written");
            break;
         }
         archive.closeFile(entry);
      }
      if (!archive.closeArchive())
         state.SkipWithError("the archive could not be written");
   }
   state.SetItemsProcessed(S64(state.iterations()) * manyEntries);
}
BENCHMARK(ZipWriteManyEntries)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
