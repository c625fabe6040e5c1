// Where the checkout and its build lie, for tests that read fixtures of the
// source tree or run the built korval. Only buildPaths.cpp is compiled with
// these paths, so every other test object is the same in any clone's build.
#pragma once

#include <string>

namespace buildPaths
{
// The checkout's top folder.
const std::string& sourceDir();
// The build folder.
const std::string& binaryDir();
// The korval executable that was built.
const std::string& korvalExecutable();
// korval's start-up with the test-only network classes of tests/netClasses.
const std::string& netPeerExecutable();
// The fontconfig configuration every test reads: the DejaVu faces only.
const std::string& fontconfigFile();
} // namespace buildPaths
