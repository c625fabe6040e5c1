// The script methods of particle emitters: their settings, blending by factor
// names and the graph methods.
#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dSceneObjectArguments.h"
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/particles/k2dGraphMethods.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "console/console.h"
#include "platform/platformString.h"

K2D_GRAPH_SCRIPT_METHODS(k2dParticleEmitter, "setDataKeyValue")

K2D_SCRIPT_METHOD(k2dParticleEmitter, getParentEffect, S32, 2, 2,
                  "() - The effect the emitter belongs to.\n@return Its id, or 0 when none.")
{
   k2dParticleEffect* effect = object->getParentEffect();
   return effect ? S32(effect->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setVisible, void, 3, 3,
                  "(status) - Shows or hides the emitter; hiding drops its particles.")
{
   object->setVisible(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getVisible, bool, 2, 2, "() - Whether the emitter is shown.")
{
   return object->getVisible();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setEmitterName, void, 3, 3, "(emitterName) - Names the emitter in its effect.")
{
   object->setEmitterName(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getEmitterName, const char*, 2, 2, "() - The emitter's name in its effect.")
{
   return object->getEmitterName();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setFixedAspect, void, 3, 3,
                  "(fixedAspect) - Whether the particles' height follows their width.")
{
   object->setFixedAspect(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getFixedAspect, bool, 2, 2,
                  "() - Whether the particles' height follows their width.")
{
   return object->getFixedAspect();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setFixedForceAngle, void, 3, 3,
                  "(fixedForceAngle) - The direction of the fixed force in degrees: 0 up, 90 right.")
{
   object->setFixedForceAngle(args.getFloat(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getFixedForceAngle, F32, 2, 2, "() - The direction of the fixed force.")
{
   return object->getFixedForceAngle();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setParticleOrientationMode, void, 3, 3,
                  "(particleOrientationMode) - ALIGNED, FIXED or RANDOM; other names give FIXED.")
{
   object->setOrientationMode(k2dParticleEmitter::orientationFromName(args.text(0)));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getParticleOrientation, const char*, 2, 2,
                  "() - The particle orientation mode.")
{
   return k2dParticleEmitter::orientationName(object->getOrientationMode());
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getParticleOrientationMode, const char*, 2, 2,
                  "() - The particle orientation mode.")
{
   return k2dParticleEmitter::orientationName(object->getOrientationMode());
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setAlignAngleOffset, void, 3, 3,
                  "(alignAngleOffset) - Degrees taken from the emission angle of aligned particles.")
{
   object->setAlignAngleOffset(args.getFloat(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getAlignAngleOffset, F32, 2, 2, "() - The align angle offset.")
{
   return object->getAlignAngleOffset();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setAlignKeepAligned, void, 3, 3,
                  "(keepAligned) - Whether aligned particles keep facing their motion.")
{
   object->setKeepAligned(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getAlignKeepAligned, F32, 2, 2,
                  "() - Whether aligned particles keep facing their motion, as the number 1 or 0.")
{
   return object->getKeepAligned() ? 1.0f : 0.0f;
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setRandomAngleOffset, void, 3, 3,
                  "(randomAngle) - The middle of the random particle angles, in degrees.")
{
   object->setRandomAngleOffset(args.getFloat(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getRandomAngleOffset, F32, 2, 2, "() - The random angle offset.")
{
   return object->getRandomAngleOffset();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setRandomArc, void, 3, 3,
                  "(randomArc) - The spread of the random particle angles, in degrees.")
{
   object->setRandomArc(args.getFloat(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getRandomArc, F32, 2, 2, "() - The random arc.")
{
   return object->getRandomArc();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setFixedAngleOffset, void, 3, 3,
                  "(angle) - The angle of fixed particles, in degrees.")
{
   object->setFixedAngleOffset(args.getFloat(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getFixedAngleOffset, F32, 2, 2, "() - The fixed angle offset.")
{
   return object->getFixedAngleOffset();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setEmitterType, void, 3, 3,
                  "(emitterType) - Where particles appear on the effect: POINT, LINEX, LINEY or AREA; other "
                  "names give POINT.")
{
   object->setEmitterType(k2dParticleEmitter::emitterTypeFromName(args.text(0)));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getEmitterType, const char*, 2, 2, "() - The emitter type.")
{
   return k2dParticleEmitter::emitterTypeName(object->getEmitterType());
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setImageMap, bool, 3, 4,
                  "(imageMapName, [frame = 0]) - Draws the particles with a frame of the image map.")
{
   return object->setImageMap(args.text(0), U32(args.getInt(1, 0)));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getImageMapNameFrame, const char*, 2, 2,
                  "() - The image map and frame.\n@return \"imageMap frame\", or empty while an animation is used.")
{
   if (object->getUsingAnimation())
      return "";
   const char* name = object->getImageMapName();
   const U32 size = U32(stringLength(name)) + 16;
   char* text = Con::reserveResultText(size);
   formatString(text, size, "%s %d", name, S32(object->getFrame()));
   return text;
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setAnimationName, bool, 3, 3,
                  "(animationName) - Draws the particles with the animation.")
{
   return object->setAnimationName(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getAnimationName, const char*, 2, 2,
                  "() - The animation drawn, or empty while an image map is used.")
{
   return object->getUsingAnimation() ? static_cast<const char*>(object->getAnimationName()) : "";
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getUsingAnimation, bool, 2, 2, "() - Whether an animation is drawn.")
{
   return object->getUsingAnimation();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setPivotPoint, void, 3, 4,
                  "(\"x y\") or (x, y) - The particle's position within its quad: 0 0 the first corner, 0.5 0.5 "
                  "the centre.")
{
   Point2F pivot;
   if (readOnlyPointOf(args, "k2dParticleEmitter", "setPivotPoint", pivot))
      object->setPivotPoint(pivot);
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getPivotPoint, const char*, 2, 2, "() - The pivot point.\n@return \"x y\".")
{
   char* text = Con::reserveResultText(96);
   formatString(text, 96, "%f %f", object->getPivotPoint().x, object->getPivotPoint().y);
   return text;
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setUseEffectEmission, void, 3, 3,
                  "(useEffectEmission) - Whether the effect's emission graphs replace the emitter's own.")
{
   object->setUseEffectEmission(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getUseEffectEmission, bool, 2, 2,
                  "() - Whether the effect's emission graphs are used.")
{
   return object->getUseEffectEmission();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setLinkEmissionRotation, void, 3, 3,
                  "(linkEmissionRotation) - Whether the effect's rotation turns the emission angle.")
{
   object->setLinkEmissionRotation(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getLinkEmissionRotation, bool, 2, 2,
                  "() - Whether the effect's rotation turns the emission angle.")
{
   return object->getLinkEmissionRotation();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setIntenseParticles, void, 3, 3,
                  "(intenseParticles) - Whether the particles are drawn additively.")
{
   object->setIntenseParticles(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getIntenseParticles, bool, 2, 2,
                  "() - Whether the particles are drawn additively.")
{
   return object->getIntenseParticles();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setSingleParticle, void, 3, 3,
                  "(singleParticle) - Whether the emitter keeps exactly one particle; switching drops the "
                  "particles.")
{
   object->setSingleParticle(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getSingleParticle, bool, 2, 2,
                  "() - Whether the emitter keeps exactly one particle.")
{
   return object->getSingleParticle();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setAttachPositionToEmitter, void, 3, 3,
                  "(attach) - Whether the particles move with the effect.")
{
   object->setAttachPositionToEmitter(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getAttachPositionToEmitter, bool, 2, 2,
                  "() - Whether the particles move with the effect.")
{
   return object->getAttachPositionToEmitter();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setAttachRotationToEmitter, void, 3, 3,
                  "(attach) - Whether the particles turn with the effect.")
{
   object->setAttachRotationToEmitter(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getAttachRotationToEmitter, bool, 2, 2,
                  "() - Whether the particles turn with the effect.")
{
   return object->getAttachRotationToEmitter();
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setFirstInFrontOrder, void, 3, 3,
                  "(firstInFront) - Whether the oldest particle is drawn on top.")
{
   object->setFirstInFrontOrder(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getFirstInFrontOrder, bool, 2, 2,
                  "() - Whether the oldest particle is drawn on top.")
{
   return object->getFirstInFrontOrder();
}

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
   S32 srcFactor = k2dSrcBlendFactorFromName(args.text(1, "SRC_ALPHA"));
   if (srcFactor < 0)
   {
      Con::printWarning("k2dParticleEmitter::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!",
                        args.text(1));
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
   object->setBlending(args.getBool(0), srcFactor, dstFactor);
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getBlending, const char*, 2, 2,
                  "() - The blending.\n@return \"status srcBlendFactor dstBlendFactor\".")
{
   char* text = Con::reserveResultText(96);
   formatString(text, 96, "%d %s %s", object->getBlendingEnabled() ? 1 : 0,
                k2dSrcBlendFactorToName(object->getSrcBlendFactor()),
                k2dDstBlendFactorToName(object->getDstBlendFactor()));
   return text;
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, setEmitterCollisionStatus, void, 3, 3,
                  "(status) - Whether the emitter's particles collide when the effect lets particles collide.")
{
   object->setCollisionStatus(args.getBool(0));
}

K2D_SCRIPT_METHOD(k2dParticleEmitter, getEffectCollisionStatus, bool, 2, 2,
                  "() - Whether the emitter's particles collide (the emitter's own status).")
{
   return object->getCollisionStatus();
}
