// The quad batch: adding quads into runs, drawing the runs through client
// arrays, and the registry of batches the scene render flushes.
#include "K2D/sprites/k2dQuadBatch.h"

#include "K2D/core/k2dSceneObject.h"
#include "platform/glBinding.h"

#include <algorithm>

namespace
{
// Never destroyed: a batch that is itself a static leaves it at exit.
std::vector<k2dQuadBatch*>& registry()
{
   // Made at first use, so a batch registered from another file's static initialiser finds the
   // vector whatever the order of initialisation.
   static std::vector<k2dQuadBatch*>* const batches = new std::vector<k2dQuadBatch*>;
   return *batches;
}

struct SharedIndexTable
{
   // 16 bits are enough: the last quad's highest index is 227 * 4 + 3 = 911.
   U16 indices[k2dQuadBatch::QuadsPerDraw * 6];

   SharedIndexTable()
   {
      for (U32 quad = 0; quad < k2dQuadBatch::QuadsPerDraw; ++quad)
      {
         const U16 first = U16(quad * 4);
         U16* out = indices + quad * 6;
         // The two triangles share the edge between the second and third vertex but wind opposite
         // ways, so drawing with this table needs face culling off.
         out[0] = first;
         out[1] = U16(first + 1);
         out[2] = U16(first + 2);
         out[3] = U16(first + 1);
         out[4] = U16(first + 2);
         out[5] = U16(first + 3);
      }
   }
};

const SharedIndexTable& sharedIndexTable()
{
   static const SharedIndexTable table;
   return table;
}

void applyRunBlend(const k2dQuadBatch::BlendState& blend)
{
   // The factors are sent only with blending on; switched off, GL ignores them.
   if (blend.enabled)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(blend.srcFactor), GLenum(blend.dstFactor));
   }
   else
      glDisable(GL_BLEND);
}

// Whether a fragment of alpha 0 leaves the pixel as it was: then the scene's
// alpha test, which drops such fragments, changes no pixel, and a renderer
// working in software is spared testing each one.
bool blendHidesZeroAlpha(const k2dQuadBatch::BlendState& blend)
{
   // At alpha 0 the source adds 0 and the pixel is multiplied by 1 - 0 or by 1, so it stays. Other
   // factor pairs may still write such fragments, so they keep the test.
   return blend.enabled && blend.srcFactor == GL_SRC_ALPHA &&
          (blend.dstFactor == GL_ONE_MINUS_SRC_ALPHA || blend.dstFactor == GL_ONE);
}
} // namespace

k2dQuadBatch::BlendState k2dQuadBatch::blendOf(const k2dSceneObject& object, ColorF& colour)
{
   BlendState blend;
   blend.enabled = object.getBlendingEnabled();
   blend.srcFactor = object.getSrcBlendFactor();
   blend.dstFactor = object.getDstBlendFactor();
   // White leaves the texels as they are under GL_MODULATE, so an unblended object shows its plain
   // texture.
   colour = blend.enabled ? object.getBlendColor() : ColorF(1, 1, 1, 1);
   return blend;
}

k2dQuadBatch::k2dQuadBatch()
{
   // Builds the shared table now, so that no flush has to do it while drawing.
   sharedIndexTable();
}

k2dQuadBatch::~k2dQuadBatch()
{
   // flushAll calls through the raw pointers of the registry, so a batch must leave it before it
   // dies. For one that never registered this does nothing.
   unregisterBatch(this);
}

const U16* k2dQuadBatch::indexTable()
{
   return sharedIndexTable().indices;
}

