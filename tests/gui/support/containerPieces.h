// Piece sizes of the containers' bitmap arrays, as bands for
// makeBitmapArrayPicture: the window's 23 pieces, or the first count of them
// for arrays one piece short.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

#include <vector>

// Buttons 16 x 16 (title height 20), title ends and middles 8 x 20, side
// edges 4 x 10, bottom corners 4 x 4 and the bottom edge 8 x 4.
std::vector<std::vector<Point2I>> windowPieceBands(U32 count = 23);
