// k2dQuadBatch: textured quads of image-map frames collected during a layer
// and drawn with client arrays over one shared index table. Quads are kept in
// runs of one page texture and one blend state; each quad's colour travels in
// a colour array, so colour changes never break a run. The scene render
// flushes every registered batch after each layer and before any object that
// draws on its own, so batched quads keep the drawing order.
#pragma once

#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/point2.h"
#include "platform/types.h"

#include <vector>

class k2dSceneObject;

class k2dQuadBatch
{
public:
   // The shared index table covers this many quads, so one draw call takes
   // at most this many; longer runs are drawn in pieces.
   static constexpr U32 QuadsPerDraw = 228;
   // The vertex array's room; a full batch flushes before taking a quad.
   static constexpr U32 QuadCapacity = 1023;

   struct BlendState
   {
      bool enabled = true;
      S32 srcFactor = 0x302;
      S32 dstFactor = 0x303;

      bool operator==(const BlendState& other) const
      {
         return enabled == other.enabled && (!enabled || (srcFactor == other.srcFactor && dstFactor == other.dstFactor));
      }
   };

   // An object's blend state, and the colour its quads draw with: its
   // blend colour, or white with blending off.
   static BlendState blendOf(const k2dSceneObject& object, ColorF& colour);

   struct Vertex
   {
      F32 x, y, u, v;
   };
   struct VertexColour
   {
      F32 red, green, blue, alpha;
   };

   k2dQuadBatch();
   virtual ~k2dQuadBatch();
   k2dQuadBatch(const k2dQuadBatch&) = delete;
   k2dQuadBatch& operator=(const k2dQuadBatch&) = delete;

   // One quad over corners 0-3 (in order around it; corner 0 takes the
   // top-left texel), with the texture coordinates left, top, right, bottom
   // of the page texture. The colour is what the blend state draws with: the
   // blend colour, or white with blending off.
   void addQuad(const Point2F corners[4], F32 left, F32 top, F32 right, F32 bottom, const TextureRef& page,
                const BlendState& blend, const ColorF& colour);

   // Draws what the batch holds; with clear it is emptied after. An empty
   // batch makes no GL call. Afterwards client arrays, texturing and blending
   // are off, the colour is white, shading smooth and the alpha test as it
   // was.
   void flush(bool clear);

   U32 getQuadCount() const { return mQuadCount; }
   U32 getRunCount() const { return U32(mRuns.size()); }
   const Vertex* getVertices() const { return mVertices; }
   const VertexColour* getColours() const { return mColours; }

   // Every registered batch, in registry order.
   static void flushAll(bool clear);
   // Registering twice keeps one entry.
   static void registerBatch(k2dQuadBatch* batch);
   static void unregisterBatch(k2dQuadBatch* batch);
   // QuadsPerDraw x 6 indices: quad k gives 4k, 4k+1, 4k+2, 4k+1, 4k+2, 4k+3.
   static const U16* indexTable();

private:
   struct Run
   {
      TextureRef texture;
      BlendState blend;
      U32 firstQuad = 0;
      U32 quadCount = 0;
   };

   std::vector<Run> mRuns;
   U32 mQuadCount = 0;
   Vertex mVertices[QuadCapacity * 4];
   VertexColour mColours[QuadCapacity * 4];
};
