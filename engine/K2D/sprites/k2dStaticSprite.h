// k2dStaticSprite: the scene object that shows one frame of an image map over
// its oriented box, or any rectangle of the page that holds the frame. It adds
// its quad to the static sprites' quad batch, which the scene render flushes
// after each layer; animated sprites share that batch.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/sprites/k2dQuadBatch.h"
#include "math/rect.h"

class k2dStaticSprite : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dStaticSprite, k2dSceneObject);

public:
   k2dStaticSprite();
   ~k2dStaticSprite() override;
   static void declareFields();

   bool onAdd() override;
   void copyStateTo(SimObject* other) override;
   bool drawsThroughQuadBatch() const override;
   void renderObject(const RectF& view, const RectF& clip) override;
   // The "2DSS" block after the scene object's: version 4 written, 3 and 4
   // read.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   // False, with the reason printed, leaving the sprite as it was.
   bool setImageMap(const char* name, S32 frame);
   bool setFrame(S32 frame);
   // A rectangle of at least 1 x 1 texels turns the option on; null or a
   // smaller one turns it off.
   void setSourceRect(const RectI* rect);
   void setUseSourceRect(bool use);

   // The held map when it is valid.
   k2dImageMapDatablock* getImageMap() const { return mImageMap.validMap(); }
   StringEntry getImageMapName() const { return mImageMapName; }
   S32 getFrame() const { return mFrame; }
   bool getUseSourceRect() const { return mUseSourceRect; }
   const RectI& getSourceRect() const { return mSourceRect; }

   // "x y w h" read as four numbers and cut to integers; false when the text
   // gives fewer.
   static bool scanSourceRect(const char* text, RectI& rect);
   // The texture coordinates (left, top, right, bottom) of a rectangle of
   // texels of the page that holds the frame.
   static void sourceRectCoords(const k2dImageMapDatablock& map, U32 frame, const RectI& rect, F32 (&coords)[4]);

   // The batch every static and animated sprite draws through; registered
   // with the scene render's layer flushes when the class is set up.
   static k2dQuadBatch& quadBatch();
   // Adds the object's quad with its blend state: the blend colour with
   // blending on, white with it off.
   static void addToBatch(const k2dSceneObject& object, F32 left, F32 top, F32 right, F32 bottom,
                          const TextureRef& page);
   // Whether the object's debug mask or its scene's asks for an overlay,
   // which the object draws on its own after its quad.
   static bool wantsDebugOverlay(const k2dSceneObject& object);

private:
   void calculateSpriteCoords();

   k2dImageMapRef mImageMap;
   StringEntry mImageMapName;
   S32 mFrame = 0;
   bool mUseSourceRect = false;
   F32 mCoords[4] = {0, 0, 1, 1};
   RectI mSourceRect;
   U32 mSpriteLastSavePass = 0;
};
