// Taking separated lists apart.
#include "core/separatedList.h"

// Walks from separator to separator, the text's end closing the last part: "a;;b" gives a and b,
// and a null or empty list gives no parts.
std::vector<std::string> splitSeparatedList(const char* list, char separator)
{
   std::vector<std::string> parts;
   const std::string text = list ? list : "";
   size_t start = 0;
   while (start <= text.size())
   {
      size_t end = text.find(separator, start);
      if (end == std::string::npos)
         end = text.size();
      if (end > start)
         parts.push_back(text.substr(start, end - start));
      start = end + 1;
   }
   return parts;
}
