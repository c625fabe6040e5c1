// The particle effect as a container: its graphs and their bounds, its
// fields, the emitter list it owns and watches, the life mode and copying.
#include "K2D/particles/k2dParticleEffect.h"

#include "K2D/particles/k2dParticleEmitter.h"
#include "K2D/physics/k2dEnumNames.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

DEFINE_SCRIPT_CLASS(k2dParticleEffect);

namespace
{
const EnumNameTable::Entry lifeModeEntries[] = {
   {k2dParticleEffect::LifeInfinite, "INFINITE"},
   {k2dParticleEffect::LifeCycle, "CYCLE"},
   {k2dParticleEffect::LifeKill, "KILL"},
   {k2dParticleEffect::LifeStop, "STOP"},
};
// The count is worked out from the array, so a new life mode needs only its entry there.
const EnumNameTable lifeModeTable = {S32(sizeof(lifeModeEntries) / sizeof(lifeModeEntries[0])), lifeModeEntries};

// The effect's graphs are read at its age in seconds.
constexpr F32 effectGraphTimeRange = 1000.0f;

// The cast is unchecked: it holds because the setters that use it are registered for this class's
// own fields.
k2dParticleEffect* effectOf(ConsoleObject* object)
{
   return static_cast<k2dParticleEffect*>(object);
}
} // namespace

// Gives each graph its name in the directory and its bounds. Setting bounds also resets the keys
// to the default, so the scale graphs start at a neutral 1. The order of the add calls matters:
// copyStateTo pairs the graphs of two effects by their place in the directory.
k2dParticleEffect::k2dParticleEffect() : mGraphs("k2dParticleEffect")
{
   mEffectFile = StringTable::intern("");

   struct ScaleGraph
   {
      const char* name;
      k2dGraphField_B* holder;
      F32 minValue;
   };
   const ScaleGraph scales[] = {
      {"particlelife_scale", &mParticleLifeScale, 0.0f}, {"quantity_scale", &mQuantityScale, 0.0f},
      {"sizex_scale", &mSizeXScale, 0.0f},               {"sizey_scale", &mSizeYScale, 0.0f},
      {"speed_scale", &mSpeedScale, 0.0f},               {"spin_scale", &mSpinScale, -100.0f},
      {"fixedforce_scale", &mFixedForceScale, -100.0f},  {"randommotion_scale", &mRandomMotionScale, 0.0f},
      {"visibility_scale", &mVisibilityScale, 0.0f},
   };
   for (const ScaleGraph& scale : scales)
   {
      // The directory gets a pointer to a graph that is a member of this effect, so it must not be
      // used after the effect is gone.
      mGraphs.add(scale.name, &scale.holder->graph);
      scale.holder->graph.setBounds(effectGraphTimeRange, scale.minValue, 100.0f, 1.0f);
   }
   mGraphs.add("emissionforce_base", &mEmissionForce.base);
   mGraphs.add("emissionforce_var", &mEmissionForce.variation);
   mGraphs.add("emissionangle_base", &mEmissionAngle.base);
   mGraphs.add("emissionangle_var", &mEmissionAngle.variation);
   mGraphs.add("emissionarc_base", &mEmissionArc.base);
   mGraphs.add("emissionarc_var", &mEmissionArc.variation);
   mEmissionForce.base.setBounds(effectGraphTimeRange, -1000.0f, 1000.0f, 5.0f);
   // A sample moves at most half the variation either way, so 2000 lets the force vary by up to
   // 1000 around its base; a base of 5 with a variation of 2 gives 4 to 6.
   mEmissionForce.variation.setBounds(effectGraphTimeRange, 0.0f, 2000.0f, 0.0f);
   mEmissionAngle.base.setBounds(effectGraphTimeRange, -3600.0f, 3600.0f, 0.0f);
   mEmissionAngle.variation.setBounds(effectGraphTimeRange, 0.0f, 720.0f, 0.0f);
   mEmissionArc.base.setBounds(effectGraphTimeRange, 0.0f, 360.0f, 360.0f);
   mEmissionArc.variation.setBounds(effectGraphTimeRange, 0.0f, 720.0f, 0.0f);

   stopImmediately(false);
   mGraphsInitialised = true;
   // Particles travel far outside the effect's own area.
   assignAlwaysInScope(true);
}

k2dParticleEffect::~k2dParticleEffect()
{
   // Nothing plays any more, so clearing raises no callback.
   mPlaying = false;
   clearEmitters();
}

void k2dParticleEffect::declareFields()
{
   using This = k2dParticleEffect;
   declareFileField();
   registerGuardedField(
      "useEffectCollisions", TypeBool, fieldOffset(&This::mUseEffectCollisions),
      +[](ConsoleObject* object, const char* data) -> bool {
         effectOf(object)->setUseEffectCollisions(parseBool(data));
         return false;
      },
      &valueUnchanged);
   registerGuardedFieldArray(
      "effectMode", TypeEnum, fieldOffset(&This::mLifeMode),
      +[](ConsoleObject* object, const char* data) -> bool {
         effectOf(object)->mLifeMode = lifeModeFromName(data);
         return false;
      },
      &valueUnchanged, 1, &lifeModeTable);
   registerGuardedField(
      "effectTime", TypeF32, fieldOffset(&This::mEffectTime),
      +[](ConsoleObject* object, const char* data) -> bool {
         const F32 time = parseFloat(data);
         // Written so that a NaN, which compares false, ends up as 0 just like a negative time.
         effectOf(object)->mEffectTime = time > 0.0f ? time : 0.0f;
         return false;
      },
      &valueUnchanged);
   Parent::declareFields();
}

