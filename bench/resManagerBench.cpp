// The resource manager at start-up and zip entries read through it.
// - ResourceIndexing: addSearchPath over 10,000 files (100 folders of 100) in
//   the page cache; target under 100 ms.
// - ResourceLookup: 100,000 look-ups per iteration, hits and misses in mixed
//   letter case; target under 1 us each (see the per-item time).
// - ZipEntryReads against ZlibInflateFromMemory: 1,000 deflated entries of
//   16 KiB text read whole through openReadStream; target within 2x.
// - ZipEntriesAlternating against ZipEntriesOneAfterTheOther: two entries at a
//   time in 4 KiB pieces; target within 25%.
#include "core/resManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "support/zipWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
// Builds throwaway data under /tmp once per process, a tree of small script files and a zip of
// deflated text, and times the resource manager against it. Both are made on first use and then
// shared by the benchmarks that need them. The manager is global state, so each benchmark starts
// it, adds its own search path and leaves it closed for the next. The zip benchmarks read the same
// entries through streams that plain zlib inflates from memory, which makes their byte rates
// directly comparable.
const U32 folderCount = 100;
const U32 filesPerFolder = 100;
const U32 entryCount = 1000;
const U32 entrySize = 16 * 1024;

// Callable from every benchmark in any order, since a table that is already up is left alone.
void ensureStringTable()
{
   if (!StringTable::isStarted())
      StringTable::startUp();
}

std::string makeTempFolder()
{
   // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
   // pointer to a literal.
   char folder[] = "/tmp/korval-bench-XXXXXX";
   if (!mkdtemp(folder))
      std::abort();
   const std::string path = folder;
   static std::vector<std::string> made;
   made.push_back(path);
   // Only the first folder registers the clean-up, which then removes the whole list. The list is
   // constructed before the handler is registered, so at exit the handler runs before the list is
   // destroyed.
   if (made.size() == 1)
      std::atexit([] {
         for (const std::string& each : made)
            std::filesystem::remove_all(each);
      });
   return path;
}

const std::string& gameTree()
{
   // An empty root means not built yet; later calls return the same tree without touching the
   // disk.
   static std::string root;
   if (root.empty())
   {
      root = makeTempFolder();
      for (U32 folder = 0; folder < folderCount; ++folder)
      {
         const std::string directory = root + "/folder" + std::to_string(folder);
         std::filesystem::create_directories(directory);
         for (U32 file = 0; file < filesPerFolder; ++file)
            std::ofstream(directory + "/File" + std::to_string(file) + ".cs") << "x";
      }
   }
   return root;
}

// Text that deflates like script text: words from a small vocabulary.
std::string entryText(U32 seed)
{
   static const char* const words[] = {"function", "return", "%this", "echo(", "datablock", "new", "if", "else",
                                       "$pref::", "scene", "sprite", "setPosition", "}", "{", ";", "%i++"};
   std::string text;
   // Unsigned arithmetic wraps, so each seed gives the same text on every run. Seed 0 starts from
   // state 1.
   U32 state = seed * 2654435761u + 1;
   while (text.size() < entrySize)
   {
      state = state * 1103515245u + 12345u;
      text += words[(state >> 16) % 16];
      text += (state & 0x100) ? "\n" : " ";
   }
   // The last word usually overshoots, so the text is cut to exactly entrySize bytes. The readers
   // depend on that size for their buffers and byte counts.
   text.resize(entrySize);
   return text;
}

// The folder holding pack.zip, with names and compressed kept in the same entry order.
struct Archive
{
   std::string folder;
   std::vector<std::string> names;
   std::vector<std::string> compressed;
};

const Archive& deflatedArchive()
{
   static Archive archive;
   if (archive.folder.empty())
   {
      archive.folder = makeTempFolder();
      ZipEntries entries;
      for (U32 i = 0; i < entryCount; ++i)
      {
         archive.names.push_back("entry" + std::to_string(i) + ".txt");
         entries.emplace_back(archive.names.back(), entryText(i));
      }
      std::ofstream(archive.folder + "/pack.zip", std::ios::binary) << makeZip(entries, true);
      // The same entries as raw deflate data in memory, for zlib alone.
      for (const auto& entry : entries)
      {
         // A zip of one entry is a 30-byte local header, the name, the data, a 46-byte central
         // record with the name again, and a 22-byte end record. For "entry0.txt" (10 characters)
         // the data starts at byte 40 and is the total size less 118. This holds only while
         // makeZip writes no extra fields, comments or data descriptors.
         const std::string one = makeZip({entry}, true);
         const size_t nameLength = entry.first.size();
         const size_t storedSize = one.size() - 30 - nameLength - (46 + nameLength) - 22;
         archive.compressed.push_back(one.substr(30 + nameLength, storedSize));
      }
   }
   return archive;
}

// Closes the manager before starting it, so that only the archive's folder is on the search path
// whatever ran before.
void mountArchive(const Archive& archive)
{
   ensureStringTable();
   ResManager::closeDown();
   ResManager::startUp();
   ResManager::addSearchPath(archive.folder.c_str(), false);
}

void ResourceIndexing(benchmark::State& state)
{
   ensureStringTable();
   const std::string& root = gameTree();
   for (auto _ : state)
   {
      ResManager::startUp();
      ResManager::addSearchPath(root.c_str(), false);
      // Closing down has to happen before the next start but is not part of indexing, so the clock
      // is stopped for it.
      state.PauseTiming();
      ResManager::closeDown();
      state.ResumeTiming();
   }
   state.SetItemsProcessed(state.iterations() * folderCount * filesPerFolder);
}
BENCHMARK(ResourceIndexing)->Unit(benchmark::kMillisecond);

