// Choosing the math kernels by processor features, at start-up and whenever a
// script asks (mathInit).
#pragma once

#include "math/mathKernelInstall.h"
#include "platform/types.h"

// Installs the kernels for the requested processor properties that were also
// detected (all detected ones for 0), prints what it installs, and answers
// which matrix multiply it chose.
MatrixMultiplyVariant installMathExtensions(U32 requestedProperties);

// The script function mathInit without its name: words among "DETECT", "C",
// "FPU", "MMX", "3DNOW" and "SSE" (any letter case); none means DETECT.
MatrixMultiplyVariant mathInit(S32 count, const char* const* extensions);
