// The bytes of the 2-D objects' files in tests: read from and written to a
// game folder, searched, and the process's open files counted (a load must
// leave none open, whatever it refused).
#pragma once

#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/types.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

inline std::vector<U8> readFileBytes(const ScratchFolder& folder, const char* name)
{
   const std::string text = folder.readFile(name);
   return std::vector<U8>(text.begin(), text.end());
}

// Written through the resource manager, which then knows the file and can
// open it again.
inline void writeFileBytes(const ScratchFolder& folder, const char* name, const std::vector<U8>& bytes)
{
   FileStream stream;
   ASSERT_TRUE(ResManager::openForWriting(stream, (folder / name).c_str()));
   ASSERT_TRUE(stream.writeRaw(U32(bytes.size()), bytes.data()));
}

// Where the text first stands in the bytes at or after from, or npos.
inline size_t findBytes(const std::vector<U8>& bytes, const std::string& text, size_t from = 0)
{
   for (size_t i = from; i + text.size() <= bytes.size(); ++i)
      if (std::memcmp(bytes.data() + i, text.data(), text.size()) == 0)
         return i;
   return std::string::npos;
}

inline size_t openDescriptorCount()
{
   size_t count = 0;
   if (DIR* folder = opendir("/proc/self/fd"))
   {
      while (readdir(folder))
         ++count;
      closedir(folder);
   }
   return count;
}
