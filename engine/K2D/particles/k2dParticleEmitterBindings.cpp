// The script methods of particle emitters: their settings, blending by factor
// names and the graph methods.
#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/particles/k2dGraphMethods.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "console/console.h"
#include "platform/platformString.h"

// Connects script calls to a particle emitter, turning names into numbers on the way in and
// numbers into names or text on the way out. Most entries pass one value straight to an emitter
// method, and no state is kept here. The two counts in a method's registration are its fewest and
// most arguments and include two that come before the script's own, so args index 0 is the first
// value the script wrote. Methods that compose text write it into storage reserved from the
// console.
K2D_GRAPH_SCRIPT_METHODS(k2dParticleEmitter, "setDataKeyValue")

K2D_SCRIPT_METHOD(k2dParticleEmitter, getParentEffect, S32, 2, 2,
                  "() - The effect the emitter belongs to.\n@return Its id, or 0 when none.")
{
   k2dParticleEffect* effect = object->getParentEffect();
   return effect ? S32(effect->getId()) : 0;
}

// Of the setters from here to setAlignKeepAligned, two have a further effect: hiding drops the
// live particles, and setFixedForceAngle recomputes the force direction. The orientation mode is
// stored as a number and crosses as a name, so RANDOM is kept as 2 and read back as RANDOM.
// getParticleOrientation and getParticleOrientationMode are two names for the same reading.
K2D_SCRIPT_SETTER(k2dParticleEmitter, setVisible, bool,
                  "(status) - Shows or hides the emitter; hiding drops its particles.",
                  object->setVisible(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getVisible, bool, "() - Whether the emitter is shown.", object->getVisible())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setEmitterName, const char*, "(emitterName) - Names the emitter in its effect.",
                  object->setEmitterName(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getEmitterName, const char*, "() - The emitter's name in its effect.",
                  object->getEmitterName())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setFixedAspect, bool,
                  "(fixedAspect) - Whether the particles' height follows their width.",
                  object->setFixedAspect(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getFixedAspect, bool, "() - Whether the particles' height follows their width.",
                  object->getFixedAspect())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setFixedForceAngle, F32,
                  "(fixedForceAngle) - The direction of the fixed force in degrees: 0 up, 90 right.",
                  object->setFixedForceAngle(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getFixedForceAngle, F32, "() - The direction of the fixed force.",
                  object->getFixedForceAngle())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setParticleOrientationMode, const char*,
                  "(particleOrientationMode) - ALIGNED, FIXED or RANDOM; other names give FIXED.",
                  object->setOrientationMode(k2dParticleEmitter::orientationFromName(value)))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getParticleOrientation, const char*, "() - The particle orientation mode.",
                  k2dParticleEmitter::orientationName(object->getOrientationMode()))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getParticleOrientationMode, const char*, "() - The particle orientation mode.",
                  k2dParticleEmitter::orientationName(object->getOrientationMode()))

K2D_SCRIPT_SETTER(k2dParticleEmitter, setAlignAngleOffset, F32,
                  "(alignAngleOffset) - Degrees taken from the emission angle of aligned particles.",
                  object->setAlignAngleOffset(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getAlignAngleOffset, F32, "() - The align angle offset.",
                  object->getAlignAngleOffset())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setAlignKeepAligned, bool,
                  "(keepAligned) - Whether aligned particles keep facing their motion.",
                  object->setKeepAligned(value))

K2D_SCRIPT_METHOD(k2dParticleEmitter, getAlignKeepAligned, F32, 2, 2,
                  "() - Whether aligned particles keep facing their motion, as the number 1 or 0.")
{
   return object->getKeepAligned() ? 1.0f : 0.0f;
}

// The angle setters from here store degrees as given, without wrapping or limits, so 400 stays
// 400. The emitter type crosses as a name, with LINEY kept as 2. getParticleCount counts live
// particles, not pool records: with 3 alive it gives 3, though the pool holds at least 16.
K2D_SCRIPT_SETTER(k2dParticleEmitter, setRandomAngleOffset, F32,
                  "(randomAngle) - The middle of the random particle angles, in degrees.",
                  object->setRandomAngleOffset(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getRandomAngleOffset, F32, "() - The random angle offset.",
                  object->getRandomAngleOffset())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setRandomArc, F32,
                  "(randomArc) - The spread of the random particle angles, in degrees.",
                  object->setRandomArc(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getRandomArc, F32, "() - The random arc.", object->getRandomArc())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setFixedAngleOffset, F32, "(angle) - The angle of fixed particles, in degrees.",
                  object->setFixedAngleOffset(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getFixedAngleOffset, F32, "() - The fixed angle offset.",
                  object->getFixedAngleOffset())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setEmitterType, const char*,
                  "(emitterType) - Where particles appear on the effect: POINT, LINEX, LINEY or AREA; other "
                  "names give POINT.",
                  object->setEmitterType(k2dParticleEmitter::emitterTypeFromName(value)))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getEmitterType, const char*, "() - The emitter type.",
                  k2dParticleEmitter::emitterTypeName(object->getEmitterType()))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getParticleCount, S32, "() - The particles alive now.",
                  S32(object->getLiveCount()))

