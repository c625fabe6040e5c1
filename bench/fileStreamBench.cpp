// FileStream read throughput against a plain fread loop (default stdio
// buffering) over one 64 MiB file held in the page cache: reads of 1, 4 and
// 64 bytes and of 64 KiB. Compare bytes_per_second of each pair.
#include "core/fileStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// 64 MiB is a whole multiple of the 1 MiB fill block and of each piece size used here (1, 4, 64
// and 65,536), so every loop ends with exactly 0 bytes left and the byte count reported matches
// the bytes read.
const U32 FileSize = 64u << 20;

// Written once per run and removed at exit.
const std::string& benchmarkFile()
{
   static std::string path;
   if (path.empty())
   {
      // mkdtemp overwrites the six X characters in place, so the name has to be a writable array
      // and not a pointer to a literal.
      char folder[] = "/tmp/korval-bench-XXXXXX";
      if (!mkdtemp(folder))
         std::abort();
      path = std::string(folder) + "/stream.bin";
      std::vector<U8> block(1 << 20);
      for (size_t i = 0; i < block.size(); ++i)
         block[i] = U8(i * 131 + 7);
      FILE* file = std::fopen(path.c_str(), "wb");
      for (U32 written = 0; written < FileSize; written += U32(block.size()))
         std::fwrite(block.data(), 1, block.size(), file);
      std::fclose(file);
      // The handler can use path without a capture because path is static, and a lambda without
      // captures converts to the plain function pointer atexit takes. Registered after path is
      // constructed, it runs before path is destroyed. The file goes first, since rmdir only
      // removes an empty folder.
      std::atexit([] {
         unlink(path.c_str());
         rmdir(path.substr(0, path.rfind('/')).c_str());
      });
   }
   return path;
}

// The callable's type is a template parameter, so the compiler can inline the small lambdas and
// the per-read figure isn't burdened with an indirect call.
template <typename ReadOne>
void readWholeStream(benchmark::State& state, U32 pieceSize, ReadOne readOne)
{
   // Fetched before the timed loop: the first call writes the whole file, which must not count as
   // reading.
   const std::string& path = benchmarkFile();
   for (auto _ : state)
   {
      FileStream stream;
      stream.openFile(path.c_str(), File::Read);
      U64 sum = 0;
      // Testing left >= pieceSize before subtracting keeps the unsigned counter from wrapping
      // below zero.
      for (U32 left = FileSize; left >= pieceSize; left -= pieceSize)
         sum += readOne(stream);
      benchmark::DoNotOptimize(sum);
   }
   state.SetBytesProcessed(state.iterations() * S64(FileSize));
}

void readWholeFile(benchmark::State& state, U32 pieceSize)
{
   const std::string& path = benchmarkFile();
   std::vector<U8> piece(pieceSize);
   for (auto _ : state)
   {
      FILE* file = std::fopen(path.c_str(), "rb");
      U64 sum = 0;
      for (U32 left = FileSize; left >= pieceSize; left -= pieceSize)
      {
         std::fread(piece.data(), 1, pieceSize, file);
         // One byte per piece is summed, the same work FileStreamReadRaw does by returning
         // piece[0], so the pair differs in the reading alone.
         sum += piece[0];
      }
      std::fclose(file);
      benchmark::DoNotOptimize(sum);
   }
   state.SetBytesProcessed(state.iterations() * S64(FileSize));
}

void FileStreamReadU8(benchmark::State& state)
{
   readWholeStream(state, 1, [](FileStream& stream) {
      U8 value = 0;
      stream.read(&value);
      return value;
   });
}

void FileStreamReadU32(benchmark::State& state)
{
   readWholeStream(state, 4, [](FileStream& stream) {
      U32 value = 0;
      stream.read(&value);
      return value;
   });
}

void FileStreamReadRaw(benchmark::State& state)
{
   const U32 pieceSize = U32(state.range(0));
   std::vector<U8> piece(pieceSize);
   readWholeStream(state, pieceSize, [&](FileStream& stream) {
      stream.readRaw(pieceSize, piece.data());
      return piece[0];
   });
}

void FreadPieces(benchmark::State& state)
{
   readWholeFile(state, U32(state.range(0)));
}
} // namespace

BENCHMARK(FileStreamReadU8)->Unit(benchmark::kMillisecond);
BENCHMARK(FileStreamReadU32)->Unit(benchmark::kMillisecond);
// These sizes must stay the same as those of FreadPieces below, or a row loses its partner.
BENCHMARK(FileStreamReadRaw)->Arg(1)->Arg(4)->Arg(64)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(FreadPieces)->Arg(1)->Arg(4)->Arg(64)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
