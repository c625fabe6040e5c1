// Picture sheets for the image map tests: a grid of coloured cells (one
// colour a cell), or cells separated by lines of a key colour with an
// optional top row or border of it. The same code writes the script tests'
// PNG files through the tool korval_image_sheet ($KORVAL_IMAGE_SHEET).
#pragma once

#include "dgl/gBitmap.h"
#include "math/color.h"

#include <memory>
#include <string>

namespace ImageSheets
{
// The key colour of separated sheets: opaque magenta, which no cell has.
ColorI keyColour();
// The colour of cell index (row by row), opaque, different for every index
// below 200.
ColorI cellColour(U32 index);

// width x height RGBA, cell (column, row) of cellWidth x cellHeight painted
// cellColour(row * columns + column), the cells at the right and bottom
// edges cut by the picture's sides.
std::unique_ptr<GBitmap> grid(U32 width, U32 height, U32 cellWidth, U32 cellHeight);

enum class Edge
{
   None,
   // A separator row along the top only.
   Top,
   // Separator lines around the whole sheet.
   Border,
};
// columns x rows cells with separator-pixel lines of the key colour between
// them (and at the edge chosen). A separator of 0 puts the cells side by side.
// The notched cell (row by row; none when -1) has a key pixel halfway down
// its first column and one in its last column's second row.
std::unique_ptr<GBitmap> keyed(U32 columns, U32 rows, U32 cellWidth, U32 cellHeight, U32 separator, Edge edge,
                               S32 notchedCell = -1);
// A picture of the key colour only.
std::unique_ptr<GBitmap> allKey(U32 width, U32 height);

bool writePng(const GBitmap& bitmap, const std::string& path);
} // namespace ImageSheets
