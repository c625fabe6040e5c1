// Math library costs: the 4x4 multiply in its portable and SSE forms, random
// draws, quaternion to matrix, the console types every GUI and scene field
// goes through, and a script calling a vector function.
#include "benchConsole.h"
#include "console/consoleTypes.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "math/processRandom.h"
#include "math/rect.h"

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

// One field write from a whole text and one read back, as an object field
// takes them.
template <typename T>
void consoleTypeBench(benchmark::State& state, S32 type, const char* text)
{
   ensureConsoleStarted();
   T value;
   const char* argv[] = {text};
   for (auto _ : state)
   {
      Con::setTypedValue(type, &value, 0, 1, argv, nullptr, 0);
      benchmark::DoNotOptimize(Con::getTypedValue(type, &value, 0, nullptr, 0));
   }
}

void BM_Point2FConsoleTypeParseFormat(benchmark::State& state)
{
   consoleTypeBench<Point2F>(state, TypePoint2F, "123.456 -78.25");
}
void BM_RectIConsoleTypeParseFormat(benchmark::State& state)
{
   consoleTypeBench<RectI>(state, TypeRectI, "12 -34 640 480");
}
BENCHMARK(BM_Point2FConsoleTypeParseFormat)->Iterations(1000000);
BENCHMARK(BM_RectIConsoleTypeParseFormat)->Iterations(1000000);

// A million VectorAdd calls from a script loop: the interpreter's call, the
// two vectors read from text and the sum written back as text.
void BM_ScriptVectorAddLoop(benchmark::State& state)
{
   ensureConsoleStarted();
   Con::evaluateText("function benchVectorAdds(%count) { %sum = \"0 0 0\"; "
                     "for (%i = 0; %i < %count; %i++) %sum = VectorAdd(%sum, \"1 0.5 -2\"); return %sum; }",
                     false, "mathBench.cs");
   const char* const calls = "1000000";
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::callScriptFunction(2, "benchVectorAdds", calls));
   state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ScriptVectorAddLoop)->Unit(benchmark::kMillisecond);

} // namespace
