// Kernel installation for the time before the math library's kernel table
// exists: there is nothing to fill yet. The math library replaces this file.
#include "math/mathKernelInstall.h"

void installMathKernels(MatrixMultiplyVariant) {}
