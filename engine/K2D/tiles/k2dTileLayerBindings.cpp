// The script methods of tile layers. A tile position is given packed, as one
// argument "x y", or separate, as the two arguments x and y; one table says,
// for every method that takes a position, how many arguments each form may
// come with.
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileNodes.h"
#include "console/console.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"

#include <cmath>
#include <cstring>

namespace
{
// The script's argument counts (the object and method name left out) each
// form accepts.
struct PositionForm
{
   // Matched with strcmp against the name a binding passes to readPosition. A renamed method has
   // to change in both places, otherwise no row is found and its calls end in the parameter
   // warning.
   const char* method;
   // Inclusive bounds that count the position argument itself: a packed call of setStaticTile is
   // "x y" and imageMap, so 2, or 3 with the frame.
   S32 packedFewest;
   S32 packedMost;
   // Here the position takes up two of the arguments, so the same setStaticTile call needs 3, or 4
   // with the frame.
   S32 separateFewest;
   S32 separateMost;
};

// A row must agree with the counts in the method's K2D_SCRIPT_METHOD, which include the object and
// method name and so are 2 higher: setTileFlip takes 3 to 4 arguments here and 5 to 6 there.
// setTileSize and setTileCollisionScale have no row because they accept forms these four bounds
// can't express; they sort out their arguments themselves.
const PositionForm positionForms[] = {
   {"resizeLayer", 1, 1, 2, 2},
   {"clearTile", 1, 1, 2, 2},
   {"setStaticTile", 2, 3, 3, 4},
   {"setAnimatedTile", 2, 3, 3, 4},
   {"setActiveTile", 2, 3, 3, 4},
   {"setTileScript", 2, 3, 3, 4},
   {"setTileCustomData", 2, 2, 3, 3},
   {"setTileCollisionActive", 2, 2, 3, 3},
   {"setTileCollisionPolyPrimitive", 2, 2, 3, 3},
   {"setTileCollisionPolyCustom", 3, 67, 4, 67},
   {"setTileFlip", 3, 3, 4, 4},
   {"getTileType", 1, 1, 2, 2},
   {"getTileFlip", 1, 1, 2, 2},
   {"getTileScript", 1, 1, 2, 2},
   {"getTileScriptActioned", 1, 1, 2, 2},
   {"getTileCustomData", 1, 1, 2, 2},
   {"getTileCollision", 1, 1, 2, 2},
   {"pickTile", 1, 1, 2, 2},
   {"setPanPosition", 1, 1, 2, 2},
   {"setAutoPan", 1, 1, 2, 2},
   {"setCursorPosition", 1, 1, 2, 2},
};

// A position read from the arguments, as whole numbers and as floats; the
// method's other arguments start at next.
struct Position
{
   // Both number forms are filled in each time, since readPosition doesn't know which one its
   // caller needs. Cell methods take the whole numbers.
   S32 x = 0;
   S32 y = 0;
   // Used where a fraction matters: the world point of pickTile, the pan position and the pan
   // speed.
   F32 fx = 0;
   F32 fy = 0;
   // 1 after a packed position, 2 after a separate one. Bindings index their remaining arguments
   // from here, which lets one line of code serve both forms.
   S32 next = 0;
};

// Also covers a first argument with the wrong number of elements, such as "1 2 3" for clearTile,
// even when the argument count itself is allowed.
void warnParameterCount(const char* method)
{
   Con::printWarning("k2dTileLayer::%s() - Invalid number of parameters!", method);
}

// Picks the form by the elements in the first argument, because the count alone is ambiguous:
// three arguments to setStaticTile may be "x y", imageMap, frame or x, y, imageMap. Two elements
// mean packed, one means separate, and the count must then lie in that form's range. On failure
// the warning has already been printed and position is left unchanged, so callers just return
// their empty result.
bool readPosition(const ScriptArgs& args, const char* method, Position& position)
{
   // Stays null for a name the table doesn't have; both forms are then refused and the call ends
   // in the warning.
   const PositionForm* form = nullptr;
   // Names in the table are unique, so running on after a match can't change the result.
   for (const PositionForm& row : positionForms)
      if (std::strcmp(row.method, method) == 0)
         form = &row;
   const S32 count = args.count();
   // Reads argument 0 before any count is checked. The bindings that call this declare at least
   // one script argument in their macro.
   const U32 elements = countTextElements(args.text(0));
   // For example setTileFlip("3 4", 1, 0): 2 elements and 3 arguments, within 3 to 3, so x is 3, y
   // is 4 and the flips start at index 1.
   if (form && elements == 2 && count >= form->packedFewest && count <= form->packedMost)
   {
      const k2dTextElement x = getTextElement(args.text(0), 0);
      const k2dTextElement y = getTextElement(args.text(0), 1);
      position = Position{x.toInt(), y.toInt(), x.toFloat(), y.toFloat(), 1};
      return true;
   }
   // For example setTileFlip(3, 4, 1, 0): 1 element and 4 arguments, so the flips start at index
   // 2. With three arguments, 3, 4, 1, neither form fits, since the separate form needs exactly 4.
   if (form && elements == 1 && count >= form->separateFewest && count <= form->separateMost)
   {
      position = Position{args.getInt(0), args.getInt(1), args.getFloat(0), args.getFloat(1), 2};
      return true;
   }
   warnParameterCount(method);
   return false;
}

// Shared lookup of the getters. They test the result for null and answer with an empty string or
// false, without a warning.
cTileRecord* recordAt(const k2dTileLayer* layer, const Position& position)
{
   // Starts as null because getTile's own result isn't looked at: the pointer alone tells the
   // caller whether there is a tile.
   cTileRecord* record = nullptr;
   layer->getTile(position.x, position.y, record);
   return record;
}

const char* formatPair(const char* format, F64 a, F64 b)
{
   // Enough for two F32 values widened to F64: the longest "%f" text of an F32 has a sign, 39
   // digits, a point and 6 decimals, 47 characters. Two of them, a space and the terminator make
   // 96 of the 98 bytes. A true F64 magnitude could need far more, so pass only widened floats.
   const U32 size = 2 * 48 + 2;
   char* text = Con::reserveResultText(size);
   formatString(text, size, format, a, b);
   return text;
}

const char* formatCounts(S32 a, S32 b)
{
   // The longest S32 text is "-2147483648" with 11 characters, so two of them, a space and the
   // terminator need 24 bytes.
   const U32 size = 32;
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%d %d", a, b);
   return text;
}

// A count as a script gives it to createLayer: a float that converts to an
// unsigned count, so finite, not below 0 and no more than a grid may hold.
bool countInRange(F32 count)
{
   // This has to run before the cast to U32, because converting a NaN, a negative whole number or
   // a float beyond the target's range is undefined in C++. A count of 0 passes.
   return std::isfinite(count) && count >= 0.0f && count <= F32(k2dTileLayer::MaxCells);
}
} // namespace

