// Writes the image map tests' picture sheets as PNG files:
//   imageSheet grid FILE WIDTH HEIGHT CELLWIDTH CELLHEIGHT
//   imageSheet keyed FILE COLUMNS ROWS CELLWIDTH CELLHEIGHT SEPARATOR none|top|border [NOTCHEDCELL]
//   imageSheet allkey FILE WIDTH HEIGHT
#include "support/imageSheets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int usage()
{
   std::fprintf(stderr, "usage: imageSheet grid FILE WIDTH HEIGHT CELLWIDTH CELLHEIGHT\n"
                        "       imageSheet keyed FILE COLUMNS ROWS CELLWIDTH CELLHEIGHT SEPARATOR none|top|border"
                        " [NOTCHEDCELL]\n"
                        "       imageSheet allkey FILE WIDTH HEIGHT\n");
   return 2;
}

U32 number(const char* text)
{
   return U32(std::strtoul(text, nullptr, 10));
}
} // namespace

int main(int argc, char** argv)
{
   std::unique_ptr<GBitmap> sheet;
   if (argc == 7 && std::strcmp(argv[1], "grid") == 0)
      sheet = ImageSheets::grid(number(argv[3]), number(argv[4]), number(argv[5]), number(argv[6]));
   else if ((argc == 9 || argc == 10) && std::strcmp(argv[1], "keyed") == 0)
   {
      ImageSheets::Edge edge = ImageSheets::Edge::None;
      if (std::strcmp(argv[8], "top") == 0)
         edge = ImageSheets::Edge::Top;
      else if (std::strcmp(argv[8], "border") == 0)
         edge = ImageSheets::Edge::Border;
      else if (std::strcmp(argv[8], "none") != 0)
         return usage();
      sheet = ImageSheets::keyed(number(argv[3]), number(argv[4]), number(argv[5]), number(argv[6]),
                                 number(argv[7]), edge, argc == 10 ? S32(number(argv[9])) : -1);
   }
   else if (argc == 5 && std::strcmp(argv[1], "allkey") == 0)
      sheet = ImageSheets::allKey(number(argv[3]), number(argv[4]));
   else
      return usage();
   return ImageSheets::writePng(*sheet, argv[2]) ? 0 : 1;
}
