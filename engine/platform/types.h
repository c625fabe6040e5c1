// Basic scalar types and compiler helpers shared by every engine source.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t S8;
typedef uint8_t U8;
typedef int16_t S16;
typedef uint16_t U16;
typedef int32_t S32;
typedef uint32_t U32;
typedef int64_t S64;
typedef uint64_t U64;
typedef float F32;
typedef double F64;

// One UTF-16 code unit (wchar_t is 32 bits wide on Linux, so it never stands in).
typedef char16_t UTF16;

static_assert(sizeof(F32) == 4 && sizeof(F64) == 8, "IEEE floats expected");

// Number of elements of a C array.
template <typename T, size_t N>
constexpr size_t countOf(const T (&)[N]) { return N; }

#if defined(__GNUC__)
#define KORVAL_LIKELY(x) __builtin_expect(!!(x), 1)
#define KORVAL_UNLIKELY(x) __builtin_expect(!!(x), 0)
#define KORVAL_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KORVAL_LIKELY(x) (x)
#define KORVAL_UNLIKELY(x) (x)
#define KORVAL_PRINTF(fmt, args)
#endif
