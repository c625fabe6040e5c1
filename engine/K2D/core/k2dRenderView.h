// k2dRenderView: what a scene's objects need of the window drawing them, taken
// when its draw starts (world units per pixel, its place on the canvas, its
// shake and debug drawing), so that they draw in a window without the GUI.
#pragma once

#include "math/point2.h"

class k2dDebugDraw;

struct k2dRenderView
{
   // The world point at the window's top-left pixel, and the world units one
   // window pixel spans.
   Point2F viewMin = Point2F(0, 0);
   Point2F scale = Point2F(1, 1);
   // The world offset the camera's shake adds to this frame's projection.
   Point2F shake = Point2F(0, 0);
   // The window's top-left corner in canvas pixels.
   Point2I canvasOrigin = Point2I(0, 0);
   k2dDebugDraw* debugDraw = nullptr;

   Point2F worldToWindow(const Point2F& world) const
   {
      return Point2F((world.x - viewMin.x) / scale.x, (world.y - viewMin.y) / scale.y);
   }
   Point2F windowToWorld(const Point2F& window) const
   {
      return Point2F(window.x * scale.x + viewMin.x, window.y * scale.y + viewMin.y);
   }
   Point2I windowToCanvas(const Point2I& window) const { return window + canvasOrigin; }
   Point2I canvasToWindow(const Point2I& canvas) const { return canvas - canvasOrigin; }
};
