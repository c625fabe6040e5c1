// The zip archives of the zip and resource tests: made once per test binary by
// makeZipFixtures.py into a scratch folder, with the plain contents of their
// entries under "expected/<archive>/". Also a small writer of stored-only
// archives for tests that build game folders of their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The folder holding the generated archives.
const std::string& zipFixtureFolder();
std::string zipFixturePath(const std::string& archiveName);
// The plain contents of an entry of a generated archive.
std::string expectedEntry(const std::string& archiveStem, const std::string& entryName);

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// A zip archive of stored entries (name, contents), in order.
std::string makeStoredZip(const std::vector<std::pair<std::string, std::string>>& entries);
