// The one door through which start-up (and the script function mathInit)
// fills the math kernel table.
#pragma once

// The 4x4 matrix multiply forms the kernel table can hold.
enum class MatrixMultiplyVariant
{
   Portable,
   ThreeDNow,
   Sse
};

// Installs the portable kernels, the mulDiv kernels with their 64-bit
// intermediate product, and the given matrix multiply.
void installMathKernels(MatrixMultiplyVariant matrixMultiply);