void k2dQuadBatch::addQuad(const Point2F corners[4], F32 left, F32 top, F32 right, F32 bottom, const TextureRef& page,
                           const BlendState& blend, const ColorF& colour)
{
   // The clearing flush also empties the runs, so the test below then opens a new run at quad 0.
   if (mQuadCount == QuadCapacity)
      flush(true);
   // Only the latest run is compared: pages A, B, A make three runs, as joining the two A runs
   // would draw the last quad beneath B's.
   if (mRuns.empty() || mRuns.back().texture.entry() != page.entry() || !(mRuns.back().blend == blend))
   {
      mRuns.emplace_back();
      Run& run = mRuns.back();
      run.texture = page;
      run.blend = blend;
      run.firstQuad = mQuadCount;
   }
   ++mRuns.back().quadCount;

   // Two triangles over the strip order corner 0, 3, 1, 2.
   Vertex* vertex = mVertices + mQuadCount * 4;
   // Corners go round the quad while the index table expects strip order. The triangles become
   // corners 0, 3, 1 and 3, 1, 2, which meet along the diagonal from 1 to 3.
   vertex[0] = {corners[0].x, corners[0].y, left, top};
   vertex[1] = {corners[3].x, corners[3].y, left, bottom};
   vertex[2] = {corners[1].x, corners[1].y, right, top};
   vertex[3] = {corners[2].x, corners[2].y, right, bottom};
   VertexColour* vertexColour = mColours + mQuadCount * 4;
   const VertexColour quadColour = {colour.red, colour.green, colour.blue, colour.alpha};
   std::fill(vertexColour, vertexColour + 4, quadColour);
   ++mQuadCount;
}

void k2dQuadBatch::flush(bool clear)
{
   if (mQuadCount == 0)
      return;
   glEnable(GL_TEXTURE_2D);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glEnableClientState(GL_COLOR_ARRAY);
   // A quad's four corners share its colour: flat shading draws the same
   // pixels without interpolating it.
   glShadeModel(GL_FLAT);
   // The caller's alpha test is read once; alphaTestOn then follows the GL state, so it is
   // switched only between runs that differ.
   const bool alphaTest = glIsEnabled(GL_ALPHA_TEST);
   bool alphaTestOn = alphaTest;
   for (const Run& run : mRuns)
   {
      glBindTexture(GL_TEXTURE_2D, run.texture.glName());
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      applyRunBlend(run.blend);
      const bool wanted = alphaTest && !blendHidesZeroAlpha(run.blend);
      if (wanted != alphaTestOn)
      {
         alphaTestOn = wanted;
         if (wanted)
            glEnable(GL_ALPHA_TEST);
         else
            glDisable(GL_ALPHA_TEST);
      }
      for (U32 done = 0; done < run.quadCount;)
      {
         // A run of 500 quads is drawn as 228, 228 and 44.
         const U32 count = std::min(run.quadCount - done, QuadsPerDraw);
         const U32 firstVertex = (run.firstQuad + done) * 4;
         // The indices start at 0 for every piece, so the array pointers move instead: a piece
         // starting at quad 228 points at vertex 912.
         glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &mVertices[firstVertex].x);
         glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &mVertices[firstVertex].u);
         glColorPointer(4, GL_FLOAT, sizeof(VertexColour), &mColours[firstVertex].red);
         glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, indexTable());
         done += count;
      }
   }
   // Needed when the last run had the test off; otherwise it is already as the caller left it.
   if (alphaTest && !alphaTestOn)
      glEnable(GL_ALPHA_TEST);
   glShadeModel(GL_SMOOTH);
   glDisableClientState(GL_COLOR_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   // GL leaves the current colour undefined after drawing from a colour array, so it is set
   // explicitly.
   glColor4f(1, 1, 1, 1);
   // Without clear the runs and vertices stay, and the next flush draws them again along with
   // quads added since.
   if (clear)
   {
      mRuns.clear();
      mQuadCount = 0;
   }
}

void k2dQuadBatch::flushAll(bool clear)
{
   // The loop walks the live vector, so nothing called from flush may register or unregister a
   // batch.
   for (k2dQuadBatch* batch : registry())
      batch->flush(clear);
}

void k2dQuadBatch::registerBatch(k2dQuadBatch* batch)
{
   std::vector<k2dQuadBatch*>& batches = registry();
   if (std::find(batches.begin(), batches.end(), batch) == batches.end())
      batches.push_back(batch);
}

void k2dQuadBatch::unregisterBatch(k2dQuadBatch* batch)
{
   std::vector<k2dQuadBatch*>& batches = registry();
   batches.erase(std::remove(batches.begin(), batches.end(), batch), batches.end());
}
