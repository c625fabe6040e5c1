// The particle emitter's tick: emission by its quantity graphs, a particle's
// birth on its effect's area with values drawn from the graphs, its steps
// over its life (size, speed, spin, forces, colour, animation, motion and
// orientation), its death, and the interpolation between ticks.
#include "K2D/particles/k2dParticleEmitter.h"

#include "K2D/particles/k2dParticleEffect.h"
#include "console/console.h"
#include "core/stringTable.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>

namespace
{
// The scale of every emitter's quantity, read by its interned name at each
// emission: a script may change it at any time.
F32 quantityPreference()
{
   static const StringEntry name = StringTable::intern("$pref::K2D::particleEngineQuantityScale");
   const char* value = Con::readInternedGlobal(name);
   // An unset or empty preference counts as a scale of 1, leaving quantities unchanged.
   return value && *value ? parseFloat(value) : 1.0f;
}

// Limits a value to the graph's own range. With a minimum of 10 and a maximum of 0, a value of 5
// is first cut to 0 and then raised to 10.
F32 clampToGraph(F32 value, const k2dGraphField& graph)
{
   // The minimum wins when the bounds cross.
   return std::max(std::min(value, graph.getMaxValue()), graph.getMinValue());
}

F32 sample(const k2dGraphField_BVL& graphs, const k2dGraphField_B& scale, F32 age)
{
   return k2dGraphField::sampleBaseVariationScale(graphs.base, graphs.variation, scale.graph, age, false, 0.0f);
}

F32 sample(const k2dGraphField_BV& graphs, const k2dGraphField_B& scale, F32 age)
{
   return k2dGraphField::sampleBaseVariationScale(graphs.base, graphs.variation, scale.graph, age, false, 0.0f);
}

F32 sample(const k2dGraphField_BV& graphs, F32 age)
{
   return k2dGraphField::sampleBaseVariation(graphs.base, graphs.variation, age, false, 0.0f);
}

// A draw in [low, high), skipped when the range is empty.
F32 birthCoordinate(F32 a, F32 b)
{
   // The two ends may come in either order, as they do when a box is mirrored, so they are sorted
   // before the draw.
   const F32 low = std::min(a, b);
   const F32 high = std::max(a, b);
   return low == high ? low : randomRangeF32(low, high);
}

Point2F transform(const Matrix2F& matrix, const Point2F& point)
{
   return Point2F(matrix.m0 * point.x + matrix.m1 * point.y, matrix.m2 * point.x + matrix.m3 * point.y);
}

// A graph read at life fractions; one of a single key gives the same value
// at every time, read once for the whole update.
class LifeCurve
{
public:
   // The value at 0 is read at construction and stands for the whole curve when there are fewer
   // than two keys. The graph is held by reference, so a curve must not outlive the emitter or
   // effect that owns it.
   explicit LifeCurve(const k2dGraphField& graph)
      : mGraph(graph), mConstant(graph.getDataKeyCount() < 2), mValue(graph.getGraphValue(0.0f))
   {
   }
   F32 at(F32 fraction) const { return mConstant ? mValue : mGraph.getGraphValue(fraction); }

private:
   const k2dGraphField& mGraph;
   bool mConstant;
   F32 mValue;
};
} // namespace

// The curves stepParticle needs, gathered once per update and shared by all particles in it. They
// are rebuilt on the next update, so a graph edited between ticks is picked up then.
struct k2dParticleEmitter::LifeCurves
{
   LifeCurves(const k2dParticleEmitter& emitter, const k2dParticleEffect& effect)
      : sizeX(emitter.mSizeX.life), sizeY(emitter.mSizeY.life), speed(emitter.mSpeed.life),
        spin(emitter.mSpin.life), fixedForce(emitter.mFixedForce.life), randomMotion(emitter.mRandomMotion.life),
        red(emitter.mRedLife.graph), green(emitter.mGreenLife.graph), blue(emitter.mBlueLife.graph),
        visibility(emitter.mVisibilityLife.graph), effectVisibility(effect.mVisibilityScale.graph)
   {
   }
   LifeCurve sizeX, sizeY, speed, spin, fixedForce, randomMotion;
   LifeCurve red, green, blue, visibility, effectVisibility;
};

// Clearing the emission time discards any part of a particle already due, so emission starts
// counting from zero. Live particles stay unless resetParticles is set.
void k2dParticleEmitter::restartEmission(bool resetParticles)
{
   mEmissionTime = 0.0f;
   if (resetParticles)
      dropAllParticles();
   mEmissionStopped = false;
}