// --- Grid and sizes ------------------------------------------------------------

K2D_SCRIPT_METHOD(k2dTileLayer, createLayer, void, 6, 6,
                  "(countX, countY, sizeX, sizeY) - Replaces the grid with an empty one.\n"
                  "@param countX, countY The tiles along each axis\n@param sizeX, sizeY The size of one tile\n"
                  "@return No return value.")
{
   // Read as floats rather than integers so that countInRange sees what the script really gave,
   // before a conversion can hide a negative or oversized value. Every check comes before the call
   // on the object, so a refused call leaves the existing grid as it was.
   const F32 countX = args.getFloat(0);
   const F32 countY = args.getFloat(1);
   if (!countInRange(countX) || !countInRange(countY))
   {
      // Prints the arguments as text, since at this point they may have no valid value as a count.
      Con::printWarning("k2dTileLayer::createLayer() - Invalid Tile Count [%s/%s]", args.text(0), args.text(1));
      return;
   }
   // The cast drops a fraction: 12.9 gives 12 columns.
   const U32 tilesX = U32(countX);
   const U32 tilesY = U32(countY);
   // Each count may pass alone while the product is too large. The product is formed in 64 bits
   // because 32 bits could wrap: 65536 by 65536 is 4294967296, which would become 0 and pass the
   // test.
   if (U64(tilesX) * U64(tilesY) > k2dTileLayer::MaxCells)
   {
      Con::printWarning("k2dTileLayer::createLayer() - Invalid Tile Count [%u/%u]", tilesX, tilesY);
      return;
   }
   const F32 sizeX = args.getFloat(2);
   const F32 sizeY = args.getFloat(3);
   if (!k2dTileLayer::validTileSize(sizeX, sizeY))
   {
      Con::printWarning("k2dTileLayer::createLayer() - Invalid Tile Size [%f/%f]", F64(sizeX), F64(sizeY));
      return;
   }
   object->createLayer(tilesX, tilesY, sizeX, sizeY);
}

K2D_SCRIPT_METHOD(k2dTileLayer, clearLayer, void, 2, 2,
                  "() - Clears every tile; the grid stays.\n@return No return value.")
{
   object->clearLayer();
}

