// The chunked sprite: its image and repeats, drawing the tiles cell by cell,
// and its "2DCS" block.
#include "K2D/sprites/k2dChunkedSprite.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "core/stream.h"
#include "console/objects/simManager.h"
#include "platform/glBinding.h"

#include <algorithm>

// Draws a chunked image over the object's world box, one textured quad per tile. renderObject
// checks the texture entry, splits the box into repeat cells and hands each cell's corners to
// drawImage, which places the tiles by stepping along the cell's edges. Scripts and loaded streams
// reach the same state through setChunkedImage and setRepeat, so both get the same checks.
DEFINE_SCRIPT_CLASS(k2dChunkedSprite);

namespace
{
const k2dStreamBlock chunkedSpriteBlock("k2dChunkedSprite", "2DCS", {{1, false}});

Point2F dividedBy(const Point2F& point, F32 divisor)
{
   return Point2F(point.x / divisor, point.y / divisor);
}

// The points go around the quad from the corner at texture coordinate 0, 0. The far coordinates
// fall below 1 for a tile whose texture is only partly covered by the image.
void drawQuad(const Point2F& p0, const Point2F& p1, const Point2F& p2, const Point2F& p3, F32 right, F32 bottom)
{
   glBegin(GL_QUADS);
   glTexCoord2f(0, 0);
   glVertex2f(p0.x, p0.y);
   glTexCoord2f(right, 0);
   glVertex2f(p1.x, p1.y);
   glTexCoord2f(right, bottom);
   glVertex2f(p2.x, p2.y);
   glTexCoord2f(0, bottom);
   glVertex2f(p3.x, p3.y);
   glEnd();
}
} // namespace

k2dChunkedSprite::k2dChunkedSprite() = default;
k2dChunkedSprite::~k2dChunkedSprite() = default;

// A refused name leaves the image set before in place.
bool k2dChunkedSprite::setChunkedImage(const char* name)
{
   if (!name || !name[0])
      return false;
   auto* image = dynamic_cast<k2dChunkedImageDatablock*>(Sim::lookupObject(name));
   if (!k2dIsDatablockValid(image))
   {
      Con::printWarning("k2dChunkedSprite::setChunkedImage() - k2dChunkedImageDatablock Datablock is invalid! (%s)",
                        name);
      return false;
   }
   mChunkedImage = image;
   return true;
}

void k2dChunkedSprite::setRepeat(S32 x, S32 y)
{
   if (x < 1 || y < 1)
      Con::printWarning("k2dChunkedSprite::setRepeat() - Repeats cannot be less than one!");
   if (x > MaxRepeat || y > MaxRepeat)
      Con::printWarning("k2dChunkedSprite::setRepeat() - Repeats cannot be more than %d!", MaxRepeat);
   mRepeatX = std::min(std::max(x, 1), MaxRepeat);
   mRepeatY = std::min(std::max(y, 1), MaxRepeat);
}

// Needs at least one row and one column, since the unsigned subtractions below would wrap at zero;
// renderObject checks this before it calls.
void k2dChunkedSprite::drawImage(const ChunkedTextureEntry& image, const Point2F corners[4]) const
{
   const U32 columns = image.columns;
   const U32 rows = image.rows;
   const F32 side = F32(ChunkedTextureEntry::TileSide);
   // World-space steps for one image pixel along the two box edges. Being vectors, they carry the
   // box's rotation into each tile.
   const Point2F perPixelX = dividedBy(corners[1] - corners[0], F32(image.width));
   const Point2F perPixelY = dividedBy(corners[3] - corners[0], F32(image.height));
   const Point2F tileX = perPixelX * side;
   const Point2F tileY = perPixelY * side;

   const TextureEntry* lastColumn = image.tiles[columns - 1].entry();
   const TextureEntry* lastRow = image.tiles[(rows - 1) * columns].entry();
   Point2F lastColumnX = tileX;
   F32 lastColumnRight = 1;
   // The last column may be narrower than a full tile. An image 600 pixels wide has 600 - 512 = 88
   // left for its third column, and on a texture 128 wide the right coordinate is 88 / 128 =
   // 0.6875. Without an entry or a width, the full-tile values stay and nothing is divided by
   // zero.
   if (lastColumn && lastColumn->texWidth)
   {
      lastColumnX = perPixelX * F32(lastColumn->bitmapWidth);
      lastColumnRight = (F32(image.width) - F32(columns - 1) * side) / F32(lastColumn->texWidth);
   }
   Point2F lastRowY = tileY;
   F32 lastRowBottom = 1;
   if (lastRow && lastRow->texHeight)
   {
      lastRowY = perPixelY * F32(lastRow->bitmapHeight);
      lastRowBottom = (F32(image.height) - F32(rows - 1) * side) / F32(lastRow->texHeight);
   }

   for (U32 row = 0; row < rows; ++row)
      for (U32 column = 0; column < columns; ++column)
      {
         glBindTexture(GL_TEXTURE_2D, image.tiles[row * columns + column].glName());
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         const bool inLastColumn = column == columns - 1;
         const bool inLastRow = row == rows - 1;
         const Point2F width = inLastColumn ? lastColumnX : tileX;
         const Point2F height = inLastRow ? lastRowY : tileY;
         // Each corner is worked out from the tile's indexes and not summed from tile to tile, so
         // rounding doesn't build up across the image.
         const Point2F p0 = corners[0] + tileX * F32(column) + tileY * F32(row);
         const Point2F p1 = p0 + width;
         const Point2F p2 = p1 + height;
         const Point2F p3 = p0 + height;
         drawQuad(p0, p1, p2, p3, inLastColumn ? lastColumnRight : 1.0f, inLastRow ? lastRowBottom : 1.0f);
      }
}