// A single particle does not die of age in updateEmitter, so it has to be dropped here. Other
// particles live out their time.
void k2dParticleEmitter::stopEmission()
{
   mEmissionStopped = true;
   if (mSingleParticle)
      dropAllParticles();
}

// Ages and steps the live particles first and emits afterwards. New particles have had their birth
// step at elapsed time 0 and so are not moved again in the tick that made them.
void k2dParticleEmitter::updateEmitter(F32, F32 elapsed, k2dDebugStats& stats)
{
   k2dParticleEffect* effect = getParentEffect();
   if (!effect)
      return;
   const LifeCurves curves(*this, *effect);
   for (k2dParticleNode* particle = mLiveHead.older; particle != &mLiveHead;)
   {
      // The neighbour is fetched first because dropParticle may take this node out of the list.
      k2dParticleNode* older = particle->older;
      particle->age += elapsed;
      // A lifetime of 0 is dropped before the division below could use it. A single particle is
      // exempt from the age limit, so its life fraction can grow past 1.
      if (particle->lifetime == 0.0f || (!mSingleParticle && particle->age > particle->lifetime))
         dropParticle(particle);
      else
         stepParticle(*particle, curves, particle->age / particle->lifetime, elapsed);
      particle = older;
   }

   if (!mEmissionStopped)
   {
      if (mSingleParticle)
      {
         if (mLiveCount == 0)
            createParticle(*effect, curves);
      }
      else
      {
         const F32 age = effect->getEffectAge();
         mEmissionTime += elapsed;
         // The variation is a full width centred on the base: a variation of 4 draws between -2
         // and 2.
         const F32 halfVariation = mQuantity.variation.getGraphValue(age) * 0.5f;
         const F32 preference = quantityPreference();
         // The scales multiply base and variation together, and the limit comes last. A base of 10
         // with a draw of 1 and a combined scale of 2 gives 22, which is then held within the base
         // graph's range.
         const F32 rate =
            clampToGraph((randomRangeF32(-halfVariation, halfVariation) + mQuantity.base.getGraphValue(age)) *
                            (preference * effect->mQuantityScale.graph.getGraphValue(age)),
                         mQuantity.base);
         // In double precision and bounded: a long pause at rate 0, or a
         // backlog read from a file, must not turn into billions of particles.
         const F64 wanted = std::floor(F64(mEmissionTime) * F64(rate));
         // At time 0.25 and rate 10, 2.5 particles are due: 2 are made, using 0.2, and 0.05 stays
         // for the next update so that fractions are not lost. The division by the rate is reached
         // only with at least one particle due, so the rate is not zero there. Above the cap, the
         // cap's number is made and the remaining time is thrown away.
         if (wanted >= 1.0)
         {
            U32 count = maxEmissionPerUpdate;
            if (wanted <= F64(maxEmissionPerUpdate))
            {
               count = U32(wanted);
               const F32 left = std::max(0.0f, F32(F64(mEmissionTime) - F64(count) / F64(rate)));
               mEmissionTime = isZeroF32(left) ? 0.0f : left;
            }
            else
               mEmissionTime = 0.0f;
            for (U32 i = 0; i < count; ++i)
               createParticle(*effect, curves);
         }
      }
   }

   // Added to the totals rather than assigned, so the caller can pass the same stats to several
   // emitters.
   stats.freeParticles += getPoolCapacity() - mLiveCount;
   stats.usedParticles += mLiveCount;
}

// For callers outside an update, such as applyStreamFields. It builds a full set of curves for one
// particle, so updateEmitter uses the other overload with its shared set.
k2dParticleNode* k2dParticleEmitter::createParticle()
{
   k2dParticleEffect* effect = getParentEffect();
   return effect ? createParticle(*effect, LifeCurves(*this, *effect)) : nullptr;
}

k2dParticleNode* k2dParticleEmitter::createParticle(k2dParticleEffect& effect, const LifeCurves& curves)
{
   k2dParticleNode* particle = takeParticle();
   initialiseParticle(*particle, effect, curves);
   return particle;
}