// The layer resizes both axes together, so a setter for one axis reads the other back from the
// object and passes it on unchanged. The single-axis setters for tile size, wrap, pan position and
// auto pan work the same way.
K2D_SCRIPT_SETTER(k2dTileLayer, setTileCountX, U32,
                  "(count) - Resizes the grid to that many columns.\n@param count The columns\n"
                  "@return No return value.",
                  object->resizeLayer(value, object->getTileCountY()))

K2D_SCRIPT_SETTER(k2dTileLayer, setTileCountY, U32,
                  "(count) - Resizes the grid to that many rows.\n@param count The rows\n@return No return value.",
                  object->resizeLayer(object->getTileCountX(), value))

K2D_SCRIPT_METHOD(k2dTileLayer, resizeLayer, void, 3, 4,
                  "(countX, countY) - Resizes the grid, keeping the tiles that stay inside it.\n"
                  "@param countX, countY The new counts, as one argument \"x y\" or two\n@return No return value.")
{
   Position counts;
   // resizeLayer("20 10") and resizeLayer(20, 10) arrive here with the same counts. When the
   // arguments can't be read, the grid keeps its size.
   if (readPosition(args, "resizeLayer", counts))
      object->resizeLayer(U32(counts.x), U32(counts.y));
}

K2D_SCRIPT_GETTER(k2dTileLayer, getTileCountX, S32, "() - Gets the grid's columns.\n@return The count.",
                  object->getTileCountX())

K2D_SCRIPT_GETTER(k2dTileLayer, getTileCountY, S32, "() - Gets the grid's rows.\n@return The count.",
                  object->getTileCountY())

K2D_SCRIPT_GETTER(k2dTileLayer, getTileCount, const char*,
                  "() - Gets the grid's columns and rows.\n@return \"countX countY\".",
                  formatCounts(S32(object->getTileCountX()), S32(object->getTileCountY())))

K2D_SCRIPT_SETTER(k2dTileLayer, setTileSizeX, F32,
                  "(width) - Sets the width of every tile.\n@param width The width\n@return No return value.",
                  object->setTileSize(value, object->getTileSizeY()))

K2D_SCRIPT_SETTER(k2dTileLayer, setTileSizeY, F32,
                  "(height) - Sets the height of every tile.\n@param height The height\n@return No return value.",
                  object->setTileSize(object->getTileSizeX(), value))

K2D_SCRIPT_METHOD(k2dTileLayer, setTileSize, void, 3, 4,
                  "(width, [height]) - Sets the size of every tile: \"width height\", or one number for both, or "
                  "two numbers.\n@param width, height The size\n@return No return value.")
{
   // Can't go through readPosition, because a single number is valid here and stands for both
   // sides. "4 2" gives 4 by 2, 3 alone gives 3 by 3, and 3, 5 gives 3 by 5. A packed pair
   // followed by a second argument matches no branch and is refused.
   const U32 elements = countTextElements(args.text(0));
   if (args.count() == 1 && elements == 2)
      object->setTileSize(getTextElement(args.text(0), 0).toFloat(), getTextElement(args.text(0), 1).toFloat());
   else if (args.count() == 1 && elements == 1)
      object->setTileSize(args.getFloat(0), args.getFloat(0));
   else if (args.count() == 2 && elements == 1)
      object->setTileSize(args.getFloat(0), args.getFloat(1));
   else
      warnParameterCount("setTileSize");
}

K2D_SCRIPT_GETTER(k2dTileLayer, getTileSizeX, F32, "() - Gets the tiles' width.\n@return The width.",
                  object->getTileSizeX())

K2D_SCRIPT_GETTER(k2dTileLayer, getTileSizeY, F32, "() - Gets the tiles' height.\n@return The height.",
                  object->getTileSizeY())

K2D_SCRIPT_GETTER(k2dTileLayer, getTileSize, const char*, "() - Gets the tiles' size.\n@return \"width height\".",
                  formatPair("%f %f", F64(object->getTileSizeX()), F64(object->getTileSizeY())))

// --- Tiles ---------------------------------------------------------------------

K2D_SCRIPT_METHOD(k2dTileLayer, clearTile, void, 3, 4,
                  "(x, y) - Clears the tile at the position.\n@param x, y The position\n@return No return value.")
{
   Position position;
   if (readPosition(args, "clearTile", position))
      object->clearTile(position.x, position.y);
}

// The counts 4 to 6 span both forms together: 2 to 3 packed and 3 to 4 separate, plus the object
// and the method name. The macro therefore lets through mixtures that only readPosition can tell
// apart.
K2D_SCRIPT_METHOD(k2dTileLayer, setStaticTile, bool, 4, 6,
                  "(x, y, imageMap, [frame]) - Shows a frame of an image map at the position.\n"
                  "@param x, y The position\n@param imageMap The k2dImageMapDatablock\n"
                  "@param frame The frame (0 by default)\n@return Whether the tile was set.")
{
   Position position;
   if (!readPosition(args, "setStaticTile", position))
      return false;
   // The index next + 1 is past the last argument when the frame is left out, and getInt then
   // falls back to 0.
   return object->setStaticTile(position.x, position.y, args.text(position.next),
                                U32(args.getInt(position.next + 1, 0)));
}

