// The small platform queries: the display adapter's ids from sysfs, the
// batch-file and Korean-build answers of a platform without them, and the
// platform's random unit.
#include "platform/displayDevice.h"
#include "platform/platform.h"

#include "math/processRandom.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <vector>

namespace
{
std::string readFirstWord(const std::string& path)
{
   std::ifstream file(path);
   std::string word;
   file >> word;
   return word;
}

// "0x10de" -> "10DE": four hexadecimal digits, upper case; "0000" when the
// file is missing or holds something else.
std::string pciId(const std::string& path)
{
   std::string text = readFirstWord(path);
   if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
      text.erase(0, 2);
   if (text.empty() || text.size() > 4 ||
       !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return "0000";
   std::string id(4 - text.size(), '0');
   for (char c : text)
      id += char(std::toupper(static_cast<unsigned char>(c)));
   return id;
}

// The numbers N of the "card<N>" entries (connectors, "card0-DP-1", are not cards), in order.
std::vector<long> cardNumbers(const char* drmRoot)
{
   std::vector<long> numbers;
   DIR* folder = opendir(drmRoot);
   if (!folder)
      return numbers;
   while (const dirent* entry = readdir(folder))
   {
      const char* name = entry->d_name;
      if (std::string(name).compare(0, 4, "card") != 0 || !std::isdigit(static_cast<unsigned char>(name[4])))
         continue;
      char* end = nullptr;
      const long number = std::strtol(name + 4, &end, 10);
      if (*end == '\0')
         numbers.push_back(number);
   }
   closedir(folder);
   std::sort(numbers.begin(), numbers.end());
   return numbers;
}
} // namespace

DisplayDeviceIds readDisplayDeviceIds(const char* drmRoot)
{
   const std::vector<long> cards = cardNumbers(drmRoot);
   std::string chosen;
   for (long number : cards)
   {
      chosen = std::string(drmRoot) + "/card" + std::to_string(number) + "/device/";
      if (readFirstWord(chosen + "boot_vga") == "1")
         break;
   }
   if (chosen.empty())
      return {"VEN_0000", "DEV_0000"};
   return {"VEN_" + pciId(chosen + "vendor"), "DEV_" + pciId(chosen + "device")};
}

namespace Platform
{
S32 launchBatchFile()
{
   return -1;
}

F32 randomUnit()
{
   return platformRandom().nextUnitFloat();
}

bool isKoreanBuild()
{
   return false;
}
} // namespace Platform
