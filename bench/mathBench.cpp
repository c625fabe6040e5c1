// Math library costs: the 4x4 multiply in its portable and SSE forms, random
// draws, quaternion to matrix, and the text forms every GUI and scene field
// goes through.
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "math/mathTextForms.h"
#include "math/processRandom.h"

#include <benchmark/benchmark.h>

namespace
{

Matrix4F sampleMatrix(F32 seed)
{
   Matrix4F m;
   for (U32 i = 0; i < 16; ++i)
      m.m[i] = seed + F32(i) * 0.37f - F32(i % 5) * 1.1f;
   return m;
}

template <void (*Multiply)(const Matrix4F&, const Matrix4F&, Matrix4F&)>
void matrixMultiplyBench(benchmark::State& state)
{
   const Matrix4F a = sampleMatrix(0.5f);
   const Matrix4F b = sampleMatrix(-1.25f);
   Matrix4F out;
   for (auto _ : state)
   {
      Multiply(a, b, out);
      benchmark::DoNotOptimize(out);
      benchmark::ClobberMemory();
   }
}

void BM_MatrixMultiplyPortable(benchmark::State& state) { matrixMultiplyBench<PortableMath::matrixMultiply>(state); }
void BM_MatrixMultiplySSE(benchmark::State& state) { matrixMultiplyBench<SSEMath::matrixMultiply>(state); }
BENCHMARK(BM_MatrixMultiplyPortable)->Iterations(10000000);
BENCHMARK(BM_MatrixMultiplySSE)->Iterations(10000000);

void BM_RandomRangeF32(benchmark::State& state)
{
   generalRandom().setSeedValue(42);
   for (auto _ : state)
      benchmark::DoNotOptimize(randomRangeF32(-10, 10));
}
BENCHMARK(BM_RandomRangeF32);

void BM_QuatToMatrix(benchmark::State& state)
{
   Matrix4F out;
   F32 w = 0.8f;
   for (auto _ : state)
   {
      quatToMatrix(0.2f, -0.4f, 0.4f, w, out);
      benchmark::DoNotOptimize(out);
      benchmark::DoNotOptimize(w);
   }
}
BENCHMARK(BM_QuatToMatrix);

template <typename T, bool (*Parse)(S32, const char* const*, T&), void (*Format)(const T&, char*, U32)>
void textParseFormatBench(benchmark::State& state, const char* text)
{
   T value;
   char buffer[256];
   for (auto _ : state)
   {
      Parse(1, &text, value);
      Format(value, buffer, sizeof(buffer));
      benchmark::DoNotOptimize(buffer);
   }
}

void BM_Point2FTextParseFormat(benchmark::State& state)
{
   textParseFormatBench<Point2F, parsePoint2F, formatPoint2F>(state, "123.456 -78.25");
}
void BM_RectITextParseFormat(benchmark::State& state)
{
   textParseFormatBench<RectI, parseRectI, formatRectI>(state, "12 -34 640 480");
}
BENCHMARK(BM_Point2FTextParseFormat)->Iterations(1000000);
BENCHMARK(BM_RectITextParseFormat)->Iterations(1000000);

} // namespace