K2D_SCRIPT_METHOD(k2dTileLayer, setAnimatedTile, bool, 4, 6,
                  "(x, y, animation, [forceUnique]) - Plays an animation at the position, in step with the map's "
                  "other tiles of that animation unless forceUnique.\n@param x, y The position\n"
                  "@param animation The k2dAnimationDatablock\n@param forceUnique An animation of its own "
                  "(false by default)\n@return Whether the tile was set.")
{
   Position position;
   if (!readPosition(args, "setAnimatedTile", position))
      return false;
   // As with the frame of setStaticTile, an omitted forceUnique lies past the last argument and
   // falls back to false, which selects the shared animation.
   return object->setAnimatedTile(position.x, position.y, args.text(position.next),
                                  args.getBool(position.next + 1, false));
}

K2D_SCRIPT_METHOD(k2dTileLayer, setActiveTile, S32, 4, 6,
                  "(x, y, class, [datablock]) - Makes an active tile of that class at the position.\n"
                  "@param x, y The position\n@param class A class derived from k2dActiveTile\n"
                  "@param datablock Its k2dActiveTileDatablock (none by default)\n"
                  "@return The new active tile's id, or 0.")
{
   Position position;
   if (!readPosition(args, "setActiveTile", position))
      return 0;
   // The 0 returned above for unreadable arguments is the same value the script gets when no tile
   // was made, so a script needs one test for both.
   return object->setActiveTile(position.x, position.y, args.text(position.next), args.text(position.next + 1));
}

K2D_SCRIPT_METHOD(k2dTileLayer, setTileScript, bool, 4, 6,
                  "(x, y, script) - Sets the script the map's \"onTileScript\" receives when the tile is shown.\n"
                  "@param x, y The position\n@param script The text\n@return Whether it was set.")
{
   Position position;
   if (!readPosition(args, "setTileScript", position))
      return false;
   return object->setTileScript(position.x, position.y, args.text(position.next));
}

K2D_SCRIPT_METHOD(k2dTileLayer, setTileCustomData, bool, 4, 5,
                  "(x, y, data) - Sets the tile's custom data.\n@param x, y The position\n@param data The text\n"
                  "@return Whether it was set.")
{
   Position position;
   if (!readPosition(args, "setTileCustomData", position))
      return false;
   return object->setTileCustomData(position.x, position.y, args.text(position.next));
}

K2D_SCRIPT_METHOD(k2dTileLayer, setTileCollisionActive, bool, 4, 5,
                  "(x, y, active) - Sets whether the tile takes part in collisions.\n@param x, y The position\n"
                  "@param active The switch\n@return Whether it was set.")
{
   Position position;
   if (!readPosition(args, "setTileCollisionActive", position))
      return false;
   return object->setTileCollisionActive(position.x, position.y, args.getBool(position.next));
}

K2D_SCRIPT_METHOD(k2dTileLayer, setTileCollisionPolyPrimitive, bool, 4, 5,
                  "(x, y, vertexCount) - Gives the tile a regular collision polygon (1 a point, 4 the square).\n"
                  "@param x, y The position\n@param vertexCount The vertices, 1 to 64\n@return Whether it was set.")
{
   Position position;
   if (!readPosition(args, "setTileCollisionPolyPrimitive", position))
      return false;
   return object->setTileCollisionPolyPrimitive(position.x, position.y, U32(args.getInt(position.next)));
}

// The upper count of 69 leaves 67 script arguments: x, y, vertexCount and 64 more. That holds 64
// vertices given as one "x y" argument each, but only 32 when each number is an argument of its
// own.
K2D_SCRIPT_METHOD(k2dTileLayer, setTileCollisionPolyCustom, bool, 5, 69,
                  "(x, y, vertexCount, vertices...) - Gives the tile a collision polygon in its unit space: "
                  "\"x y\" per argument, all numbers in one argument, or each number on its own.\n"
                  "@param x, y The position\n@param vertexCount The vertices, 1 to 64\n"
                  "@param vertices Coordinates within -1 to 1\n@return Whether it was set.")
{
   Position position;
   if (!readPosition(args, "setTileCollisionPolyCustom", position))
      return false;
   // Lives on the stack until this method returns, so the layer has to copy the vertices it wants
   // to keep.
   Point2F vertices[k2dPhysics::MaxPolygonVertices];
   // Reading starts at vertexCount, the first argument after the position. A result of 0 means
   // there is no usable polygon, and the tile isn't touched.
   const U32 count = readPolygonArguments(args, position.next, vertices, true);
   if (count == 0)
      return false;
   return object->setTileCollisionPolyCustom(position.x, position.y, count, vertices);
}

