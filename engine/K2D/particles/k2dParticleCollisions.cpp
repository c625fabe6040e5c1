// Particles colliding with scene objects: each particle sweeps the line it
// would travel this tick through its effect's scene, stops at the nearest
// hit and responds by the effect's collision response mode.
#include "K2D/particles/k2dParticleEmitter.h"

#include "K2D/core/k2dSceneObject.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "math/mathScalar.h"

// Walks the ring of live particles from mLiveHead until it comes round again. The result tells
// whether anything was hit, counting particles that the hit removed.
bool k2dParticleEmitter::processCollisions(k2dParticleEffect& effect, F32 elapsed)
{
   k2dSceneGraph* scene = effect.getSceneGraph();
   if (!scene)
      return false;
   const U32 groups = effect.getCollisionGroups();
   const U32 layers = effect.getCollisionLayers();
   const S32 response = effect.getPhysics().getCollisionResponse();
   const F32 restitution = effect.getPhysics().getRestitution();
   bool anyHit = false;
   for (k2dParticleNode* particle = mLiveHead.older; particle != &mLiveHead;)
   {
      // Read before the response, which may drop the particle and with it the link to the next
      // one.
      k2dParticleNode* older = particle->older;
      particle->collided = false;
      const Point2F start = particle->position;
      const Point2F target = start + particle->velocity * (particle->speed * elapsed);
      if (scene->pickLine(start, target, groups, layers, false, &effect) && !scene->getPickResults().empty())
      {
         const k2dContainerEntry& hit = scene->getPickResults().front()->getContainerEntry();
         const Point2F normal = hit.lineHitNormal;
         anyHit = true;
         // The hit time is a fraction of the line: from 0 to 10 with a time of 0.25 the particle
         // stops at 2.5.
         particle->position = start + (target - start) * hit.lineHitTime;
         Point2F& velocity = particle->velocity;
         const F32 along = dotProduct(velocity, normal);
         switch (response)
         {
         case k2dPhysics::ResponseBounce:
            // With velocity (1, -1) and normal (0, 1), along is -1: restitution 1 gives (1, 1),
            // while 0.5 gives (1, 0), the same as a clamp.
            if (!isZeroF32(along))
               velocity = velocity - normal * (2.0f * along * restitution);
            break;
         case k2dPhysics::ResponseClamp:
            if (!isZeroF32(along))
               velocity = velocity - normal * along;
            break;
         case k2dPhysics::ResponseSticky:
            velocity = Point2F(0, 0);
            break;
         case k2dPhysics::ResponseKill:
            dropParticle(particle);
            particle = older;
            // Skips the collided mark below, since the particle has been dropped.
            continue;
         default:
            break;
         }
         particle->collided = true;
      }
      particle = older;
   }
   return anyHit;
}
