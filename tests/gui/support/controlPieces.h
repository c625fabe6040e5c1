// Piece sizes of the bitmap arrays the scrolling controls draw from, as bands
// for makeBitmapArrayPicture: the scroll bars' 37 pieces and the rollout's 12,
// or the first count of them for arrays one piece short.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

#include <vector>

// Arrows 16 x 16, thumb caps and middles 4 long, tracks 8 long, corner 16 x 16:
// bars 16 thick with a base thumb of 8.
std::vector<std::vector<Point2I>> scrollBarPieceBands(U32 count = 37);
// Bar ends and middle 6 x 18 (header 18 high); the frame's top row 5 x 18 (it
// runs behind the header), its other edges and corners 5 x 5, centre 6 x 6.
std::vector<std::vector<Point2I>> rolloutPieceBands(U32 count = 12);
