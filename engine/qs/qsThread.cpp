// A thread's own steps: taking a sequence, advancing its position with
// wrapping or clamping, selecting keyframes and firing triggers.
#include "qs/qsThread.h"

#include "qs/qsShapeInstance.h"

#include <cmath>

namespace QSThreadSteps
{
// A cyclic sequence has n intervals, the last leading back to key 0; others have n - 1. With 4
// keys, a cyclic position of 0.9 gives 3.6: keys 3 and 0, blended by 0.6. A non-cyclic 0.5 gives
// 1.5: keys 1 and 2, blended by 0.5.
Keyframes selectKeyframes(F32 position, S32 n, bool cyclic)
{
   Keyframes keys{0, 0, 0};
   if (n <= 0)
      return keys;
   if (cyclic)
   {
      const F32 p = position * F32(n);
      keys.first = S32(p);
      keys.position = p - F32(keys.first);
      // A position of 1, or rounding just below it, can land on n itself.
      if (keys.first >= n)
         keys.first = n - 1;
      keys.second = keys.first + 1 == n ? 0 : keys.first + 1;
   }
   else if (position == 1.0f)
   {
      keys.first = keys.second = n - 1;
   }
   else
   {
      const F32 p = position * F32(n - 1);
      keys.first = S32(p);
      keys.position = p - F32(keys.first);
      if (keys.first > n - 1)
         keys.first = n - 1;
      keys.second = keys.first + 1 > n - 1 ? n - 1 : keys.first + 1;
   }
   if (keys.first < 0)
      keys.first = 0;
   return keys;
}

F32 clampPosition(F32 position, bool cyclic)
{
   // Written as a negated test so that NaN also becomes 0.
   if (!(position > 0))
      return 0;
   // In a cycle, 1 is the same place as 0, so the top stays just short of it.
   const F32 top = cyclic ? 0.9999f : 1.0f;
   return position > top ? top : position;
}

F32 wrapCyclic(F32 position, S32* loopCount)
{
   // Truncation rounds toward zero, so negative positions need one loop more: 2.25 gives 0.25 with
   // loop 2, and -0.25 gives 0.75 with loop -1.
   F32 whole = std::trunc(position);
   if (position < 0)
      whole -= 1;
   position -= whole;
   if (position < 0)
      position += 1;
   if (position >= 1)
      position -= 1;
   // Catches NaN, which an infinite position also turns into after the subtraction.
   if (!(position >= 0 && position < 1))
      position = 0;
   *loopCount = whole >= 2147483647.0f ? 2147483647 : whole <= -2147483648.0f ? S32(-2147483647 - 1) : S32(whole);
   return position;
}

Quat4F interpolate(const Quat4F& a, const Quat4F& b, F32 t)
{
   Quat4F from = a;
   // A quaternion and its negation are the same rotation; flipping one when the dot product is
   // negative blends along the shorter way.
   if (from.x * b.x + from.y * b.y + from.z * b.z + from.w * b.w < 0)
      from = Quat4F(-from.x, -from.y, -from.z, -from.w);
   Quat4F q(from.x + (b.x - from.x) * t, from.y + (b.y - from.y) * t, from.z + (b.z - from.z) * t,
            from.w + (b.w - from.w) * t);
   const F32 l = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
   // Two quadratics approximate 1 / sqrt(l), so the result is only nearly of unit length. At l = 1
   // the factor is about 1.00004, at l = 0.5 about 1.391 against an exact 1.414.
   const F32 factor =
      l < 0.857f ? l * (l * 0.699368f - 1.819985f) + 2.126369f : l * (l * 0.454012f - 1.403517f) + 1.949542f;
   return Quat4F(q.x * factor, q.y * factor, q.z * factor, q.w * factor);
}
} // namespace QSThreadSteps

// The owner is kept as a plain pointer and used without a test, so it must outlive the thread.
QSThread::QSThread(QSShapeInstance* owner) : mOwner(owner)
{
}

