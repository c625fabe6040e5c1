// The kernel table. Every slot is constant-initialised with its portable form,
// so it is filled before any static initialiser can call through it.
#include "math/mathKernels.h"

#define KORVAL_DEFINE_KERNEL(name) decltype(PortableMath::name)* name = PortableMath::name;
KORVAL_MATH_KERNELS(KORVAL_DEFINE_KERNEL)
#undef KORVAL_DEFINE_KERNEL
