// k2dShapeVector: a scene object drawn as an untextured polygon, an outline
// in its line colour and, with fill mode on, an interior in its fill colour.
// The polygon lives in the object's unit space (-1 to 1 across its area) and
// is drawn scaled by the polygon scale (at most 1 on each axis), the object's
// size and its flips.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "math/color.h"

#include <string>

class k2dShapeVector : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dShapeVector, k2dSceneObject);

public:
   k2dShapeVector();
   static void declareFields();

   void setFlip(bool flipX, bool flipY) override;
   void setSize(const Point2F& size) override;
   void copyStateTo(SimObject* target) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   // The "2DSV" block after the scene object's: version 1.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   // --- Polygon ----------------------------------------------------------------
   // Each refuses a bad request with its message and changes nothing.
   bool setPolyPrimitive(U32 vertexCount);
   // points holds x and y of each vertex in turn, as text elements.
   bool setPolyCustom(U32 vertexCount, const char* points);
   bool setPolyScale(const Point2F& scale);
   const Point2F& getPolyScale() const { return mPolyScale; }
   // "%0.5f %0.5f " per vertex, the last blank kept.
   std::string getPoly() const;
   const k2dPointList& getPolygon() const { return mPolygon; }
   // The polygon in world units about the object's centre, as drawn.
   const k2dPointList& getRenderPolygon() const { return mRenderPolygon; }

   // --- Colours ----------------------------------------------------------------
   // "red green blue [alpha]"; fewer than three elements are refused.
   bool setLineColourString(const char* text);
   bool setFillColourString(const char* text);
   void setLineColour(const ColorF& colour) { mLineColour = colour; }
   void setFillColour(const ColorF& colour) { mFillColour = colour; }
   void setLineAlpha(F32 alpha) { mLineColour.alpha = alpha; }
   void setFillAlpha(F32 alpha) { mFillColour.alpha = alpha; }
   const ColorF& getLineColour() const { return mLineColour; }
   const ColorF& getFillColour() const { return mFillColour; }
   void setFillMode(bool fill) { mFillMode = fill; }
   bool getFillMode() const { return mFillMode; }

private:
   void rebuildRenderPolygon();

   ColorF mLineColour = ColorF(1, 1, 1, 1);
   ColorF mFillColour = ColorF(0.5f, 0.5f, 0.5f, 1);
   bool mFillMode = false;
   Point2F mPolyScale = Point2F(1, 1);
   k2dPointList mPolygon;
   k2dPointList mRenderPolygon;
   U32 mShapeLastSavePass = 0;
};