const QSShape::Sequence* QSThread::sequenceAt(S32 sequenceIndex) const
{
   // Only the low 24 bits select the sequence; higher bits are ignored.
   const S32 index = sequenceIndex & 0xFFFFFF;
   const QSShape* shape = mOwner->getShape();
   if (!shape || U32(index) >= shape->mSequences.count())
      return nullptr;
   return &shape->mSequences[U32(index)];
}

S32 QSThread::getSequenceIndex() const
{
   return mSequence ? S32(mSequence - mOwner->getShape()->mSequences.address()) : -1;
}

// The sequence must not be null. Clearing the path drops the stretch covered in the old sequence.
// Transition state is left alone: setSequence clears it first, while transitionToSequence fills it
// in first.
void QSThread::takeSequence(const QSShape::Sequence* sequence, F32 position)
{
   mSequence = sequence;
   mPriority = sequence->priority;
   mMakePath = (sequence->flags & QSShape::Sequence::MakePath) != 0;
   mPosition = QSThreadSteps::clampPosition(position, (sequence->flags & QSShape::Sequence::Cyclic) != 0);
   mPath = Path();
   selectKeyframes(mPosition);
}

bool QSThread::setSequence(S32 sequenceIndex, F32 position)
{
   const QSShape::Sequence* sequence = sequenceAt(sequenceIndex);
   if (!sequence)
      return false;
   mOwner->clearTransition(this);
   takeSequence(sequence, position);
   return true;
}

bool QSThread::transitionToSequence(S32 sequenceIndex, F32 position, F32 duration, bool continuePlaying)
{
   const QSShape::Sequence* sequence = sequenceAt(sequenceIndex);
   if (!sequence)
      return false;
   Transition& t = mTransition;
   if (t.inTransition)
   {
      // When one transition interrupts another, nodes moved by any of the sequences so far still
      // have to be blended, so the sets are joined instead of replaced.
      t.oldRotationNodes.unite(mSequence->rotationMatters);
      t.oldTranslationNodes.unite(mSequence->translationMatters);
      t.oldScaleNodes.unite(mSequence->scaleMatters);
   }
   else
   {
      t.oldRotationNodes = mSequence->rotationMatters;
      t.oldTranslationNodes = mSequence->translationMatters;
      t.oldScaleNodes = mSequence->scaleMatters;
   }
   // The old position and sequence must be saved before takeSequence overwrites them.
   t.oldPosition = mPosition;
   t.oldSequence = getSequenceIndex();
   t.duration = duration;
   t.position = 0;
   // Makes progress run toward 1 even when the thread plays backwards. Reversing the time scale
   // later drives it below 0 instead.
   t.direction = mTimeScale > 0 ? 1.0f : -1.0f;
   t.targetScale = continuePlaying ? 1.0f : 0.0f;
   t.inTransition = true;
   takeSequence(sequence, position);
   return true;
}

F32 QSThread::getDuration() const
{
   // While a transition runs, advanceTime therefore yields a fraction of the transition, not of
   // the sequence.
   if (mTransition.inTransition)
      return mTransition.duration;
   return mSequence ? mSequence->duration : 0.0f;
}

void QSThread::advanceTime(F32 seconds)
{
   // A transition without a duration has nothing to fade: it ends at once.
   if (mTransition.inTransition && !(mTransition.duration > 0))
      mOwner->clearTransition(this);
   advancePos(mTimeScale * seconds / getDuration());
}

