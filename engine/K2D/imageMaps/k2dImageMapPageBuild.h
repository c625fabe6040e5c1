// The page bitmaps of an image map: each frame's source pixels copied to its
// placed rectangle, with a one-texel copy of its edges around it when the map
// pads frames. Only the part of a frame that lies inside the source is
// copied; every other texel keeps the page's 0xFF.
#pragma once

#include "K2D/imageMaps/k2dImageMapPacker.h"
#include "dgl/gBitmap.h"

#include <memory>
#include <vector>

// One bitmap per page, in the source's format and 16-bit flag, without mip
// levels, every byte 0xFF where no frame was copied.
std::vector<std::unique_ptr<GBitmap>> k2dBuildPageBitmaps(const GBitmap& source,
                                                          const std::vector<k2dPageLayout>& pages,
                                                          const std::vector<k2dPackedFrame>& frames, bool filterPad);
