// The display adapter's ids from fake DRM folders: which card is the primary,
// and how its PCI ids are written.
#include "platform/displayDevice.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The ids are written into the files as they stand here, so a case can also hold text that is no
// number.
struct Card
{
   std::string name;
   std::string vendor;
   std::string device;
   // "" leaves boot_vga out.
   std::string bootVga;
};

// Builds drm/<name>/device/ with one file for each value, each ending in a line break. A card
// without boot_vga gets no such file, which is a different case from a file holding 0.
void writeCards(const ScratchFolder& root, const std::vector<Card>& cards)
{
   root.makeFolder("drm");
   for (const Card& card : cards)
   {
      const std::string device = "drm/" + card.name + "/device/";
      root.writeFile(device + "vendor", card.vendor + "\n");
      root.writeFile(device + "device", card.device + "\n");
      if (!card.bootVga.empty())
         root.writeFile(device + "boot_vga", card.bootVga + "\n");
   }
}
} // namespace

TEST(DisplayDevice, ThePrimaryCardsIdsAreRead)
{
   struct Case
   {
      const char* what;
      std::vector<Card> cards;
      const char* vendor;
      const char* device;
   };
   // Number order differs from text order: card10 comes after card2, though as text it would come
   // before, so the ids of card10 are expected. Hex digits come out in upper case, 0x10de as
   // VEN_10DE. Ids that cannot be read give the same zeros as having no card.
   const Case cases[] = {
      {"no card", {}, "VEN_0000", "DEV_0000"},
      {"boot_vga on card1",
       {{"card0", "0x8086", "0x3e92", "0"}, {"card1", "0x10de", "0x1c82", "1"}, {"card2", "0x1002", "0x67df", "0"}},
       "VEN_10DE", "DEV_1C82"},
      {"none flagged: the last in number order",
       {{"card2", "0x8086", "0x3e92", ""}, {"card10", "0x1002", "0x67df", ""}}, "VEN_1002", "DEV_67DF"},
      {"connectors are no cards",
       {{"card0", "0x10de", "0x1c82", ""}, {"card0-DP-1", "0x1234", "0x5678", ""}}, "VEN_10DE", "DEV_1C82"},
      {"unreadable ids", {{"card0", "garbage", "", ""}}, "VEN_0000", "DEV_0000"},
   };
   for (const Case& c : cases)
   {
      // A folder for each case, so that the cards of one case are not found by the next.
      ScratchFolder root;
      writeCards(root, c.cards);
      const DisplayDeviceIds ids = readDisplayDeviceIds((root / "drm").c_str());
      EXPECT_EQ(c.vendor, ids.vendor) << c.what;
      EXPECT_EQ(c.device, ids.device) << c.what;
   }
}