void QSThread::advancePos(F32 delta)
{
   // A duration of 0 makes advanceTime divide by zero; the infinite or NaN result is dropped here.
   if (!std::isfinite(delta) || !mSequence)
      return;
   if (std::fabs(delta) > 0.00001f)
      mOwner->setDirty(mSequence->dirtyFlags | (mTransition.inTransition ? U32(QSShape::Sequence::TransformDirty) : 0u));

   if (mTransition.inTransition)
   {
      mTransition.position += delta * mTransition.direction;
      // Reaching 1 leaves the new sequence in place; falling below 0 returns to the old one at its
      // saved position.
      if (mTransition.position < 0 || mTransition.position >= 1)
      {
         const bool backwards = mTransition.position < 0;
         mOwner->clearTransition(this);
         if (backwards)
            mOwner->setSequence(this, mTransition.oldSequence, mTransition.oldPosition);
      }
      // Turns a fraction of the transition into one of the sequence. A 0.1 s step in a 0.5 s
      // transition is 0.2, which becomes 0.2 * 0.5 / 2 = 0.05 of a 2 s sequence. A targetScale of
      // 0 holds the new sequence still.
      delta *= mTransition.targetScale * mTransition.duration / mSequence->duration;
      if (!std::isfinite(delta))
         delta = 0;
   }

   const bool cyclic = (mSequence->flags & QSShape::Sequence::Cyclic) != 0;
   if (mMakePath)
   {
      mPath.start = mPosition;
      mPosition += delta;
      if (cyclic)
         mPosition = QSThreadSteps::wrapCyclic(mPosition, &mPath.loop);
      else
      {
         mPosition = QSThreadSteps::clampPosition(mPosition, false);
         mPath.loop = 0;
      }
      mPath.end = mPosition;
      animateTriggers();
   }
   else
   {
      mPosition += delta;
      if (cyclic)
      {
         S32 loops;
         mPosition = QSThreadSteps::wrapCyclic(mPosition, &loops);
      }
      else
         mPosition = QSThreadSteps::clampPosition(mPosition, false);
   }
   selectKeyframes(mPosition);
}

void QSThread::selectKeyframes(F32 position)
{
   const QSThreadSteps::Keyframes keys = QSThreadSteps::selectKeyframes(
      position, mSequence->numKeyframes, (mSequence->flags & QSShape::Sequence::Cyclic) != 0);
   mKeyNum1 = keys.first;
   mKeyNum2 = keys.second;
   mKeyPos = keys.position;
}

// Splits the path at the wrap so that each piece runs one way. From 0.8 to 0.2 with loop 1, it
// covers 0.8 to 1 and then 0 to 0.2. After several loops it covers just one full cycle ending at
// the end position, since repeating it would set the same bits again.
void QSThread::animateTriggers()
{
   if (!mSequence->numTriggers)
      return;
   const F32 start = mPath.start;
   const F32 end = mPath.end;
   const S32 loop = mPath.loop;
   if (loop == -1)
   {
      activateTriggers(start, 0);
      activateTriggers(1, end);
   }
   else if (loop == 0)
      activateTriggers(start, end);
   else if (loop == 1)
   {
      activateTriggers(start, 1);
      activateTriggers(0, end);
   }
   else if (loop > 1)
   {
      activateTriggers(end, 1);
      activateTriggers(0, end);
   }
   else
   {
      activateTriggers(end, 0);
      activateTriggers(1, end);
   }
}

void QSThread::activateTriggers(F32 a, F32 b)
{
   const QSShape* shape = mOwner->getShape();
   const S32 first = mSequence->firstTrigger;
   const S32 count = mSequence->numTriggers;
   const QSShape::Trigger* triggers = shape->mTriggers.address() + first;
   S32 indexA = count;
   S32 indexB = count;
   F32 previous = -1;
   for (S32 i = 0; i < count; ++i)
   {
      const F32 at = triggers[i].pos;
      if (previous < a && a <= at)
         indexA = i;
      if (previous < b && b <= at)
         indexB = i;
      previous = at;
   }
   if (indexA <= indexB)
   {
      for (S32 i = indexA; i < indexB; ++i)
      {
         const U32 state = triggers[i].state;
         mOwner->setTriggerStateBit(state & QSShape::Trigger::StateMask, (state & QSShape::Trigger::StateOn) != 0);
      }
   }
   else
   {
      // Going backwards, triggers fire in reverse order, so the bit set last belongs to the
      // earliest one passed.
      for (S32 i = indexA - 1; i >= indexB; --i)
      {
         const U32 state = triggers[i].state;
         bool on = (state & QSShape::Trigger::StateOn) != 0;
         if (state & QSShape::Trigger::InvertOnReverse)
            on = !on;
         mOwner->setTriggerStateBit(state & QSShape::Trigger::StateMask, on);
      }
   }
}
