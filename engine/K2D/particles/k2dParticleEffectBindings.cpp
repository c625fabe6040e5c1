// The script methods of particle effects: the emitter list, the life mode,
// the collision flag and the graph methods.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/particles/k2dGraphMethods.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "console/console.h"
#include "platform/platformString.h"

K2D_GRAPH_SCRIPT_METHODS(k2dParticleEffect, "setDataKey")

K2D_SCRIPT_METHOD(k2dParticleEffect, addEmitter, S32, 2, 3,
                  "([emitter]) - Adds the emitter, or a new one when none is named.\n"
                  "@return The emitter's id, or 0 when it was refused.")
{
   // A null argument asks addEmitter for a new emitter, and a refused one comes back as null,
   // which the script sees as 0.
   k2dParticleEmitter* emitter = object->addEmitter(args.findObject<k2dParticleEmitter>(0));
   return emitter ? S32(emitter->getId()) : 0;
}

K2D_SCRIPT_METHOD(k2dParticleEffect, removeEmitter, void, 3, 4,
                  "(emitterId, [deleteEmitter = true]) - Takes the emitter out of the effect, deleting it unless "
                  "told not to.")
{
   // The macro's argument counts include two leading words, so "3, 4" means one or two script
   // parameters and index 0 is the emitter id.
   object->removeEmitter(SimId(args.getInt(0)), args.getBool(1, true));
}

K2D_SCRIPT_METHOD(k2dParticleEffect, clearEmitters, void, 2, 2, "() - Deletes every emitter of the effect.")
{
   object->clearEmitters();
}

K2D_SCRIPT_GETTER(k2dParticleEffect, getEmitterCount, S32, "() - The number of emitters.", object->getEmitterCount())

K2D_SCRIPT_METHOD(k2dParticleEffect, findEmitterObject, S32, 3, 3,
                  "(emitterName) - The first emitter of that emitter name.\n@return Its id, or -1.")
{
   // A miss is -1 here, while getEmitterObject answers 0, so a script has to test the two results
   // differently.
   return object->findEmitterObject(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEffect, getEmitterObject, S32, 3, 3,
                  "(emitterIndex) - The emitter at that place of the list.\n@return Its id, or 0.")
{
   return S32(object->getEmitterId(args.getInt(0)));
}

K2D_SCRIPT_METHOD(k2dParticleEffect, loadEffect, bool, 3, 3,
                  "(effectFile) - Replaces the effect, its emitters and graphs with those of the file.")
{
   // The effect has to be in a scene already. A successful load also sets its lifetime to 0 and
   // records the path as its effect file.
   return object->loadEffect(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEffect, saveEffect, bool, 3, 3,
                  "(effectFile) - Stops the effect and writes it, its emitters and graphs to the file.")
{
   // The effect is stopped once the file is open and before anything is written, so a write that
   // then fails still leaves it stopped and without particles.
   return object->saveEffect(args.text(0));
}

K2D_SCRIPT_METHOD(k2dParticleEffect, moveEmitter, void, 4, 4,
                  "(fromEmitterIndex, toEmitterIndex) - Moves an emitter to another place of the list.")
{
   // The bool that moveEmitter returns is dropped, as this method is declared void.
   object->moveEmitter(args.getInt(0), args.getInt(1));
}

K2D_SCRIPT_GETTER(k2dParticleEffect, getIsEffectPlaying, bool, "() - Whether the effect is playing.",
                  object->getIsEffectPlaying())

K2D_SCRIPT_METHOD(k2dParticleEffect, setEffectLifeMode, void, 3, 4,
                  "(lifeMode, [time]) - What happens when the effect time has passed: INFINITE (nothing), "
                  "CYCLE (play again), KILL (stop and delete the effect) or STOP (stop); all but INFINITE "
                  "need the time.")
{
   // A name that is not known comes back as INFINITE, which needs no time and so passes both
   // checks below.
   const S32 mode = k2dParticleEffect::lifeModeFromName(args.text(0));
   if (mode != k2dParticleEffect::LifeInfinite && !args.has(1))
   {
      Con::printWarning("k2dParticleEffect::setEffectLifeMode() - Missing 'time' parameter for selected mode!");
      return;
   }
   const F32 time = args.getFloat(1);
   // STOP is let through with a time of 0: the age has reached it at the first tick, which ends
   // the emission. CYCLE with 0 would start again at every tick.
   if ((mode == k2dParticleEffect::LifeCycle || mode == k2dParticleEffect::LifeKill) && time <= 0.0f)
   {
      Con::printWarning("k2dParticleEffect::setEffectLifeMode() - 'time' parameter has to be greater than zero!");
      return;
   }
   object->setEffectLifeMode(mode, time);
}

K2D_SCRIPT_METHOD(k2dParticleEffect, getEffectLifeMode, const char*, 2, 2,
                  "() - The life mode and the effect time.\n@return \"mode time\".")
{
   char* text = Con::reserveResultText(64);
   // CYCLE with a time of 2.5 reads "CYCLE 2.500000". The largest F32 prints as 39 digits, a point
   // and six decimals, so 64 characters hold the mode name and the time.
   formatString(text, 64, "%s %f", k2dParticleEffect::lifeModeName(object->getEffectLifeMode()),
                object->getEffectTime());
   return text;
}

// When off, checkCollisionSend runs the emitters' own collisions and raises "onParticleCollision"
// on a hit.
K2D_SCRIPT_SETTER(k2dParticleEffect, setEffectCollisionStatus, bool,
                  "(status) - Whether the effect collides as one object (else its particles collide).",
                  object->setUseEffectCollisions(value))

K2D_SCRIPT_GETTER(k2dParticleEffect, getEffectCollisionStatus, bool, "() - Whether the effect collides as one object.",
                  object->getUseEffectCollisions())
