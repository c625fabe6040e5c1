// Drawing an emitter's particles: each particle one quad of its frame in its
// colour, oldest first (newest first with first-in-front order), through the
// particles' own quad batch under the emitter's blend state, flushed inside
// the emitter's matrix so attached emitters draw where their effect is.
#include "K2D/particles/k2dParticleEmitter.h"

#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/sprites/k2dQuadBatch.h"
#include "platform/glBinding.h"

#include <algorithm>

namespace
{
// One batch serves all emitters, built on the first call. It can be shared because renderParticles
// flushes it before returning, so no quad waits under another emitter's matrix.
k2dQuadBatch& particleBatch()
{
   static k2dQuadBatch batch;
   return batch;
}

constexpr S32 glSrcAlpha = 0x302;
constexpr S32 glOne = 1;
} // namespace

void k2dParticleEmitter::renderParticles()
{
   if (mLiveCount == 0)
      return;
   k2dParticleEffect* effect = getParentEffect();
   k2dImageMapDatablock* map = mImageMap.validMap();
   // A still image needs a map with at least one frame. The clamp below relies on that, since
   // getFrameCount() - 1 would wrap round on a count of 0.
   if (!effect || (mUsingAnimation ? !mAnimationController.hasFrameToDraw() : !map || map->getFrameCount() == 0))
      return;

   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   k2dQuadBatch::BlendState blend;
   blend.enabled = mIntenseParticles || mBlendingEnabled;
   // Intense particles add their light to what is behind them, weighted by alpha, and override
   // both the stored factors and the blending switch.
   blend.srcFactor = mIntenseParticles ? glSrcAlpha : mSrcBlendFactor;
   blend.dstFactor = mIntenseParticles ? glOne : mDstBlendFactor;

   const TextureRef* page = nullptr;
   k2dFrameTexCoords coords;
   if (!mUsingAnimation)
   {
      // A stored frame past the end draws the last one: frame 9 of a 4-frame map becomes frame 3.
      const U32 frame = std::min(mFrame, map->getFrameCount() - 1);
      page = &map->getFrameTexture(frame);
      coords = map->getFrameTexCoords(frame);
   }
   if (mAttachPositionToEmitter)
   {
      const k2dPhysics& body = effect->getPhysics();
      // Attached particles hold positions relative to the effect. With the translation issued
      // before the rotation, corners turn about the effect's origin and then move to it.
      glTranslatef(body.getRenderPosition().x, body.getRenderPosition().y, 0.0f);
      if (mAttachRotationToEmitter)
         glRotatef(body.getRenderRotation(), 0.0f, 0.0f, 1.0f);
   }

   k2dQuadBatch& batch = particleBatch();
   auto addParticle = [&](const k2dParticleNode& particle) {
      if (!mUsingAnimation)
      {
         batch.addQuad(particle.worldCorners, coords.left, coords.top, coords.right, coords.bottom, *page, blend,
                       particle.color);
         return;
      }
      if (!particle.animation.hasFrameToDraw())
         return;
      const k2dAnimationFrameCoords& frame = particle.animation.getFrameCoords();
      batch.addQuad(particle.worldCorners, frame.left, frame.top, frame.right, frame.bottom,
                    particle.animation.getPageTexture(), blend, particle.color);
   };
   // The live list is a ring closed by mLiveHead, which is no particle itself, so both walks end
   // on reaching it again.
   if (mFirstInFrontOrder)
      for (const k2dParticleNode* particle = mLiveHead.older; particle != &mLiveHead; particle = particle->older)
         addParticle(*particle);
   else
      for (const k2dParticleNode* particle = mLiveHead.newer; particle != &mLiveHead; particle = particle->newer)
         addParticle(*particle);
   batch.flush(true);

   glColor4f(1, 1, 1, 1);
   glDisable(GL_TEXTURE_2D);
   glPopMatrix();
}
