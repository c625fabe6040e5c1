// The SSE form of the 4x4 multiply. Loads are unaligned, so Matrix4F carries no
// alignment demand; each row is added in the portable form's order (k = 0..3),
// which keeps the two forms equal bit for bit.
#include "math/mathKernels.h"

#include <xmmintrin.h>

namespace SSEMath
{

void matrixMultiply(const Matrix4F& a, const Matrix4F& b, Matrix4F& out)
{
   const __m128 row0 = _mm_loadu_ps(b.m);
   const __m128 row1 = _mm_loadu_ps(b.m + 4);
   const __m128 row2 = _mm_loadu_ps(b.m + 8);
   const __m128 row3 = _mm_loadu_ps(b.m + 12);
   for (U32 row = 0; row < 4; ++row)
   {
      const F32* left = a.m + row * 4;
      __m128 sum = _mm_mul_ps(_mm_set1_ps(left[0]), row0);
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(left[1]), row1));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(left[2]), row2));
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(left[3]), row3));
      _mm_storeu_ps(out.m + row * 4, sum);
   }
}

} // namespace SSEMath
