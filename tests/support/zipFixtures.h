// The zip archives of the zip and resource tests: made once per test binary by
// makeZipFixtures.py into a scratch folder, with the plain contents of their
// entries under "expected/<archive>/".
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

// Archives that tests build themselves.
#include "support/zipWriter.h"