S32 k2dParticleEffect::lifeModeFromName(const char* name)
{
   return k2dEnumValue(lifeModeTable, name, LifeInfinite);
}

const char* k2dParticleEffect::lifeModeName(S32 mode)
{
   return k2dEnumName(lifeModeTable, mode);
}

// Gives the entry's emitter while it still exists, otherwise null. The id alone is not enough, as
// it could by now name another object, so the address must match too. Go through this before using
// a stored pointer, unless the emitter is known to be alive.
k2dParticleEmitter* k2dParticleEffect::resolve(const EmitterEntry& entry)
{
   // Compared by address only: the entry's emitter may be gone.
   SimObject* object = Sim::findObjectById(entry.id);
   return object == static_cast<SimObject*>(entry.emitter) ? entry.emitter : nullptr;
}

// Compares addresses without touching the emitter, so it also works for one that is being deleted
// or already gone.
S32 k2dParticleEffect::indexOf(const SimObject* emitter) const
{
   for (U32 i = 0; i < mEmitters.count(); ++i)
      if (static_cast<const SimObject*>(mEmitters[i].emitter) == emitter)
         return S32(i);
   return -1;
}

void k2dParticleEffect::unlist(U32 index)
{
   // The deletion watch ends only for an emitter that still exists; the entry goes either way, and
   // later entries move down one index.
   if (k2dParticleEmitter* emitter = resolve(mEmitters[index]))
      unwatchDeletion(emitter);
   mEmitters.eraseAt(index);
}

void k2dParticleEffect::stopImmediately(bool kill)
{
   // An idle effect has nothing to stop and raises no callback, but a kill must still get through
   // to the deletion at the end.
   if (!mPlaying && !kill)
      return;
   for (const EmitterEntry& entry : mEmitters)
      if (k2dParticleEmitter* emitter = resolve(entry))
         emitter->dropAllParticles();
   mEffectAge = 0.0f;
   mWaitingForParticles = false;
   mKillWhenDone = false;
   // The play state is cleared before the script callback, so a script sees a stopped effect and a
   // stop without kill from inside the callback returns at once.
   mPlaying = false;
   setHaltWhenDeletePending(true);
   // The callback may delete the effect: it then stays in memory until the
   // scope ends, and its kill is dropped.
   DeferredDestructionScope scope;
   Con::callScriptMethod(this, 1, "onStopEffect");
   // Asked after the callback, which may already have deleted the effect.
   if (kill && isRegistered())
      safeDelete();
}

// With null a new emitter is made and registered; otherwise the given one is taken over, provided
// it is registered and has no parent effect. A playing effect is stopped first. Null comes back
// when nothing was added.
k2dParticleEmitter* k2dParticleEffect::addEmitter(k2dParticleEmitter* emitter)
{
   if (emitter && emitter->getParentEffect())
   {
      Con::printWarning("k2dParticleEffect::addEmitter() - Emitter (%d) already belongs to an effect!",
                        S32(emitter->getId()));
      return nullptr;
   }
   if (emitter && !emitter->isRegistered())
      return nullptr;
   stopImmediately(false);

   if (!emitter)
   {
      emitter = new k2dParticleEmitter;
      if (!emitter->addToSimulation())
      {
         delete emitter;
         return nullptr;
      }
   }
   // An emitter that was attached before, for example one taken out by removeEmitter, only gets
   // its new parent; the first-time setup and the naming are left out, so it keeps its name.
   if (emitter->hasBeenAttached())
      emitter->setParentEffect(this);
   else
   {
      emitter->attachToEffect(this);
      if (!emitter->getEmitterName()[0])
      {
         char name[32];
         // The longest name is 8 letters and signs plus 10 digits and the end mark, 19 bytes. The
         // number advances only when a name is needed.
         formatString(name, sizeof(name), "Emitter_%u", mNextEmitterNumber++);
         emitter->setEmitterName(name);
      }
   }
   // The id is stored with the pointer so that resolve can tell later whether the emitter still
   // exists.
   mEmitters.pushBack(EmitterEntry{emitter->getId(), emitter});
   watchDeletion(emitter);
   return emitter;
}

