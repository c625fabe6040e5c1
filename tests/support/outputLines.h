// Checks on the console output of korval runs: lines expected in order, and
// how often a text appears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The lines in order, each found after the one before; the first missing one
// is named.
::testing::AssertionResult containsInOrder(const std::string& output, const std::vector<std::string>& lines);
size_t occurrences(const std::string& output, const std::string& text);