K2D_SCRIPT_METHOD(k2dTileLayer, setTileCollisionScale, bool, 3, 6,
                  "(x, y, scaleX, [scaleY]) - Scales the tile's collision polygon; scaleY is scaleX when absent.\n"
                  "Also \"x y scaleX [scaleY]\" as one argument, or \"x y\" and \"scaleX [scaleY]\".\n"
                  "@param x, y The position\n@param scaleX, scaleY Scales above 0 and up to 1\n"
                  "@return Whether it was set.")
{
   // Parsed here because the scales may be packed along with the position, which readPosition
   // would refuse as a first argument of 3 or 4 elements. The argument count and the elements of
   // the first argument together select one of three forms.
   const U32 firstElements = countTextElements(args.text(0));
   S32 x = 0;
   S32 y = 0;
   F32 scaleX = 0;
   F32 scaleY = 0;
   if (args.count() == 1 && (firstElements == 3 || firstElements == 4))
   {
      // One argument: "2 3 0.5" scales tile 2, 3 by 0.5 on both axes, while "2 3 0.5 1" gives 0.5
      // along x and 1 along y.
      x = getTextElement(args.text(0), 0).toInt();
      y = getTextElement(args.text(0), 1).toInt();
      scaleX = getTextElement(args.text(0), 2).toFloat();
      scaleY = firstElements == 4 ? getTextElement(args.text(0), 3).toFloat() : scaleX;
   }
   else if (args.count() == 2 && firstElements == 2 &&
            (countTextElements(args.text(1)) == 1 || countTextElements(args.text(1)) == 2))
   {
      // Two arguments, the position and the scales: "2 3" with "0.5 1", or "2 3" with 0.5 for both
      // axes.
      x = getTextElement(args.text(0), 0).toInt();
      y = getTextElement(args.text(0), 1).toInt();
      scaleX = getTextElement(args.text(1), 0).toFloat();
      scaleY = countTextElements(args.text(1)) == 2 ? getTextElement(args.text(1), 1).toFloat() : scaleX;
   }
   else if ((args.count() == 3 || args.count() == 4) && firstElements == 1)
   {
      // All separate: 2, 3, 0.5 or 2, 3, 0.5, 1. The first argument must be a single number, so "2
      // 3", 0.5, 1 is refused.
      x = args.getInt(0);
      y = args.getInt(1);
      scaleX = args.getFloat(2);
      // scaleX must be read first, as it is the fallback for a missing fourth argument.
      scaleY = args.getFloat(3, scaleX);
   }
   else
   {
      warnParameterCount("setTileCollisionScale");
      return false;
   }
   // The three forms meet here with scaleY already filled in, so the layer never has to know that
   // it was left out.
   return object->setTileCollisionScale(x, y, scaleX, scaleY);
}

K2D_SCRIPT_METHOD(k2dTileLayer, setTileFlip, bool, 5, 6,
                  "(x, y, flipX, flipY) - Mirrors the tile's image.\n@param x, y The position\n"
                  "@param flipX, flipY The mirrors\n@return Whether it was set.")
{
   Position position;
   if (!readPosition(args, "setTileFlip", position))
      return false;
   // Both flips are required by the table row, so next + 1 is within the arguments here and needs
   // no fallback.
   return object->setTileFlip(position.x, position.y, args.getBool(position.next),
                              args.getBool(position.next + 1));
}

