// QSThread: one sequence of a shape played on one shape instance: its
// position along the sequence, the two keyframes around it, the triggers it
// crosses, and the transition that fades it in from its previous sequence.
#pragma once

#include "platform/types.h"
#include "qs/qsIntegerSet.h"
#include "qs/qsShape.h"

class QSShapeInstance;

class QSThread
{
public:
   explicit QSThread(QSShapeInstance* owner);

   // A sequence index outside the shape (after masking with 0xFFFFFF)
   // changes nothing and answers false. Positions are kept inside 0..1
   // (0..0.9999 for a cyclic sequence).
   bool setSequence(S32 sequenceIndex, F32 position);
   bool transitionToSequence(S32 sequenceIndex, F32 position, F32 duration, bool continuePlaying);

   void advanceTime(F32 seconds);
   // A delta that is not finite leaves the thread as it was.
   void advancePos(F32 delta);
   F32 getDuration() const;
   void setTimeScale(F32 scale) { mTimeScale = scale; }
   F32 getTimeScale() const { return mTimeScale; }
   F32 getPos() const { return mPosition; }
   S32 getSequenceIndex() const;
   const QSShape::Sequence* getSequence() const { return mSequence; }
   bool isInTransition() const { return mTransition.inTransition; }

   void selectKeyframes(F32 position);
   void animateTriggers();
   void activateTriggers(F32 from, F32 to);

   S32 mPriority = 0;
   QSShapeInstance* mOwner;
   const QSShape::Sequence* mSequence = nullptr;
   F32 mPosition = 0;
   F32 mTimeScale = 1;
   S32 mKeyNum1 = 0;
   S32 mKeyNum2 = 0;
   F32 mKeyPos = 0;
   bool mBlendDisabled = false;

   struct Transition
   {
      bool inTransition = false;
      F32 duration = 0;
      F32 position = 0;
      F32 direction = 1;
      F32 targetScale = 1;
      QSIntegerSet oldRotationNodes;
      QSIntegerSet oldTranslationNodes;
      QSIntegerSet oldScaleNodes;
      S32 oldSequence = 0;
      F32 oldPosition = 0;
   } mTransition;

   struct Path
   {
      F32 start = 0;
      F32 end = 0;
      S32 loop = 0;
   } mPath;
   bool mMakePath = false;

private:
   // The sequence taken, its position clamped and its keyframes selected.
   void takeSequence(const QSShape::Sequence* sequence, F32 position);
   const QSShape::Sequence* sequenceAt(S32 sequenceIndex) const;
};

// The pure steps of a thread, shared with the tests and benchmarks.
namespace QSThreadSteps
{
struct Keyframes
{
   S32 first;
   S32 second;
   F32 position;
};
Keyframes selectKeyframes(F32 position, S32 keyframeCount, bool cyclic);
// Positions a thread keeps: 0..1, or 0..0.9999 when cyclic; not-a-number is 0.
F32 clampPosition(F32 position, bool cyclic);
// The cyclic wrap of a path-keeping thread: the new position in 0..1 and the
// whole turns taken (saturated to the S32 range).
F32 wrapCyclic(F32 position, S32* loopCount);
// The quaternion blend from a to b with the fast renormalisation.
Quat4F interpolate(const Quat4F& a, const Quat4F& b, F32 t);
} // namespace QSThreadSteps
