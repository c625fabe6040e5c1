// A small writer of zip archives (stored or deflated entries) for tests and
// benchmarks that build archives of their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> ZipEntries;

// Raw deflate (no zlib header) of the data at the level and memory level.
std::string rawDeflate(const std::string& data, int level, int memoryLevel);

// The archive of the entries (name, contents), in order.
std::string makeZip(const ZipEntries& entries, bool deflate);
inline std::string makeStoredZip(const ZipEntries& entries)
{
   return makeZip(entries, false);
}
