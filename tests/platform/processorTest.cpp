// Processor identification tables, clock rounding, and detection on this machine.
#include "platform/processor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Names are interned during identification, so every test here runs with the string table up. The
// fixture also keeps a copy of the global processor record, because detection overwrites it.
class ProcessorTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      StringTable::startUp();
      saved = gProcessorInfo;
   }
   void TearDown() override
   {
      // The record goes back before the table closes, so the global never keeps a name that
      // belongs to a closed table.
      gProcessorInfo = saved;
      StringTable::closeDown();
   }
   ProcessorInfo saved;
};

// With every feature bit offered, a property missing from a result was left out because of the
// vendor: the Intel rows lack 3DNow, and the Cyrix and unknown rows lack both SSE and 3DNow.
const U32 allFeatures = CpuIdFPU | CpuIdTimeStampCounter | CpuIdMMX | CpuIdSSE | CpuId3DNow;
const U32 baseProperties = ProcessorPortable | ProcessorFPU | ProcessorMMX | ProcessorTimeStampCounter;

TEST_F(ProcessorTest, IdentifiesVendorsFamiliesAndModels)
{
   // Signatures carry the family in bits 8 to 11 and the model in bits 4 to 7, so 0x6b0 is family
   // 6, model 11. Unlisted models fall back to a family entry, as 0x6c0 does with type 5 and an
   // "unknown" name. The lower-case "genuineintel" row shows that vendor matching ignores case.
   const struct
   {
      const char* vendor;
      U32 signature;
      S32 type;
      const char* name;
      U32 properties;
   } cases[] = {
      {"GenuineIntel", 0x400, 2, "Intel 486 class", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x530, 3, "Intel Pentium", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x540, 4, "Intel Pentium MMX", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x580, 3, "Intel (unknown, Pentium family)", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x610, 5, "Intel Pentium Pro", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x650, 6, "Intel Pentium II", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x660, 7, "Intel Pentium Celeron", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x6b0, 8, "Intel Pentium III", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0x6c0, 5, "Intel (unknown, Pentium Pro/II/III family)", baseProperties | ProcessorSSE},
      {"GenuineIntel", 0xf20, 9, "Intel Pentium 4", baseProperties | ProcessorSSE},
      {"genuineintel", 0x300, 1, "Intel (unknown)", baseProperties | ProcessorSSE},
      {"AuthenticAMD", 0x530, 12, "AMD K5", baseProperties | Processor3DNow | ProcessorSSE},
      {"AuthenticAMD", 0x570, 10, "AMD K6", baseProperties | Processor3DNow | ProcessorSSE},
      {"AuthenticAMD", 0x580, 11, "AMD K6-2", baseProperties | Processor3DNow | ProcessorSSE},
      {"AuthenticAMD", 0x590, 12, "AMD K6-3", baseProperties | Processor3DNow | ProcessorSSE},
      {"AuthenticAMD", 0x620, 13, "AMD Athlon", baseProperties | Processor3DNow | ProcessorSSE},
      {"AuthenticAMD", 0xf10, 14, "AMD (unknown)", baseProperties | Processor3DNow | ProcessorSSE},
      {"CyrixInstead", 0x440, 16, "Cyrix Media GX", baseProperties},
      {"CyrixInstead", 0x520, 15, "Cyrix 6x86", baseProperties},
      {"CyrixInstead", 0x540, 18, "Cyrix GXm", baseProperties},
      {"CyrixInstead", 0x600, 17, "Cyrix 6x86mx/MII", baseProperties},
      {"CyrixInstead", 0x610, 19, "Cyrix (unknown)", baseProperties},
      {"SomeOtherChip", 0x610, 0, "Unknown x86 Compatible", baseProperties},
   };
   for (const auto& c : cases)
   {
      // A new record for each row keeps one row's properties out of the next.
      ProcessorInfo info = {0, unknownProcessorName, 0, ProcessorPortable};
      identifyProcessor(info, c.vendor, c.signature, allFeatures);
      EXPECT_EQ(info.type, c.type) << c.vendor << ' ' << std::hex << c.signature;
      EXPECT_STREQ(info.name, c.name);
      EXPECT_EQ(info.properties, c.properties) << c.name;
   }
}

TEST_F(ProcessorTest, PropertiesFollowTheFeatureBitsPresent)
{
   ProcessorInfo info = {0, unknownProcessorName, 0, ProcessorPortable};
   identifyProcessor(info, "AuthenticAMD", 0x620, CpuIdFPU | CpuId3DNow);
   EXPECT_EQ(info.properties, U32(ProcessorPortable | ProcessorFPU | Processor3DNow));

   info = {0, unknownProcessorName, 0, ProcessorPortable};
   // The 3DNow bit is offered but must not show up, since the Intel path does not take it over.
   identifyProcessor(info, "GenuineIntel", 0x6b0, CpuIdMMX | CpuId3DNow);
   EXPECT_EQ(info.properties, U32(ProcessorPortable | ProcessorMMX));

   // Names are interned: two identifications share one entry.
   ProcessorInfo again = {0, unknownProcessorName, 0, ProcessorPortable};
   identifyProcessor(again, "GenuineIntel", 0x6b0, 0);
   // This compares pointers, not text; a string comparison would also pass for two separate
   // copies.
   EXPECT_EQ(info.name, again.name);
}

TEST(ProcessorClock, RoundsToTheNearestMarketedClock)
{
   const struct
   {
      U32 measured;
      // 660 goes up to 667, which is 7 away, rather than down to 650, which is 10 away. 658 is
      // also expected as 667 although 650 is one closer, so this row pins the switch-over point.
      // 666 becomes 667, while 866 stays as it is.
      U32 clock;
   } cases[] = {{733, 733}, {998, 1000}, {666, 667}, {660, 667}, {658, 667}, {650, 650},
                {500, 500}, {533, 533}, {866, 866}, {1533, 1533}, {2900, 2900}, {2912, 2900}, {3001, 3000}};
   for (const auto& c : cases)
      EXPECT_EQ(roundProcessorClock(c.measured), c.clock) << c.measured;
}

#if defined(__x86_64__)
TEST_F(ProcessorTest, InitDetectsThisMachine)
{
   ::testing::internal::CaptureStderr();
   Processor::init();
   ::testing::internal::GetCapturedStderr();

   const ProcessorInfo& info = gProcessorInfo;
   const U32 everyX86_64 = ProcessorPortable | ProcessorFPU | ProcessorMMX | ProcessorSSE | ProcessorTimeStampCounter;
   // Masking first lets a machine report further properties without failing the test.
   EXPECT_EQ(info.properties & everyX86_64, everyX86_64);
   EXPECT_EQ(info.name, StringTable::find(info.name, true));
   EXPECT_GT(info.clockMHz, 0u);

   // Twelve characters and a terminator; zero filling ends the string even if only the twelve are
   // written.
   char vendor[13] = {};
   U32 signature = 0, features = 0;
   queryCpuId(vendor, signature, features);
   EXPECT_EQ(std::strlen(vendor), 12u);
   // Only the family and model bits may remain, the form the table above uses; a result such as
   // 0x6b1 would fail.
   EXPECT_EQ(signature & ~0xff0u, 0u);
}

TEST(ProcessorClockReading, GivesAPlausibleClock)
{
   const U32 mhz = Processor::readClockMHz();
   // The bounds are wide because the reading depends on the machine.
   EXPECT_GT(mhz, 100u);
   EXPECT_LT(mhz, 20000u);
}
#endif
} // namespace