K2D_SCRIPT_METHOD(k2dTileLayer, getTileType, const char*, 3, 4,
                  "(x, y) - Gets what the tile shows.\n@param x, y The position\n"
                  "@return \"static imageMap frame\", \"animated animation\" or \"active class\"; empty for an "
                  "invalid or empty position.")
{
   Position position;
   if (!readPosition(args, "getTileType", position))
      return "";
   cTileRecord* record = recordAt(object, position);
   if (!record)
      return "";
   const U32 size = 256;
   char* text = Con::reserveResultText(size);
   // nodeType decides which node class the pointer is cast to, and the casts are unchecked: a
   // record needs a node whose nodeType matches its real class. A new node type needs its own
   // case, or it would be treated as an active tile by the default branch.
   switch (record->node->nodeType)
   {
   case cRootTileNode::StaticNode:
   {
      auto* node = static_cast<cStaticTileNode*>(record->node);
      k2dImageMapDatablock* imageMap = node->imageMap.get();
      // An image map that is gone or has no name gives an empty name, so frame 5 then reads
      // "static", two spaces and "5". A null pointer must not reach the "%s".
      formatString(text, size, "static %s %d", imageMap && imageMap->getName() ? imageMap->getName() : "",
                   S32(node->frame));
      break;
   }
   case cRootTileNode::AnimationNode:
   {
      StringEntry name = static_cast<cAnimationTileNode*>(record->node)->controller.getAnimationName();
      formatString(text, size, "animated %s", name ? name : "");
      break;
   }
   default:
   {
      // The tile pointer may be null, in which case the text is "active " with nothing after it.
      k2dActiveTile* tile = static_cast<cActiveTileNode*>(record->node)->activeTile;
      formatString(text, size, "active %s", tile ? tile->getClassName() : "");
      break;
   }
   }
   return text;
}

K2D_SCRIPT_METHOD(k2dTileLayer, getTileFlip, const char*, 3, 4,
                  "(x, y) - Gets the tile's mirrors.\n@param x, y The position\n"
                  "@return \"flipX flipY\"; empty for an invalid or empty position.")
{
   Position position;
   if (!readPosition(args, "getTileFlip", position))
      return "";
   cTileRecord* record = recordAt(object, position);
   // The flags are printed as numbers: a tile mirrored along x only gives "1 0". An unmirrored
   // tile gives "0 0", which a script can tell from the empty text for no tile.
   return record ? formatCounts(record->flipX, record->flipY) : "";
}

K2D_SCRIPT_METHOD(k2dTileLayer, getTileScript, const char*, 3, 4,
                  "(x, y) - Gets the tile's script.\n@param x, y The position\n"
                  "@return The script; empty for an invalid or empty position.")
{
   Position position;
   if (!readPosition(args, "getTileScript", position))
      return "";
   cTileRecord* record = recordAt(object, position);
   // Turns a null script into an empty string, so the console doesn't receive a null pointer.
   // Otherwise the record's own text is returned, not a copy in the result buffer.
   return record && record->script ? record->script : "";
}

K2D_SCRIPT_METHOD(k2dTileLayer, getTileScriptActioned, bool, 3, 4,
                  "(x, y) - Gets whether the tile's script has been handed to \"onTileScript\" since it was set "
                  "or the layer was reset.\n@param x, y The position\n@return The flag; false without a script.")
{
   Position position;
   if (!readPosition(args, "getTileScriptActioned", position))
      return false;
   cTileRecord* record = recordAt(object, position);
   // An empty script counts as no script, hence the test of its first character. The flag is read
   // only once there is a text it can refer to.
   return record && record->script && record->script[0] && record->scriptActioned;
}

K2D_SCRIPT_METHOD(k2dTileLayer, getTileCustomData, const char*, 3, 4,
                  "(x, y) - Gets the tile's custom data.\n@param x, y The position\n"
                  "@return The data; empty for an invalid or empty position.")
{
   Position position;
   if (!readPosition(args, "getTileCustomData", position))
      return "";
   cTileRecord* record = recordAt(object, position);
   return record && record->customData ? record->customData : "";
}

K2D_SCRIPT_METHOD(k2dTileLayer, getTileCollision, const char*, 3, 4,
                  "(x, y) - Gets the tile's collision settings.\n@param x, y The position\n"
                  "@return \"active scaleX scaleY count \" and \"x y \" for each vertex of its polygon; empty for "
                  "an invalid or empty position.")
{
   Position position;
   if (!readPosition(args, "getTileCollision", position))
      return "";
   cTileRecord* record = recordAt(object, position);
   if (!record)
      return "";
   // Fixed in advance, while the length depends on the polygon. Vertices printed like "-1.000000
   // -1.000000 " take 20 characters, so 64 of them need 1280. At the longest F32 texts a vertex
   // takes 96, and 64 would need 6144, which is why the loop checks the room left.
   const U32 size = 4096;
   char* text = Con::reserveResultText(size);
   const Point2F& scale = record->physics.getCollisionPolyScale();
   const Vector<Point2F>& polygon = record->physics.getLocalPolygon();
   // The returned length is where the first vertex goes; the format ends in a space, so the pairs
   // can be appended directly.
   U32 length = U32(formatString(text, size, "%d %f %f %d ", S32(record->collisionActive), F64(scale.x),
                                 F64(scale.y), S32(polygon.count())));
   for (const Point2F& vertex : polygon)
   {
      // Two numbers of up to 47 characters, two spaces and the terminator need 97 of these 99
      // bytes.
      char pair[2 * 48 + 3];
      const U32 pairLength = U32(formatString(pair, sizeof(pair), "%f %f ", F64(vertex.x), F64(vertex.y)));
      // Uses >= because the terminator needs a byte too: length + pairLength + 1 must not exceed
      // size. Each pair is formatted separately first, so a vertex that doesn't fit is left out
      // whole instead of being cut inside a number.
      if (length + pairLength >= size)
      {
         Con::printWarning("k2dTileLayer::getTileCollision() - Too many collision-points to return to scripts!");
         break;
      }
      // The extra byte copies the pair's terminator, which keeps the text a complete string after
      // each vertex, also when the loop stops early. The next pair overwrites it, as length grows
      // by pairLength alone.
      std::memcpy(text + length, pair, pairLength + 1);
      length += pairLength;
   }
   return text;
}

