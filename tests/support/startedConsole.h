// StartedConsole: the test environment of binaries whose tests use the
// console: the string table and the console start before the first test and
// the console stops after the last.
#pragma once

#include <gtest/gtest.h>

class StartedConsole : public ::testing::Environment
{
public:
   void SetUp() override;
   void TearDown() override;
};
