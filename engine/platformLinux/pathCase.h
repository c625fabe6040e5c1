// Letter-case fallback for paths: game content is often spelled with another
// letter case than the files on disk, which Linux file systems don't forgive.
#pragma once

#include <cerrno>
#include <string>

namespace PathCase
{
// The path with each component that doesn't exist as spelled replaced by the
// folder entry equal to it ignoring ASCII case (the first in byte order when
// several are). Components that don't exist either way stay as written, so a
// later create makes them as the caller spelled them. Relative paths resolve
// from the working directory and stay relative.
std::string resolve(const char* path);

// Runs `attempt` (path -> bool success, errno set on failure) on the path as
// given; only when that fails with ENOENT does it try again on the resolved
// spelling, when that differs. errno is left as the last attempt set it.
template <typename Attempt>
bool withFallback(const char* path, Attempt attempt)
{
   if (attempt(path))
      return true;
   if (errno != ENOENT)
      return false;
   const std::string resolved = resolve(path);
   if (resolved == path)
      return false;
   return attempt(resolved.c_str());
}
} // namespace PathCase
