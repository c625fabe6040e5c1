// The self-tests built into the program, in the order of their registration;
// the runner visits them from the last to the first.
#pragma once

#include "platform/types.h"

namespace UnitTesting
{
class TestRegistry;

const TestRegistry* const* builtInTests(U32& count);
} // namespace UnitTesting
