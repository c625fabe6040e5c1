// Piece sizes of the scrolling controls' bitmap arrays.
#include "gui/support/controlPieces.h"

namespace
{
std::vector<std::vector<Point2I>> inBands(const std::vector<Point2I>& pieces, U32 count, U32 perBand)
{
   std::vector<std::vector<Point2I>> bands;
   for (U32 i = 0; i < count && i < pieces.size(); ++i)
   {
      if (i % perBand == 0)
         bands.emplace_back();
      bands.back().push_back(pieces[i]);
   }
   return bands;
}
} // namespace

std::vector<std::vector<Point2I>> scrollBarPieceBands(U32 count)
{
   std::vector<Point2I> pieces;
   const auto three = [&](Point2I size) {
      for (int i = 0; i < 3; ++i)
         pieces.push_back(size);
   };
   three(Point2I(16, 16)); // up arrow
   three(Point2I(16, 16)); // down arrow
   three(Point2I(16, 4));  // vertical thumb top
   three(Point2I(16, 4));  // vertical thumb middle
   three(Point2I(16, 4));  // vertical thumb bottom
   three(Point2I(16, 8));  // vertical track
   three(Point2I(16, 16)); // left arrow
   three(Point2I(16, 16)); // right arrow
   three(Point2I(4, 16));  // horizontal thumb left
   three(Point2I(4, 16));  // horizontal thumb middle
   three(Point2I(4, 16));  // horizontal thumb right
   three(Point2I(8, 16));  // horizontal track
   pieces.push_back(Point2I(16, 16)); // corner
   return inBands(pieces, count, 12);
}

std::vector<std::vector<Point2I>> rolloutPieceBands(U32 count)
{
   std::vector<Point2I> pieces = {Point2I(6, 18), Point2I(6, 18), Point2I(6, 18)};
   for (int i = 0; i < 9; ++i)
      pieces.push_back(i < 3 ? Point2I(5, 18) : i == 4 ? Point2I(6, 6) : Point2I(5, 5));
   return inBands(pieces, count, 12);
}