K2D_SCRIPT_METHOD(k2dParticleEmitter, setImageMap, bool, 3, 4,
                  "(imageMapName, [frame = 0]) - Draws the particles with a frame of the image map.")
{
   // Leaving the frame out selects frame 0. The cast turns -1 into 4294967295, which the emitter
   // refuses as beyond the map's frame count, so a negative frame ends in false.
   return object->setImageMap(args.text(0), U32(args.getInt(1, 0)));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getImageMapNameFrame, const char*, 2, 2,
                  "() - The image map and frame.\n@return \"imageMap frame\", or empty while an animation is used.")
{
   // The emitter keeps its image map name and frame when an animation starts, so without this test
   // a script would read a map that is not in use.
   if (object->getUsingAnimation())
      return "";
   const char* name = object->getImageMapName();
   // The 16 extra bytes cover a space, up to 11 characters of a signed 32-bit number and the
   // terminator, 13 in all. A name of 9 characters reserves 25 bytes.
   const U32 size = U32(stringLength(name)) + 16;
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%s %d", name, S32(object->getFrame()));
   return text;
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setAnimationName, bool, 3, 3,
                  "(animationName) - Draws the particles with the animation.")
{
   // Live particles survive a switch to an animation, while a successful setImageMap drops them.
   return object->setAnimationName(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getAnimationName, const char*, 2, 2,
                  "() - The animation drawn, or empty while an image map is used.")
{
   // The animation name outlives a later setImageMap, so the flag decides here too.
   return object->getUsingAnimation() ? static_cast<const char*>(object->getAnimationName()) : "";
}

// There is no setter for this flag: a successful setImageMap clears it and a successful
// setAnimationName sets it.
K2D_SCRIPT_GETTER(k2dParticleEmitter, getUsingAnimation, bool, "() - Whether an animation is drawn.",
                  object->getUsingAnimation())

K2D_SCRIPT_METHOD(k2dParticleEmitter, setPivotPoint, void, 3, 4,
                  "(\"x y\") or (x, y) - The particle's position within its quad: 0 0 the first corner, 0.5 0.5 "
                  "the centre.")
{
   Point2F pivot;
   // The point may come as one text or as two arguments, hence the counts 3 and 4. If it cannot be
   // read, the old pivot stays, and with it the quad corners derived from it.
   if (readOnlyPointOf(args, "k2dParticleEmitter", "setPivotPoint", pivot))
      object->setPivotPoint(pivot);
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getPivotPoint, const char*, 2, 2, "() - The pivot point.\n@return \"x y\".")
{
   // Enough for the longest output: a 32-bit float printed with %f takes up to 47 characters
   // (sign, 39 digits, point, 6 decimals), so two of them, a space and the terminator make 96.
   char* text = Con::reserveResultText(96);
   formatString(text, 96, "%f %f", object->getPivotPoint().x, object->getPivotPoint().y);
   return text;
}

// Among the flags from here to getFirstInFrontOrder, two setters touch live particles.
// setSingleParticle drops them on each call, even when the value is unchanged;
// setAttachPositionToEmitter ignores an unchanged value and otherwise shifts their positions by
// the effect's position.
K2D_SCRIPT_SETTER(k2dParticleEmitter, setUseEffectEmission, bool,
                  "(useEffectEmission) - Whether the effect's emission graphs replace the emitter's own.",
                  object->setUseEffectEmission(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getUseEffectEmission, bool, "() - Whether the effect's emission graphs are used.",
                  object->getUseEffectEmission())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setLinkEmissionRotation, bool,
                  "(linkEmissionRotation) - Whether the effect's rotation turns the emission angle.",
                  object->setLinkEmissionRotation(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getLinkEmissionRotation, bool,
                  "() - Whether the effect's rotation turns the emission angle.",
                  object->getLinkEmissionRotation())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setIntenseParticles, bool,
                  "(intenseParticles) - Whether the particles are drawn additively.",
                  object->setIntenseParticles(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getIntenseParticles, bool, "() - Whether the particles are drawn additively.",
                  object->getIntenseParticles())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setSingleParticle, bool,
                  "(singleParticle) - Whether the emitter keeps exactly one particle; switching drops the "
                  "particles.",
                  object->setSingleParticle(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getSingleParticle, bool, "() - Whether the emitter keeps exactly one particle.",
                  object->getSingleParticle())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setAttachPositionToEmitter, bool,
                  "(attach) - Whether the particles move with the effect.",
                  object->setAttachPositionToEmitter(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getAttachPositionToEmitter, bool,
                  "() - Whether the particles move with the effect.",
                  object->getAttachPositionToEmitter())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setAttachRotationToEmitter, bool,
                  "(attach) - Whether the particles turn with the effect.",
                  object->setAttachRotationToEmitter(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getAttachRotationToEmitter, bool,
                  "() - Whether the particles turn with the effect.",
                  object->getAttachRotationToEmitter())

K2D_SCRIPT_SETTER(k2dParticleEmitter, setFirstInFrontOrder, bool,
                  "(firstInFront) - Whether the oldest particle is drawn on top.",
                  object->setFirstInFrontOrder(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getFirstInFrontOrder, bool, "() - Whether the oldest particle is drawn on top.",
                  object->getFirstInFrontOrder())

K2D_SCRIPT_METHOD(k2dParticleEmitter, loadEmitter, bool, 3, 3,
                  "(emitterFile) - Replaces the emitter's graphs, settings and particles with those of the file.")
{
   return object->loadEmitter(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, saveEmitter, bool, 3, 3,
                  "(emitterFile) - Stops the emitter's effect and writes the emitter to the file.")
{
   return object->saveEmitter(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setBlending, void, 3, 5,
                  "(blendStatus, [srcBlendFactor = SRC_ALPHA], [dstBlendFactor = ONE_MINUS_SRC_ALPHA]) - "
                  "Blending of the particles, with the factors by name.")
{
   // A missing argument becomes the default name and goes through the same lookup as a given one.
   // A negative result marks a name the lookup does not know.
   S32 srcFactor = k2dSrcBlendFactorFromName(args.text(1, "SRC_ALPHA"));
   if (srcFactor < 0)
   {
      Con::printWarning("k2dParticleEmitter::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!",
                        args.text(1));
      // An unknown name does not end the call: only the bad factor is replaced, and the other
      // factor and the status are still applied.
      srcFactor = k2dSrcBlendFactorFromName("SRC_ALPHA");
   }
   S32 dstFactor = k2dDstBlendFactorFromName(args.text(2, "ONE_MINUS_SRC_ALPHA"));
   if (dstFactor < 0)
   {
      Con::printWarning(
         "k2dParticleEmitter::setBlending() - Invalid dstBlendFactor '%s', defaulting to ONE_MINUS_SRC_ALPHA!",
         args.text(2));
      dstFactor = k2dDstBlendFactorFromName("ONE_MINUS_SRC_ALPHA");
   }
   // A call that gives only the status also resets both factors to their defaults. The factors are
   // stored even when blending is being turned off.
   object->setBlending(args.getBool(0), srcFactor, dstFactor);
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getBlending, const char*, 2, 2,
                  "() - The blending.\n@return \"status srcBlendFactor dstBlendFactor\".")
{
   // The factors are stored as GL numbers and turned back into names here. For the defaults the
   // text is 1 SRC_ALPHA ONE_MINUS_SRC_ALPHA, 31 characters and a terminator.
   char* text = Con::reserveResultText(96);
   formatString(text, 96, "%d %s %s", object->getBlendingEnabled() ? 1 : 0,
                k2dSrcBlendFactorToName(object->getSrcBlendFactor()),
                k2dDstBlendFactorToName(object->getDstBlendFactor()));
   return text;
}

// Setter and getter use the same flag of the emitter, although the getter's name speaks of the
// effect. Attaching to an effect leaves this flag alone while resetting most other settings, and
// copyStateTo carries it over.
K2D_SCRIPT_SETTER(k2dParticleEmitter, setEmitterCollisionStatus, bool,
                  "(status) - Whether the emitter's particles collide when the effect lets particles collide.",
                  object->setCollisionStatus(value))

K2D_SCRIPT_GETTER(k2dParticleEmitter, getEffectCollisionStatus, bool,
                  "() - Whether the emitter's particles collide (the emitter's own status).",
                  object->getCollisionStatus())
