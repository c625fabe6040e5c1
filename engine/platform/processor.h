// What the engine knows of the processor it runs on: vendor and model name,
// clock and the instruction-set features the math kernels may use. Filled once
// at start-up by Processor::init; read-only afterwards.
#pragma once

#include "core/stringTable.h"
#include "platform/types.h"

enum ProcessorProperty : U32
{
   ProcessorPortable = 1 << 0, // always set: the portable code paths run everywhere
   ProcessorFPU = 1 << 1,
   ProcessorMMX = 1 << 2,
   Processor3DNow = 1 << 3,
   ProcessorSSE = 1 << 4,
   ProcessorTimeStampCounter = 1 << 5
};

struct ProcessorInfo
{
   S32 type;
   StringEntry name;
   U32 clockMHz;
   U32 properties;
};

extern ProcessorInfo gProcessorInfo;

// The name a processor without a known vendor keeps.
extern const char* const unknownProcessorName;

// CPUID feature bits (leaf 1 EDX, with the extended 3DNow bit 31 folded in).
enum CpuIdFeature : U32
{
   CpuIdFPU = 1u << 0,
   CpuIdTimeStampCounter = 1u << 4,
   CpuIdMMX = 1u << 23,
   CpuIdSSE = 1u << 25,
   CpuId3DNow = 1u << 31
};

// Reads the vendor text (12 characters and a terminator into vendor), the
// signature (family and model bits, masked with 0xff0) and the feature bits.
// Writes nothing on a processor without CPUID.
void queryCpuId(char* vendor, U32& signature, U32& features);

// Sets type, name (interned) and property bits from the CPUID answers.
void identifyProcessor(ProcessorInfo& info, const char* vendor, U32 signature, U32 features);

// The marketed clock nearest to a measured one: a multiple of 50 MHz or of
// 66 2/3 MHz, whichever is closer.
U32 roundProcessorClock(U32 measuredMHz);

namespace Processor
{
// Identifies the processor, reads its clock and prints the report.
void init();

// The clock in MHz as the system states it, or timed against the time-stamp
// counter when it does not; 0 when neither works.
U32 readClockMHz();
} // namespace Processor
