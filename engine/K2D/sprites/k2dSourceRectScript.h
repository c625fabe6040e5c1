#pragma once
// The script halves of the source-rectangle methods that static sprites and
// scrollers share: each class binds its own methods and calls these.
#include "K2D/sprites/k2dStaticSprite.h"
#include "console/console.h"
#include "platform/platformString.h"

namespace k2dSourceRectScript
{
// "setUseSourceRect": anything but a true value turns the option off, with
// the message scripts have always seen.
template <class Sprite> void setUse(Sprite* object, const char* text)
{
   const bool use = parseBool(text);
   if (!use)
      Con::printError("Bad data passed to setUseSourceRect. Defaulting to 0");
   object->setUseSourceRect(use);
}

// "getSpriteSourceRect": "x y width height", "0 0 0 0" while the option is
// off.
template <class Sprite> const char* rectText(const Sprite* object)
{
   char* text = Con::reserveResultText(64);
   const RectI rect = object->getUseSourceRect() ? object->getSourceRect() : RectI(0, 0, 0, 0);
   formatString(text, 64, "%d %d %d %d", rect.point.x, rect.point.y, rect.extent.x, rect.extent.y);
   return text;
}

// "setSpriteSourceRect": a text that does not scan changes nothing.
template <class Sprite> void setRect(Sprite* object, const char* text)
{
   RectI rect;
   if (k2dStaticSprite::scanSourceRect(text, rect))
      object->setSourceRect(&rect);
}
} // namespace k2dSourceRectScript
