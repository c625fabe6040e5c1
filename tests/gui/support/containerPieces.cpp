// Piece sizes of the containers' bitmap arrays.
#include "gui/support/containerPieces.h"

// Lists the sizes in piece order and cuts them into bands of twelve, so 23 pieces give bands of 12
// and 11; a larger count adds nothing, and zero gives no bands.
std::vector<std::vector<Point2I>> windowPieceBands(U32 count)
{
   std::vector<Point2I> pieces(12, Point2I(16, 16));
   pieces.insert(pieces.end(), 6, Point2I(8, 20));
   pieces.insert(pieces.end(), 2, Point2I(4, 10));
   pieces.push_back(Point2I(4, 4));
   pieces.push_back(Point2I(8, 4));
   pieces.push_back(Point2I(4, 4));
   std::vector<std::vector<Point2I>> bands;
   for (U32 i = 0; i < count && i < pieces.size(); ++i)
   {
      if (i % 12 == 0)
         bands.emplace_back();
      bands.back().push_back(pieces[i]);
   }
   return bands;
}