K2D_SCRIPT_METHOD(k2dTileLayer, pickTile, const char*, 3, 4,
                  "(x, y) - Finds the tile position under a world point.\n@param x, y The world point\n"
                  "@return \"x y\", the tile position; empty when the point is on no tile position.")
{
   // This position is a point in the world, not a cell, so the float pair is used: 2.7 must not
   // become 2 before the layer works out the tile.
   Position point;
   if (!readPosition(args, "pickTile", point))
      return "";
   // Read only after pickTile returned true. A miss gives empty text, because "0 0" is a real tile
   // position.
   Point2I tile;
   if (!object->pickTile(Point2F(point.fx, point.fy), tile))
      return "";
   return formatCounts(tile.x, tile.y);
}

// --- Wrap and pan ----------------------------------------------------------------

K2D_SCRIPT_SETTER(k2dTileLayer, setWrapX, bool,
                  "(wrap) - Sets whether the grid repeats along x.\n@param wrap The switch\n@return No return value.",
                  object->setWrap(value, object->getWrapY()))

K2D_SCRIPT_SETTER(k2dTileLayer, setWrapY, bool,
                  "(wrap) - Sets whether the grid repeats along y.\n@param wrap The switch\n@return No return value.",
                  object->setWrap(object->getWrapX(), value))

K2D_SCRIPT_METHOD(k2dTileLayer, setWrap, void, 4, 4,
                  "(wrapX, wrapY) - Sets whether the grid repeats along each axis.\n@param wrapX, wrapY The "
                  "switches\n@return No return value.")
{
   // Takes two separate switches only; a packed pair isn't split here, unlike in the methods that
   // use readPosition.
   object->setWrap(args.getBool(0), args.getBool(1));
}

K2D_SCRIPT_GETTER(k2dTileLayer, getWrapX, bool, "() - Gets whether the grid repeats along x.\n@return The switch.",
                  object->getWrapX())

K2D_SCRIPT_GETTER(k2dTileLayer, getWrapY, bool, "() - Gets whether the grid repeats along y.\n@return The switch.",
                  object->getWrapY())

K2D_SCRIPT_SETTER(k2dTileLayer, setPanPositionX, F32,
                  "(x) - Moves the pan along x at once.\n@param x The pan in world units\n@return No return value.",
                  object->setPanPosition(value, object->getPanPosition().y))

K2D_SCRIPT_SETTER(k2dTileLayer, setPanPositionY, F32,
                  "(y) - Moves the pan along y at once.\n@param y The pan in world units\n@return No return value.",
                  object->setPanPosition(object->getPanPosition().x, value))

K2D_SCRIPT_METHOD(k2dTileLayer, setPanPosition, void, 3, 4,
                  "(x, y) - Moves the pan at once, without interpolation.\n@param x, y The pan in world units\n"
                  "@return No return value.")
{
   Position pan;
   // The float pair keeps fractions such as 1.5. Arguments that can't be read leave the pan where
   // it is.
   if (readPosition(args, "setPanPosition", pan))
      object->setPanPosition(pan.fx, pan.fy);
}

K2D_SCRIPT_GETTER(k2dTileLayer, getPanPositionX, F32, "() - Gets the pan along x.\n@return The pan.",
                  object->getPanPosition().x)

K2D_SCRIPT_GETTER(k2dTileLayer, getPanPositionY, F32, "() - Gets the pan along y.\n@return The pan.",
                  object->getPanPosition().y)

K2D_SCRIPT_SETTER(k2dTileLayer, setAutoPanX, F32,
                  "(speed) - Sets the pan speed along x.\n@param speed World units per second\n"
                  "@return No return value.",
                  object->setAutoPan(value, object->getAutoPan().y))