bool k2dParticleEffect::removeEmitter(SimId id, bool deleteEmitter)
{
   S32 index = -1;
   for (U32 i = 0; i < mEmitters.count() && index < 0; ++i)
      if (mEmitters[i].id == id)
         index = S32(i);
   if (index < 0)
   {
      Con::printWarning("k2dParticleEffect::removeEmitter() - Invalid Emitter Id! (%d)", S32(id));
      return false;
   }
   k2dParticleEmitter* emitter = mEmitters[U32(index)].emitter;
   stopImmediately(false);
   // The stop's callback may have changed the list.
   index = indexOf(emitter);
   // The callback has already taken the emitter out, so the goal is met; its pointer may be dead
   // and must not be used.
   if (index < 0)
      return true;
   unlist(U32(index));
   if (deleteEmitter)
      emitter->deleteSelf();
   else
      emitter->setParentEffect(nullptr);
   return true;
}

void k2dParticleEffect::clearEmitters()
{
   stopImmediately(false);
   Vector<EmitterEntry> listed;
   for (const EmitterEntry& entry : mEmitters)
      if (k2dParticleEmitter* emitter = resolve(entry))
      {
         unwatchDeletion(emitter);
         listed.pushBack(entry);
      }
   // The list is emptied before the first deletion, and the watches are off, so the deletions
   // cannot change a list that is being walked.
   mEmitters.clear();
   // An emitter's removal may run scripts, which may delete another listed
   // emitter: each is looked up again before it goes.
   for (const EmitterEntry& entry : listed)
      if (k2dParticleEmitter* emitter = resolve(entry))
         emitter->deleteSelf();
}

SimId k2dParticleEffect::getEmitterId(S32 index) const
{
   if (index < 0 || U32(index) >= mEmitters.count())
   {
      Con::printWarning("k2dParticleEffect::getEmitterId() - Invalid Emitter Index (%d)", index);
      return 0;
   }
   return mEmitters[U32(index)].id;
}

// The result is the emitter's id, not its place in the list. Case is ignored, and of several
// emitters with one name the first in the list wins.
S32 k2dParticleEffect::findEmitterObject(const char* name) const
{
   for (const EmitterEntry& entry : mEmitters)
      if (k2dParticleEmitter* emitter = resolve(entry))
         if (compareStringNoCase(emitter->getEmitterName(), name) == 0)
            return S32(entry.id);
   return -1;
}

bool k2dParticleEffect::moveEmitter(S32 from, S32 to)
{
   const S32 count = S32(mEmitters.count());
   if (from < 0 || from >= count)
   {
      Con::printWarning("k2dParticleEffect::moveEmitter() - Invalid From-Emitter-Index (%d)", from);
      return false;
   }
   if (to < 0 || to >= count)
   {
      Con::printWarning("k2dParticleEffect::moveEmitter() - Invalid To-Emitter-Index (%d)", to);
      return false;
   }
   const EmitterEntry entry = mEmitters[U32(from)];
   mEmitters.eraseAt(U32(from));
   // The target index is the final place, counted after the removal: moving 0 to 2 in A B C D
   // first leaves B C D and then gives B C A D. The last index puts the entry at the end.
   mEmitters.insertAt(U32(to), entry);
   return true;
}

void k2dParticleEffect::setEffectLifeMode(S32 mode, F32 time)
{
   mLifeMode = mode;
   // An infinite effect has no time limit, so a time passed with that mode is dropped.
   mEffectTime = mode == LifeInfinite ? 0.0f : time;
}

void k2dParticleEffect::onWatchedDeleted(SimObject* object)
{
   Parent::onWatchedDeleted(object);
   // An emitter may be deleted from outside the effect; its entry is found by address and erased,
   // so the list does not keep a dead pointer.
   const S32 index = indexOf(object);
   if (index >= 0)
      mEmitters.eraseAt(U32(index));
}

void k2dParticleEffect::copyStateTo(SimObject* other)
{
   // The cast comes first, while the other object surely exists. The parent's copying may delete
   // it, which the pointer held in alive shows afterwards.
   auto* target = dynamic_cast<k2dParticleEffect*>(other);
   DeferredDestructionScope scope;
   SafeObjectPtr alive(other);
   Parent::copyStateTo(other);
   if (!target || target == this || !alive)
      return;
   target->mUseEffectCollisions = mUseEffectCollisions;
   target->mLifeMode = mLifeMode;
   target->mEffectTime = mEffectTime;

   // Works on a copy of the list, because adding and copying emitters can run scripts that change
   // the original. The new emitters go after those the target already has.
   const Vector<EmitterEntry> listed = mEmitters;
   for (const EmitterEntry& entry : listed)
   {
      k2dParticleEmitter* source = resolve(entry);
      k2dParticleEmitter* copy = source ? target->addEmitter(nullptr) : nullptr;
      if (copy)
         source->copyStateTo(copy);
   }

   const Vector<k2dGraphDirectory::Entry>& from = mGraphs.entries();
   const Vector<k2dGraphDirectory::Entry>& to = target->mGraphs.entries();
   // Graphs are paired by position, which fits because both effects add theirs in the
   // constructor's order. Keys the target has at other times stay.
   for (U32 i = 0; i < from.count() && i < to.count(); ++i)
      from[i].graph->copyTo(*to[i].graph);
   // Comes last, so the target starts with its emitters and graphs in place, and only if it is in
   // a scene.
   if (mPlaying && target->getSceneGraph())
      target->playEffect(true);
}