void ResourceLookup(benchmark::State& state)
{
   ensureStringTable();
   const std::string& root = gameTree();
   ResManager::closeDown();
   ResManager::startUp();
   ResManager::addSearchPath(root.c_str(), false);
   std::vector<std::string> paths;
   for (U32 i = 0; i < 100000; ++i)
   {
      const U32 folder = (i * 7919) % folderCount;
      // File numbers run to 199 while only 0 to 99 exist, so about half the look-ups miss: i = 1
      // asks for file 129 and misses, i = 2 asks for file 58 in folder 38 and hits. The product
      // wraps past 32 bits from i = 41011, which only changes the file picked.
      const U32 file = (i * 104729) % (filesPerFolder * 2);
      // The two low bits of i choose the letter case of folder and file separately, giving all
      // four combinations. On disk the names are "folder" and "File".
      std::string path = root + "/" + ((i & 1) ? "FOLDER" : "folder") + std::to_string(folder) + "/" +
                         ((i & 2) ? "file" : "File") + std::to_string(file) + ".cs";
      paths.push_back(path);
   }
   U32 hits = 0;
   for (auto _ : state)
   {
      for (const std::string& path : paths)
         hits += ResManager::lookupResource(path.c_str()) != nullptr;
   }
   // Using the count keeps the compiler from dropping the look-ups.
   benchmark::DoNotOptimize(hits);
   state.SetItemsProcessed(state.iterations() * paths.size());
   ResManager::closeDown();
}
BENCHMARK(ResourceLookup)->Unit(benchmark::kMillisecond);

void ZipEntryReads(benchmark::State& state)
{
   const Archive& archive = deflatedArchive();
   mountArchive(archive);
   std::vector<std::string> paths;
   // The entries of pack.zip are addressed as if the archive were a folder named "pack" beside it.
   for (const std::string& name : archive.names)
      paths.push_back(archive.folder + "/pack/" + name);
   std::vector<char> buffer(entrySize);
   for (auto _ : state)
   {
      for (const std::string& path : paths)
      {
         Stream* stream = ResManager::openReadStream(path.c_str());
         stream->readRaw(entrySize, buffer.data());
         ResManager::disposeStream(stream);
      }
   }
   state.SetBytesProcessed(state.iterations() * U64(entryCount) * entrySize);
   ResManager::closeDown();
}
BENCHMARK(ZipEntryReads)->Unit(benchmark::kMillisecond);

void ZlibInflateFromMemory(benchmark::State& state)
{
   const Archive& archive = deflatedArchive();
   std::vector<char> buffer(entrySize);
   for (auto _ : state)
   {
      for (const std::string& data : archive.compressed)
      {
         z_stream stream{};
         // Negative window bits tell zlib to expect raw deflate data, without a zlib header or
         // checksum, with a window of 2 to the 15th bytes.
         inflateInit2(&stream, -15);
         stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
         stream.avail_in = uInt(data.size());
         stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
         stream.avail_out = entrySize;
         // The output buffer holds the whole entry, so one call with Z_FINISH can complete it.
         inflate(&stream, Z_FINISH);
         inflateEnd(&stream);
      }
   }
   state.SetBytesProcessed(state.iterations() * U64(entryCount) * entrySize);
}
BENCHMARK(ZlibInflateFromMemory)->Unit(benchmark::kMillisecond);

// Reads pairs of entries in 4 KiB pieces, alternating between the two or one
// after the other.
void readPairs(benchmark::State& state, bool alternate)
{
   const Archive& archive = deflatedArchive();
   mountArchive(archive);
   std::vector<std::string> paths;
   for (const std::string& name : archive.names)
      paths.push_back(archive.folder + "/pack/" + name);
   char piece[4096];
   for (auto _ : state)
   {
      for (U32 i = 0; i + 1 < entryCount; i += 2)
      {
         // Both streams are open at once in either mode, so the two benchmarks differ only in the
         // order of their reads.
         Stream* first = ResManager::openReadStream(paths[i].c_str());
         Stream* second = ResManager::openReadStream(paths[i + 1].c_str());
         // 16 KiB in 4 KiB pieces makes four rounds per entry.
         for (U32 round = 0; round < entrySize / sizeof(piece); ++round)
         {
            first->readRaw(sizeof(piece), piece);
            if (alternate)
               second->readRaw(sizeof(piece), piece);
         }
         if (!alternate)
            for (U32 round = 0; round < entrySize / sizeof(piece); ++round)
               second->readRaw(sizeof(piece), piece);
         ResManager::disposeStream(first);
         ResManager::disposeStream(second);
      }
   }
   state.SetBytesProcessed(state.iterations() * U64(entryCount) * entrySize);
   ResManager::closeDown();
}

void ZipEntriesAlternating(benchmark::State& state)
{
   readPairs(state, true);
}
BENCHMARK(ZipEntriesAlternating)->Unit(benchmark::kMillisecond);

void ZipEntriesOneAfterTheOther(benchmark::State& state)
{
   readPairs(state, false);
}
BENCHMARK(ZipEntriesOneAfterTheOther)->Unit(benchmark::kMillisecond);
} // namespace
