// Processor identification by CPUID, the clock read from the system, and the
// start-up report.
#include "platform/processor.h"

#include "platform/logSink.h"
#include "platform/platformString.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// Guards the CPUID and time-stamp instructions. On other processors queryCpuId writes nothing and
// timeClockMHz returns 0.
#define KORVAL_X86 1
#endif

const char* const unknownProcessorName = "Unknown x86 Compatible";

ProcessorInfo gProcessorInfo = {0, unknownProcessorName, 0, ProcessorPortable};

// vendor needs room for 13 chars: twelve letters and the terminator. When CPUID gives no answer
// the arguments are left untouched, so the caller must set them beforehand.
void queryCpuId(char* vendor, U32& signature, U32& features)
{
#ifdef KORVAL_X86
   unsigned int eax, ebx, ecx, edx;
   if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
      return;
   // CPUID leaf 0 spells the vendor in the order EBX, EDX, ECX, not in register order: "Genu",
   // "ineI", "ntel".
   std::memcpy(vendor, &ebx, 4);
   std::memcpy(vendor + 4, &edx, 4);
   std::memcpy(vendor + 8, &ecx, 4);
   vendor[12] = '\0';

   __get_cpuid(1, &eax, &ebx, &ecx, &edx);
   // Keeps the family (bits 8 to 11) and model (bits 4 to 7) and drops the stepping below them, so
   // 0x673 becomes 0x670. cyrixModel compares the whole value and would miss its cases if the
   // stepping stayed.
   signature = eax & 0xff0;
   features = edx;

   // Leaf 0x80000000 returns the highest extended leaf in EAX; a greater value means that
   // 0x80000001 can be asked for.
   if (__get_cpuid(0x80000000, &eax, &ebx, &ecx, &edx) && eax > 0x80000000)
   {
      __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx);
      // Just the 3DNow bit is merged in, because the other bits of the extended word don't all
      // mean what the same bits of leaf 1 do.
      features |= edx & CpuId3DNow;
   }
#else
   (void)vendor;
   (void)signature;
   (void)features;
#endif
}