void k2dParticleEmitter::initialiseParticle(k2dParticleNode& particle, k2dParticleEffect& effect,
                                            const LifeCurves& curves)
{
   const F32 age = effect.getEffectAge();
   const k2dPhysics& body = effect.getPhysics();
   particle.collided = false;

   // With the position attached, coordinates are relative to the effect and renderParticles adds
   // the effect's position when drawing. Otherwise the particle is born in world space.
   const Point2F origin = mAttachPositionToEmitter ? Point2F(0, 0) : body.getPosition();
   const S32 type = mSingleParticle ? S32(TypePoint) : mEmitterType;
   if (type == TypeLineX || type == TypeLineY || type == TypeArea)
   {
      // Corners 0 and 1 give the box's extent in x, corners 0 and 3 its extent in y. For x from -2
      // to 4 and y from -1 to 1, a line along x draws x in that range and fixes y at 0.
      const Point2F* box = effect.getLocalBox();
      Point2F local;
      if (type == TypeLineX)
         local = Point2F(birthCoordinate(box[0].x, box[1].x), (box[0].y + box[3].y) * 0.5f);
      else if (type == TypeLineY)
         local = Point2F((box[0].x + box[1].x) * 0.5f, birthCoordinate(box[0].y, box[3].y));
      else
      {
         local.y = birthCoordinate(box[0].y, box[3].y);
         local.x = birthCoordinate(box[0].x, box[1].x);
      }
      // When rotation is attached as well, renderParticles turns the whole emitter, so turning the
      // point here would apply the rotation twice.
      const bool unturned = mAttachPositionToEmitter && mAttachRotationToEmitter;
      particle.position = (unturned ? local : transform(body.getRotationMatrix(), local)) + origin;
   }
   else
      // POINT, and the birth place of a type no table names.
      particle.position = origin;

   particle.age = 0.0f;
   particle.lifetime = sample(mParticleLife, effect.mParticleLifeScale, age);
   particle.baseWidth = sample(mSizeX, effect.mSizeXScale, age);
   particle.baseHeight = mFixedAspect ? particle.baseWidth : sample(mSizeY, effect.mSizeYScale, age);
   if (!mSingleParticle)
      particle.baseSpeed = sample(mSpeed, effect.mSpeedScale, age);
   particle.baseSpin = sample(mSpin, effect.mSpinScale, age);
   particle.baseFixedForce = sample(mFixedForce, effect.mFixedForceScale, age);
   if (!mSingleParticle)
      particle.baseRandomMotion = sample(mRandomMotion, effect.mRandomMotionScale, age);

   // Stays 0 for a single particle, so an aligned one is turned by the align offset alone.
   F32 emissionAngle = 0.0f;
   if (!mSingleParticle)
   {
      const bool fromEffect = mUseEffectEmission;
      const F32 force = sample(fromEffect ? effect.mEmissionForce : mEmissionForce, age);
      F32 angle = sample(fromEffect ? effect.mEmissionAngle : mEmissionAngle, age);
      const F32 halfArc = sample(fromEffect ? effect.mEmissionArc : mEmissionArc, age) * 0.5f;
      if (mLinkEmissionRotation)
         angle += body.getRotation();
      emissionAngle = std::fmod(randomRangeF32(angle - halfArc, angle + halfArc), 360.0f);
      const F32 radians = degreesToRadians(emissionAngle);
      // Angle 0 points along negative y and 90 along positive x. The atan2 in stepParticle undoes
      // exactly this mapping.
      particle.velocity = Point2F(sinF32(radians) * force, -cosF32(radians) * force);
   }

   if (mOrientationMode == OrientAligned)
      particle.rotation = std::fmod(emissionAngle - mAlignAngleOffset, 360.0f);
   else if (mOrientationMode == OrientRandom)
   {
      const F32 halfArc = mRandomArc * 0.5f;
      particle.rotation =
         std::fmod(randomRangeF32(mRandomAngleOffset - halfArc, mRandomAngleOffset + halfArc), 360.0f);
   }
   else
      particle.rotation = std::fmod(mFixedAngleOffset, 360.0f);

   if (mUsingAnimation)
      particle.animation.playAnimation(mAnimationName, false, -1, false);

   // The first step at age 0 gives the particle its size, colour and the
   // positions it is drawn between.
   particle.lastSize = Point2F(-1, -1);
   // stepParticle copies this into the previous and render positions, so it must be set first or a
   // reused node would be interpolated from where it last was.
   particle.currentTickPosition = particle.position;
   stepParticle(particle, curves, 0.0f, 0.0f);
}