void k2dChunkedSprite::renderObject(const RectF& view, const RectF& clip)
{
   k2dChunkedImageDatablock* image = getChunkedImage();
   const ChunkedTextureEntry* entry = image ? image->getChunkedTexture().entry() : nullptr;
   if (entry && entry->columns > 0 && entry->rows > 0 && entry->tiles)
   {
      glEnable(GL_TEXTURE_2D);
      applyBlendState();
      const Point2F* box = getWorldBox();
      if (mRepeatX == 1 && mRepeatY == 1)
         drawImage(*entry, box);
      else
      {
         // An edge 10 units long with four repeats gives steps of 2.5, so the third cell starts at
         // 5.
         const Point2F stepX = dividedBy(box[1] - box[0], F32(mRepeatX));
         const Point2F stepY = dividedBy(box[3] - box[0], F32(mRepeatY));
         for (S32 y = 0; y < mRepeatY; ++y)
            for (S32 x = 0; x < mRepeatX; ++x)
            {
               const Point2F cell0 = box[0] + stepX * F32(x) + stepY * F32(y);
               const Point2F cell[4] = {cell0, cell0 + stepX, cell0 + stepX + stepY, cell0 + stepY};
               drawImage(*entry, cell);
            }
      }
      glDisable(GL_TEXTURE_2D);
   }
   // The parent's drawing runs even when there is no image to show.
   Parent::renderObject(view, clip);
}

bool k2dChunkedSprite::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   // Checked after the parent's save, against this class's own pass field.
   if (k2dStreamBlock::alreadySaved(mSpriteLastSavePass, savePass))
      return true;
   if (!chunkedSpriteBlock.writeHeader(stream))
      return false;
   k2dChunkedImageDatablock* image = getChunkedImage();
   // The flag tells loadStream whether a name follows; the two counts are written either way.
   if (!stream.write(image != nullptr))
      return false;
   if (image && !stream.writeString8(image->getName() ? image->getName() : ""))
      return false;
   return stream.write(mRepeatX) && stream.write(mRepeatY);
}

bool k2dChunkedSprite::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                                  U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !chunkedSpriteBlock.readHeader(stream, version))
      return false;
   bool hasImage = false;
   char name[256] = {};
   S32 repeatX = 1;
   S32 repeatY = 1;
   // Everything is read into locals first, so a block cut short changes neither the image nor the
   // repeats, though the parent's part has been loaded by then.
   if (!stream.read(&hasImage) || (hasImage && !k2dReadName(stream, name)) || !stream.read(&repeatX) ||
       !stream.read(&repeatY))
   {
      chunkedSpriteBlock.reportInvalid();
      return false;
   }
   // The result is not checked: a name that finds no valid datablock prints its warning and the
   // load still succeeds.
   if (hasImage)
      setChunkedImage(name);
   // Through setRepeat, so a file's counts are held to the same range.
   setRepeat(repeatX, repeatY);
   return true;
}