namespace
{
struct ModelName
{
   S32 type;
   const char* name;
};

ModelName intelModel(U32 family, U32 model)
{
   switch (family)
   {
   case 4:
      return {2, "Intel 486 class"};
   case 5:
      if (model >= 1 && model <= 3)
         return {3, "Intel Pentium"};
      if (model == 4)
         return {4, "Intel Pentium MMX"};
      return {3, "Intel (unknown, Pentium family)"};
   case 6:
      switch (model)
      {
      case 1:
         return {5, "Intel Pentium Pro"};
      case 3:
      case 5:
         return {6, "Intel Pentium II"};
      case 6:
         return {7, "Intel Pentium Celeron"};
      case 7:
      case 8:
      case 10:
      case 11:
         return {8, "Intel Pentium III"};
      // Shares type 5 with the Pentium Pro, so the type number alone doesn't tell the two apart;
      // the name does.
      default:
         return {5, "Intel (unknown, Pentium Pro/II/III family)"};
      }
   case 15:
      return {9, "Intel Pentium 4"};
   default:
      return {1, "Intel (unknown)"};
   }
}

// The limits are tested in rising order, so each test relies on the ones before it: in family 5,
// model 6 fails the first and is caught by the second, and 9 to 15 fall through to the last name.
ModelName amdModel(U32 family, U32 model)
{
   if (family == 5)
   {
      if (model <= 3)
         return {12, "AMD K5"};
      if (model <= 7)
         return {10, "AMD K6"};
      if (model == 8)
         return {11, "AMD K6-2"};
      return {12, "AMD K6-3"};
   }
   if (family == 6)
      return {13, "AMD Athlon"};
   return {14, "AMD (unknown)"};
}

ModelName cyrixModel(U32 signature)
{
   switch (signature)
   {
   case 0x440:
      return {16, "Cyrix Media GX"};
   case 0x520:
      return {15, "Cyrix 6x86"};
   case 0x540:
      return {18, "Cyrix GXm"};
   case 0x600:
      return {17, "Cyrix 6x86mx/MII"};
   default:
      return {19, "Cyrix (unknown)"};
   }
}

// The operands are unsigned, so the smaller is taken from the larger; a plain a - b would wrap
// round to a huge value.
U32 absoluteDifference(U32 a, U32 b) { return a > b ? a - b : b - a; }

// The first number after the colon of the /proc/cpuinfo line naming key.
F64 readCpuInfoValue(const char* key)
{
   FILE* file = std::fopen("/proc/cpuinfo", "re");
   if (!file)
      return 0.0;
   F64 value = 0.0;
   char line[512];
   const size_t keyLength = std::strlen(key);
   // Stops at the first line that starts with key, so with several processors listed the first
   // one's value is taken. A missing file or key gives 0, which readClockMHz takes as no answer.
   while (std::fgets(line, sizeof(line), file))
   {
      if (std::strncmp(line, key, keyLength) != 0)
         continue;
      if (const char* colon = std::strchr(line + keyLength, ':'))
         value = parseDouble(colon + 1);
      break;
   }
   std::fclose(file);
   return value;
}

// A frequency file of the cpufreq driver, in kHz.
F64 readCpuFreqKHz(const char* name)
{
   char path[128];
   formatString(path, sizeof(path), "/sys/devices/system/cpu/cpu0/cpufreq/%s", name);
   FILE* file = std::fopen(path, "re");
   if (!file)
      return 0.0;
   char text[64] = "";
   const bool read = std::fgets(text, sizeof(text), file) != nullptr;
   std::fclose(file);
   return read ? parseDouble(text) : 0.0;
}

// The time-stamp counter's rate against the monotonic clock over a short
// sleep; the last resort when the system does not state the clock.
F64 timeClockMHz()
{
#ifdef KORVAL_X86
   timespec start, end;
   clock_gettime(CLOCK_MONOTONIC, &start);
   const U64 startTicks = __rdtsc();
   // A tenth of a second. The elapsed time is measured rather than assumed, so a sleep that runs
   // long or is cut short doesn't skew the rate.
   const timespec pause = {0, 100 * 1000 * 1000};
   nanosleep(&pause, nullptr);
   const U64 endTicks = __rdtsc();
   clock_gettime(CLOCK_MONOTONIC, &end);
   // The nanosecond difference may be negative and the seconds make up for it: from 5 s
   // 950,000,000 ns to 6 s 50,000,000 ns is 1,000,000 - 900,000 = 100,000 microseconds. Ticks per
   // microsecond are already MHz, so 240,000,000 ticks in that time give 2400.
   const F64 microseconds = F64(end.tv_sec - start.tv_sec) * 1e6 + F64(end.tv_nsec - start.tv_nsec) / 1e3;
   return microseconds > 0.0 ? F64(endTicks - startTicks) / microseconds : 0.0;
#else
   return 0.0;
#endif
}
} // namespace

// Properties are only added, never cleared, so the caller resets info first. An unknown vendor
// keeps the type and name it came with but still gets the common properties.
void identifyProcessor(ProcessorInfo& info, const char* vendor, U32 signature, U32 features)
{
   // Every vendor's processor reports these the same way.
   if (features & CpuIdFPU)
      info.properties |= ProcessorFPU;
   if (features & CpuIdMMX)
      info.properties |= ProcessorMMX;
   if (features & CpuIdTimeStampCounter)
      info.properties |= ProcessorTimeStampCounter;

   // For example 0x670 gives family 6 and model 7, which intelModel names a Pentium III.
   const U32 family = (signature >> 8) & 0xf;
   const U32 model = (signature >> 4) & 0xf;
   const U32 sse = (features & CpuIdSSE) ? U32(ProcessorSSE) : 0u;
   ModelName identified;
   if (compareStringNoCase(vendor, "GenuineIntel") == 0)
   {
      identified = intelModel(family, model);
      info.properties |= sse;
   }
   else if (compareStringNoCase(vendor, "AuthenticAMD") == 0)
   {
      identified = amdModel(family, model);
      info.properties |= sse | ((features & CpuId3DNow) ? U32(Processor3DNow) : 0u);
   }
   else if (compareStringNoCase(vendor, "CyrixInstead") == 0)
      identified = cyrixModel(signature);
   else
      return;

   info.type = identified.type;
   info.name = StringTable::intern(identified.name, true);
}

