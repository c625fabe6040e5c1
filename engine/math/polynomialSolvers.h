// Closed-form solvers for polynomials of degree 2, 3 and 4 (highest power
// first). Each writes the real roots in increasing order, fills the slots
// beyond them with 0, and answers the root count. A leading coefficient near
// zero falls back to the next lower degree.
#pragma once

#include "platform/types.h"

// -1e-8 < x < 1e-8
bool isNearZeroF32(F32 x);
// The sign of x times |x|^(1/3).
F32 cubeRootF32(F32 x);

U32 solveQuadratic(F32 a, F32 b, F32 c, F32* roots2);
U32 solveCubic(F32 a, F32 b, F32 c, F32 d, F32* roots3);
U32 solveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots4);

// The solvers callers go through; they start out pointing at the ones above.
extern U32 (*quadraticSolver)(F32 a, F32 b, F32 c, F32* roots2);
extern U32 (*cubicSolver)(F32 a, F32 b, F32 c, F32 d, F32* roots3);
extern U32 (*quarticSolver)(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots4);