K2D_SCRIPT_SETTER(k2dTileLayer, setAutoPanY, F32,
                  "(speed) - Sets the pan speed along y.\n@param speed World units per second\n"
                  "@return No return value.",
                  object->setAutoPan(object->getAutoPan().x, value))

K2D_SCRIPT_METHOD(k2dTileLayer, setAutoPan, void, 3, 4,
                  "(x, y) - Sets the pan speeds.\n@param x, y World units per second\n@return No return value.")
{
   Position speed;
   // The same reading as setPanPosition, but the pair is a speed per axis: "2 0" pans along x
   // only.
   if (readPosition(args, "setAutoPan", speed))
      object->setAutoPan(speed.fx, speed.fy);
}

K2D_SCRIPT_GETTER(k2dTileLayer, getAutoPanX, F32, "() - Gets the pan speed along x.\n@return The speed.",
                  object->getAutoPan().x)

K2D_SCRIPT_GETTER(k2dTileLayer, getAutoPanY, F32, "() - Gets the pan speed along y.\n@return The speed.",
                  object->getAutoPan().y)

K2D_SCRIPT_METHOD(k2dTileLayer, setAutoPanPolar, void, 4, 4,
                  "(angle, speed) - Sets the pan speed by direction; angle 0 pans towards negative y.\n"
                  "@param angle Degrees\n@param speed World units per second\n@return No return value.")
{
   // Whole turns are taken off before the layer sees the angle, so 450 degrees arrives as 90. The
   // speed is passed on as given.
   object->setAutoPanPolar(fmodFloat(args.getFloat(0), 360.0f), args.getFloat(1));
}

// --- Editing displays --------------------------------------------------------------

K2D_SCRIPT_SETTER(k2dTileLayer, setGridActive, bool,
                  "(on) - Sets whether grid lines are drawn.\n@param on The switch\n@return No return value.",
                  object->setGridActive(value))

K2D_SCRIPT_SETTER(k2dTileLayer, setCustomIconActive, bool,
                  "(on) - Sets whether tiles with custom data show its icon.\n@param on The switch\n"
                  "@return No return value.",
                  object->setCustomIconActive(value))

K2D_SCRIPT_SETTER(k2dTileLayer, setScriptIconActive, bool,
                  "(on) - Sets whether tiles with a script show its icon.\n@param on The switch\n"
                  "@return No return value.",
                  object->setScriptIconActive(value))

K2D_SCRIPT_METHOD(k2dTileLayer, setCursorIconActive, void, 3, 4,
                  "(on, [blinkTime]) - Shows or hides the blinking cursor.\n@param on The switch\n"
                  "@param blinkTime Seconds per blink phase (0.25 by default)\n@return No return value.")
{
   // Leaving out blinkTime passes 0.25, not the time given in an earlier call, so a script with
   // its own blink time has to repeat it each time it switches the cursor on.
   object->setCursorIconActive(args.getBool(0), args.getFloat(1, 0.25f));
}

K2D_SCRIPT_METHOD(k2dTileLayer, setCursorPosition, void, 3, 4,
                  "(x, y) - Puts the cursor on a cell.\n@param x, y The cell\n@return No return value.")
{
   Position cell;
   // A cell is addressed by column and row, so the whole numbers are used here rather than the
   // float pair.
   if (readPosition(args, "setCursorPosition", cell))
      object->setCursorPosition(cell.x, cell.y);
}

K2D_SCRIPT_SETTER(k2dTileLayer, setTileIcons, const char*,
                  "(imageMap) - Sets the image map of the editing icons (at least two frames).\n"
                  "@param imageMap The k2dImageMapDatablock\n@return No return value.",
                  object->setTileIcons(value))

K2D_SCRIPT_METHOD(k2dTileLayer, resetLayer, void, 2, 2,
                  "() - Rewinds the animations, re-arms the tile scripts and resets the active tiles.\n"
                  "@return No return value.")
{
   object->resetLayer();
}

// --- Files ---------------------------------------------------------------------------

K2D_SCRIPT_METHOD(k2dTileLayer, loadTileLayer, bool, 3, 3,
                  "(file) - Replaces the layer's grid, settings and tiles with those of a layer file.\n"
                  "@param file The file\n@return Whether it was loaded.")
{
   // The file name goes to the layer exactly as the script wrote it; no path is expanded or
   // checked at this level. The same holds for saveTileLayer.
   return object->loadTileLayer(args.text(0));
}

K2D_SCRIPT_METHOD(k2dTileLayer, saveTileLayer, bool, 3, 3,
                  "(file) - Writes the layer with every tile to a layer file and raises \"onLayerSaved\".\n"
                  "@param file The file\n@return Whether it was written.")
{
   return object->saveTileLayer(args.text(0));
}