// Snaps a reading to the nearer multiple of 50 or of 66 2/3 MHz, a tie going to the latter. 730
// gives 750 and 733, so 733 is returned; 448 gives 450 and 466, so 450 is.
U32 roundProcessorClock(U32 measuredMHz)
{
   const U32 nearest66 = ((measuredMHz * 3 + 100) / 200) * 200 / 3;
   const U32 nearest50 = ((measuredMHz + 25) / 50) * 50;
   if (absoluteDifference(nearest50, measuredMHz) < absoluteDifference(nearest66, measuredMHz))
      return nearest50;
   // Thirds of 2000 round down to 666, but such parts are sold as 667 MHz.
   return nearest66 == 666 ? 667 : nearest66;
}

// Tries the sources from best to worst, moving on while the result is 0 or less; the sleep of
// timeClockMHz is paid only when the three system values fail. The frequency files state kHz,
// hence the division by 1000.
U32 Processor::readClockMHz()
{
   // The nominal (base) clock is what the time-stamp counter counts at;
   // the current or the turbo maximum are only stand-ins for it.
   F64 mhz = readCpuFreqKHz("base_frequency") / 1000.0;
   if (mhz <= 0.0)
      mhz = readCpuInfoValue("cpu MHz");
   if (mhz <= 0.0)
      mhz = readCpuFreqKHz("cpuinfo_max_freq") / 1000.0;
   if (mhz <= 0.0)
      mhz = timeClockMHz();
   // 0 tells init that the clock is unknown. The upper limit also keeps the multiplication by 3 in
   // roundProcessorClock within 32 bits.
   if (mhz <= 0.0 || mhz > 1e6)
      return 0;
   return U32(mhz + 0.5);
}

// Resets the shared record before filling it, so a second call doesn't keep properties from the
// first.
void Processor::init()
{
   Log::normal("Processor Init:");
   ProcessorInfo& info = gProcessorInfo;
   info.type = 0;
   info.name = StringTable::intern(unknownProcessorName, true);
   info.clockMHz = 0;
   info.properties = ProcessorPortable;

   char vendor[13] = {};
   U32 signature = 0;
   U32 features = 0;
   queryCpuId(vendor, signature, features);
   identifyProcessor(info, vendor, signature, features);

   // Without both properties no clock source is tried, not even the system's files, and the clock
   // is reported as unknown.
   const bool canTime = (info.properties & ProcessorTimeStampCounter) && (info.properties & ProcessorFPU);
   const U32 measured = canTime ? readClockMHz() : 0;
   if (measured == 0)
   {
      Log::normal("   %s, (Unknown) Mhz", info.name);
      // The log says unknown, but a nonzero figure is stored for whoever reads clockMHz later.
      info.clockMHz = 200;
   }
   else
   {
      info.clockMHz = roundProcessorClock(measured);
      if (info.clockMHz < 1000)
         Log::normal("   %s, ~%d Mhz", info.name, S32(info.clockMHz));
      else
         Log::normal("   %s, ~%.2f Ghz", info.name, info.clockMHz / 1000.0);
      // The raw reading is logged only where rounding changed it: 730 is shown as ~733 with 730
      // beneath it, while 2400 gets one line.
      if (info.clockMHz != measured)
      {
         if (measured < 1000)
            Log::normal("     (timed at roughly %d Mhz)", S32(measured));
         else
            Log::normal("     (timed at roughly %.2f Ghz)", measured / 1000.0);
      }
   }

   if (info.properties & ProcessorFPU)
      Log::normal("   FPU detected");
   if (info.properties & ProcessorMMX)
      Log::normal("   MMX detected");
   if (info.properties & Processor3DNow)
      Log::normal("   3DNow detected");
   if (info.properties & ProcessorSSE)
      Log::normal("   SSE detected");
   Log::normal(" ");
}
