// The script function png2jpg.
#include "console/scriptBinding.h"
#include "dgl/png2jpg.h"

// Hands the file name and the quality, 90 when the script gives none, to convertPngToJpeg and
// returns its result unchanged.
SCRIPT_FUNCTION(png2jpg, S32, 2, 3,
                "(pngFile, [quality=90]) Writes a 24- or 32-bit PNG as a JPEG named like it (\".jpg\" for "
                "\".png\"), and the alpha of a 32-bit one as a grey JPEG (\".alpha.jpg\").\n"
                "@return 0 when done or when the PNG is not 24 or 32 bits, -1 when a file could not be read or "
                "written.")
{
   return convertPngToJpeg(args.text(0), args.getInt(1, 90));
}