// Moves a particle on by one tick. The base values drawn at birth stay fixed, and each step
// multiplies them by the life curves afresh, so scaling does not build up from step to step. Birth
// calls it with fraction and elapsed time 0, which sets size, colour and corners without moving
// the particle.
void k2dParticleEmitter::stepParticle(k2dParticleNode& particle, const LifeCurves& curves, F32 lifeFraction,
                                      F32 elapsed)
{
   const F32 f = lifeFraction;
   particle.previousTickPosition = particle.currentTickPosition;
   particle.renderPosition = particle.currentTickPosition;

   const F32 width = clampToGraph(curves.sizeX.at(f) * particle.baseWidth, mSizeX.base);
   const F32 height =
      mFixedAspect ? width : clampToGraph(curves.sizeY.at(f) * particle.baseHeight, mSizeY.base);
   particle.size = Point2F(width, height);
   particle.speed = clampToGraph(curves.speed.at(f) * particle.baseSpeed, mSpeed.base);
   const bool keepAligned = mOrientationMode == OrientAligned && mKeepAligned;
   // A particle kept aligned takes its rotation from its velocity below, so its spin is left
   // alone.
   if (!keepAligned)
      particle.spin = curves.spin.at(f) * particle.baseSpin;
   particle.fixedForce = clampToGraph(curves.fixedForce.at(f) * particle.baseFixedForce, mFixedForce.base);
   particle.randomMotion =
      clampToGraph(curves.randomMotion.at(f) * particle.baseRandomMotion, mRandomMotion.base);

   particle.color.red = clampToGraph(curves.red.at(f), mRedLife.graph);
   particle.color.green = clampToGraph(curves.green.at(f), mGreenLife.graph);
   particle.color.blue = clampToGraph(curves.blue.at(f), mBlueLife.graph);
   // The emitter's and the effect's visibility multiply: 0.5 and 0.5 give an alpha of 0.25,
   // limited by the emitter's graph.
   particle.color.alpha =
      clampToGraph(curves.visibility.at(f) * curves.effectVisibility.at(f),
                   mVisibilityLife.graph);

   if (mUsingAnimation)
      particle.animation.updateAnimation(elapsed);

   if (!mSingleParticle)
   {
      if (!isZeroF32(particle.randomMotion))
      {
         const F32 half = particle.randomMotion * 0.5f;
         const F32 x = randomRangeF32(-half, half) * elapsed;
         const F32 y = randomRangeF32(-half, half) * elapsed;
         particle.velocity = particle.velocity + Point2F(x, y);
      }
      if (!isZeroF32(particle.fixedForce))
         particle.velocity = particle.velocity + mFixedForceDirection * (particle.fixedForce * elapsed);
      // A collided particle stays where it is, though the forces above go on changing its
      // velocity.
      if (!particle.collided)
         particle.position = particle.position + particle.velocity * (particle.speed * elapsed);
   }

   bool rebuild = false;
   if (keepAligned)
   {
      // Velocity (1, 0) gives 90 and (0, -1) gives 0, while (-1, 0) gives -90, which becomes 270.
      F32 degrees = std::atan2(particle.velocity.x, -particle.velocity.y) * (180.0f / kPiF32);
      if (degrees < 0.0f)
         degrees += 360.0f;
      particle.rotation = -degrees - mAlignAngleOffset;
      rebuild = true;
   }
   else
   {
      if (!isZeroF32(particle.spin))
         particle.rotation = std::fmod(particle.rotation + particle.spin * elapsed, 360.0f);
      // Skips the sine and cosine when nothing they depend on has changed. The lastSize of (-1,
      // -1) set at birth differs from any size that is not negative, so the first step builds the
      // matrix even without spin.
      rebuild = particle.spin != 0.0f || particle.size.x != particle.lastSize.x || particle.size.y != particle.lastSize.y;
      particle.lastSize = particle.size;
   }
   if (rebuild)
   {
      const F32 radians = degreesToRadians(particle.rotation);
      const F32 c = cosF32(radians);
      const F32 s = sinF32(radians);
      // Scale and rotation in one matrix, so placeCorners needs one multiplication per corner. At
      // rotation 0 it is just width and height on the diagonal.
      particle.matrix = Matrix2F(c * width, s * height, -s * width, c * height);
   }

   placeCorners(particle, mQuadCorners, particle.position);
   particle.currentTickPosition = particle.position;
}

void k2dParticleEmitter::placeCorners(k2dParticleNode& particle, const Point2F* quadCorners, const Point2F& position)
{
   for (U32 i = 0; i < 4; ++i)
      particle.worldCorners[i] = transform(particle.matrix, quadCorners[i]) + position;
}

// The fraction weights the previous tick, so 1 draws the particle there and 0 at the current one.
// From 10 to 20 with 0.25, it is drawn at 10 * 0.25 + 20 * 0.75 = 17.5. Only the position is
// blended; size and rotation come from the matrix of the latest step.
void k2dParticleEmitter::interpolateParticles(F32 fraction)
{
   const F32 t = fraction;
   for (k2dParticleNode* particle = mLiveHead.newer; particle != &mLiveHead; particle = particle->newer)
   {
      particle->renderPosition = particle->previousTickPosition * t + particle->currentTickPosition * (1.0f - t);
      placeCorners(*particle, mQuadCorners, particle->renderPosition);
   }
}
