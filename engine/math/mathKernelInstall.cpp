// Kernel installation: the portable forms (the mulDiv kernels among them, with
// their 64-bit product), then the chosen 4x4 multiply.
#include "math/mathKernelInstall.h"

#include "math/mathKernels.h"

void installMathKernels(MatrixMultiplyVariant multiply)
{
#define KORVAL_INSTALL_PORTABLE(name) name = PortableMath::name;
   KORVAL_MATH_KERNELS(KORVAL_INSTALL_PORTABLE)
#undef KORVAL_INSTALL_PORTABLE

   // No x86-64 processor runs 3DNow code, so its slot keeps the portable form.
   if (multiply == MatrixMultiplyVariant::Sse)
      matrixMultiply = SSEMath::matrixMultiply;
}
