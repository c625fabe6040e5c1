// Tests of code that hands back interned strings start the global string
// table once; it lives until the test binary ends.
#pragma once

#include "core/stringTable.h"

#include <gtest/gtest.h>

class WithStringTable : public testing::Test
{
protected:
   static void SetUpTestSuite()
   {
      if (!StringTable::isStarted())
         StringTable::startUp();
   }
};
