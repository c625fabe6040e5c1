// Animating a shape instance: threads sorted by blend flag and priority,
// node poses from the keys of the winning threads, transitions from a saved
// pose, blend threads on top, parent chains; object visibility, frames,
// material frames, decal frames and animated-material frames.
#include "qs/qsShapeInstance.h"

#include "qs/qsThread.h"

#include <algorithm>
#include <cmath>

namespace
{
// The pose being built, shared by every instance: one entry per node.
struct PoseScratch
{
   // Node-local values before blend threads and parents are applied. They hold the pose of the
   // node range animateNodes built last, so another instance's animation overwrites them.
   std::vector<Quat4F> rotations;
   std::vector<Point3F> translations;
   std::vector<F32> uniformScales;
   std::vector<Point3F> scaleFactors;
   std::vector<Quat4F> scaleRotations;
   // The thread that claimed each node's rotation, translation or scale; null means no non-blend
   // thread did and the default stands.
   std::vector<QSThread*> rotationThreads;
   std::vector<QSThread*> translationThreads;
   std::vector<QSThread*> scaleThreads;
   // One mark per object or decal of the sub-shape being walked. Each walk sizes and clears it
   // anew, so grow leaves it alone.
   std::vector<char> objectSet;

   void grow(size_t nodes)
   {
      // The node arrays are resized together, so the size of one speaks for them all. They never
      // shrink, and a smaller shape uses the front part.
      if (rotations.size() >= nodes)
         return;
      rotations.resize(nodes);
      translations.resize(nodes);
      uniformScales.resize(nodes);
      scaleFactors.resize(nodes);
      scaleRotations.resize(nodes);
      rotationThreads.resize(nodes);
      translationThreads.resize(nodes);
      scaleThreads.resize(nodes);
   }
} gPose;

using Dirty = QSShape::Sequence;

bool isBlend(const QSThread* thread)
{
   return (thread->mSequence->flags & QSShape::Sequence::Blend) != 0;
}

// The largest kind present wins: flags 0x3 give AlignedScale, and 0 means no scale. It takes shape
// flags and sequence flags alike, because both enums give the scale kinds the same bits.
U32 scaleKindOf(U32 flags)
{
   if (flags & QSShape::ArbitraryScale)
      return QSShape::ArbitraryScale;
   if (flags & QSShape::AlignedScale)
      return QSShape::AlignedScale;
   return flags & QSShape::UniformScale;
}

Point3F lerp(const Point3F& a, const Point3F& b, F32 t)
{
   return a + (b - a) * t;
}

// A scale key of the sequence's own kind, read as the kind asked for (the
// same or a larger one).
struct ScaleKey
{
   // The defaults are a scale of one, so a kind that leaves a field unread has no effect through
   // it.
   F32 uniform = 1;
   Point3F factor = Point3F(1, 1, 1);
   Quat4F rotation;
};

ScaleKey readScale(const QSShape& shape, U32 sequenceKind, S32 index1, S32 index2, F32 t)
{
   ScaleKey key;
   if (sequenceKind == QSShape::UniformScale)
   {
      const F32 a = shape.mNodeUniformScales[U32(index1)], b = shape.mNodeUniformScales[U32(index2)];
      key.uniform = a + (b - a) * t;
      // The factor is filled too, so that a uniform sequence still works in a shape whose own kind
      // is aligned or arbitrary, where postScale reads the factor and not the uniform value.
      key.factor = Point3F(key.uniform, key.uniform, key.uniform);
   }
   else if (sequenceKind == QSShape::AlignedScale)
      key.factor = lerp(shape.mNodeAlignedScales[U32(index1)], shape.mNodeAlignedScales[U32(index2)], t);
   else if (sequenceKind == QSShape::ArbitraryScale)
   {
      key.factor = lerp(shape.mNodeArbitraryScaleFactors[U32(index1)], shape.mNodeArbitraryScaleFactors[U32(index2)], t);
      key.rotation = QSThreadSteps::interpolate(shape.mNodeArbitraryScaleRots[U32(index1)].getQuat(),
                                                shape.mNodeArbitraryScaleRots[U32(index2)].getQuat(), t);
   }
   return key;
}

// m = m x scale, the scale of that kind.
void postScale(Matrix4F& m, U32 kind, const ScaleKey& key)
{
   if (kind == QSShape::UniformScale || kind == QSShape::AlignedScale)
   {
      const Point3F f = kind == QSShape::UniformScale ? Point3F(key.uniform, key.uniform, key.uniform) : key.factor;
      const F32 factors[3] = {f.x, f.y, f.z};
      for (U32 row = 0; row < 3; ++row)
         for (U32 column = 0; column < 3; ++column)
            m.m[row * 4 + column] *= factors[column];
   }
   else if (kind == QSShape::ArbitraryScale)
   {
      Matrix4F r;
      key.rotation.toMatrix(r);
      Matrix4F s = r;
      const F32 factors[3] = {key.factor.x, key.factor.y, key.factor.z};
      for (U32 row = 0; row < 3; ++row)
         for (U32 column = 0; column < 3; ++column)
            s.m[row * 4 + column] *= factors[column];
      // The factors apply along turned axes: the scale is r x diagonal x inverse of r. The
      // transpose serves as the inverse because r is a pure rotation.
      Matrix4F inverse;
      for (U32 row = 0; row < 3; ++row)
         for (U32 column = 0; column < 3; ++column)
            inverse.m[row * 4 + column] = r.m[column * 4 + row];
      s.multiplyBy(inverse);
      m.multiplyBy(s);
   }
}

bool inAnimationRange(U32 bit, S32 first, S32 end)
{
   // Widened to S64 so that the unsigned bit and the signed bounds compare without conversion; the
   // end is exclusive.
   return S64(bit) >= first && S64(bit) < end;
}
} // namespace

void QSShapeInstance::sortThreads()
{
   // Normal threads come before blend threads, and higher priority comes first within each group:
   // a blend of 9 and normals of 2 and 5 sort as 5, 2, then the blend. The walks below let the
   // first thread that names a node or object win, so this order decides who controls it. The
   // stable sort keeps equal priorities in their earlier order.
   auto order = [](const QSThread* a, const QSThread* b) {
      if (isBlend(a) != isBlend(b))
         return !isBlend(a);
      return a->mPriority > b->mPriority;
   };
   std::stable_sort(mThreadList.begin(), mThreadList.end(), order);
   std::stable_sort(mTransitionThreads.begin(), mTransitionThreads.end(), order);
}

void QSShapeInstance::animate()
{
   animate(mCurrentDetail);
}

void QSShapeInstance::animate(S32 detail)
{
   if (!mShape || detail < 0 || detail >= mShape->mNumDetails)
      return;
   const S32 subShape = mShape->mDetails[detail].subShapeNum;
   // A level may have no sub-shape of its own, and then there is nothing to pose.
   if (subShape < 0 || subShape >= mShape->mNumSubShapes)
      return;
   const U32 dirty = mDirtyFlags[size_t(subShape)];
   // Sorting comes before the steps below because each of them takes the first matching thread in
   // the list. The flags are held per sub-shape, so a step runs for this sub-shape when its own
   // bit is set.
   if (dirty & ThreadDirty)
      sortThreads();
   if (dirty & Dirty::IflDirty)
      animateIfls();
   if (dirty & Dirty::TransformDirty)
      animateNodes(subShape);
   if (dirty & Dirty::VisDirty)
      animateVisibility(subShape);
   if (dirty & Dirty::FrameDirty)
      animateFrames(subShape, &QSShape::Sequence::frameMatters, &QSShape::ObjectState::frameIndex,
                    &MeshObjectInstance::frame);
   if (dirty & Dirty::MatFrameDirty)
      animateFrames(subShape, &QSShape::Sequence::matFrameMatters, &QSShape::ObjectState::matFrameIndex,
                    &MeshObjectInstance::matFrame);
   if (dirty & Dirty::DecalDirty)
      animateDecals(subShape);
   mDirtyFlags[size_t(subShape)] = 0;
}

void QSShapeInstance::animateNodeSubtrees(bool force)
{
   if (force)
      setDirty(Dirty::TransformDirty);
   for (S32 sub = 0; sub < S32(mDirtyFlags.size()); ++sub)
      if (mDirtyFlags[size_t(sub)] & Dirty::TransformDirty)
      {
         animateNodes(sub);
         // The other bits stay set, so visibility, frames and decals are still brought up to date
         // by a later animate.
         mDirtyFlags[size_t(sub)] &= ~U32(Dirty::TransformDirty);
      }
}

void QSShapeInstance::animateSubtrees(bool force)
{
   if (force)
      setDirty(AllDirtyMask);
   for (S32 level = 0; level < mShape->mNumDetails; ++level)
   {
      const S32 sub = mShape->mDetails[level].subShapeNum;
      // Several levels can share a sub-shape. Animating the first clears its flags, so the later
      // ones find nothing to do.
      if (sub >= 0 && sub < S32(mDirtyFlags.size()) && (mDirtyFlags[size_t(sub)] & Dirty::TransformDirty))
         animate(level);
   }
}

// Builds the sub-shape's node transforms in stages: default pose, keys of the normal threads,
// transitions, local matrices, blend threads, then parents. Up to the transitions the pose is kept
// as separate rotations, translations and scales, since those can be interpolated where matrices
// can't.
void QSShapeInstance::animateNodes(S32 subShape)
{
   const QSShape& shape = *mShape;
   const S32 first = shape.mSubShapeFirstNode[subShape];
   const S32 end = first + shape.mSubShapeNumNodes[subShape];
   gPose.grow(size_t(shape.mNumNodes));
   const U32 shapeKind = scaleKindOf(shape.mFlags);

   // Every node of the range starts from its default with no claiming thread, which also wipes
   // what the previous use of the shared scratch left there.
   for (S32 n = first; n < end; ++n)
   {
      gPose.rotations[size_t(n)] = shape.mDefaultRotations[n].getQuat();
      gPose.translations[size_t(n)] = shape.mDefaultTranslations[n];
      gPose.rotationThreads[size_t(n)] = nullptr;
      gPose.translationThreads[size_t(n)] = nullptr;
      gPose.scaleThreads[size_t(n)] = nullptr;
      if (mScaleAnimated)
      {
         gPose.uniformScales[size_t(n)] = 1;
         gPose.scaleFactors[size_t(n)] = Point3F(1, 1, 1);
         gPose.scaleRotations[size_t(n)] = Quat4F();
      }
   }

   for (QSThread* thread : mThreadList)
   {
      // The list is sorted with blend threads last, so the first one ends the normal threads.
      if (isBlend(thread))
         break;
      const QSShape::Sequence& seq = *thread->mSequence;
      const S32 keys = seq.numKeyframes;
      S32 j = 0;
      // Keys are stored for the nodes in the mask alone, one run of numKeyframes per node in
      // ascending order, and j is the node's rank among them. It advances in the loop header so
      // that skipped nodes still count. With mask {2, 5, 7}, 10 keyframes and baseRotation 100,
      // node 5 has rank 1 and its run starts at 110.
      for (U32 n = seq.rotationMatters.start(); n < QSIntegerSet::BitCount; n = seq.rotationMatters.next(n + 1), ++j)
      {
         // The range test must come first, because a mask bit may lie past the scratch arrays. A
         // node already claimed belongs to an earlier thread in the list.
         if (!inAnimationRange(n, first, end) || gPose.rotationThreads[n])
            continue;
         const S32 base = seq.baseRotation + j * keys;
         gPose.rotations[n] = QSThreadSteps::interpolate(shape.mNodeRotations[U32(base + thread->mKeyNum1)].getQuat(),
                                                         shape.mNodeRotations[U32(base + thread->mKeyNum2)].getQuat(),
                                                         thread->mKeyPos);
         gPose.rotationThreads[n] = thread;
      }
      j = 0;
      // Translations have their own mask and pool, so the rank starts over, and one node may take
      // its rotation and its translation from different threads.
      for (U32 n = seq.translationMatters.start(); n < QSIntegerSet::BitCount;
           n = seq.translationMatters.next(n + 1), ++j)
      {
         if (!inAnimationRange(n, first, end) || gPose.translationThreads[n])
            continue;
         const S32 base = seq.baseTranslation + j * keys;
         gPose.translations[n] = lerp(shape.mNodeTranslations[U32(base + thread->mKeyNum1)],
                                      shape.mNodeTranslations[U32(base + thread->mKeyNum2)], thread->mKeyPos);
         gPose.translationThreads[n] = thread;
      }
      const U32 sequenceKind = scaleKindOf(seq.flags);
      // Scale is the last channel of the thread, so this moves on to the next thread.
      if (!mScaleAnimated || !sequenceKind)
         continue;
      j = 0;
      for (U32 n = seq.scaleMatters.start(); n < QSIntegerSet::BitCount; n = seq.scaleMatters.next(n + 1), ++j)
      {
         if (!inAnimationRange(n, first, end) || gPose.scaleThreads[n])
            continue;
         const S32 base = seq.baseScale + j * keys;
         // The keys are read in the sequence's kind, while the matrix stage below applies them in
         // the shape's kind.
         const ScaleKey key = readScale(shape, sequenceKind, base + thread->mKeyNum1, base + thread->mKeyNum2,
                                        thread->mKeyPos);
         gPose.uniformScales[n] = key.uniform;
         gPose.scaleFactors[n] = key.factor;
         gPose.scaleRotations[n] = key.rotation;
         gPose.scaleThreads[n] = thread;
      }
   }

   // Done before the blend threads, so a transition fades the normal pose and the blends are added
   // at full strength on top of the result.
   if (!mTransitionThreads.empty())
      handleTransitionNodes(first, end);

   for (S32 n = first; n < end; ++n)
   {
      Matrix4F& local = mNodeTransforms[size_t(n)];
      gPose.rotations[size_t(n)].toMatrix(local);
      // With the translation in column 3 and the scale multiplied on from the right, a point is
      // scaled first, then rotated, then moved.
      local.setColumn(3, gPose.translations[size_t(n)]);
      if (mScaleAnimated)
      {
         ScaleKey key;
         key.uniform = gPose.uniformScales[size_t(n)];
         key.factor = gPose.scaleFactors[size_t(n)];
         key.rotation = gPose.scaleRotations[size_t(n)];
         postScale(local, shapeKind, key);
      }
   }

   // Blends change local matrices, so they must come before the parent pass for child nodes to
   // inherit them. The scratch pose is not touched, and so what updateTransitions saves holds no
   // blends.
   for (QSThread* thread : mThreadList)
      if (isBlend(thread) && !thread->mBlendDisabled)
         handleBlendSequence(thread, first, end);

   // Turns local matrices into shape-space ones in place. A parent must have a lower index than
   // its children: its matrix is then already complete when a child multiplies by it. A root keeps
   // its local matrix.
   for (S32 n = first; n < end; ++n)
   {
      const S32 parent = shape.mNodes[n].parentIndex;
      if (parent >= 0)
      {
         Matrix4F world = mNodeTransforms[size_t(parent)];
         world.multiplyBy(mNodeTransforms[size_t(n)]);
         mNodeTransforms[size_t(n)] = world;
      }
   }
}

void QSShapeInstance::handleTransitionNodes(S32 first, S32 end)
{
   const U32 shapeKind = scaleKindOf(mShape->mFlags);
   // Finds the thread whose transition position drives a node. The thread that set the node is
   // preferred if it is in transition; otherwise the first transition thread whose old or current
   // sequence touches the node is used. The old masks matter for a node the new sequence no longer
   // moves, which has to fade back to its default.
   auto controller = [this](U32 n, const std::vector<QSThread*>& setBy, QSIntegerSet QSThread::Transition::*old,
                            QSIntegerSet QSShape::Sequence::*current) -> QSThread* {
      QSThread* thread = setBy[n];
      if (thread && thread->mTransition.inTransition)
         return thread;
      for (QSThread* t : mTransitionThreads)
         if ((t->mTransition.*old).test(n) || (t->mSequence->*current).test(n))
            return t;
      return nullptr;
   };
   for (S32 n = first; n < end; ++n)
   {
      const U32 node = U32(n);
      // The reference arrays are sized by updateTransitions, so the size test skips nodes for
      // which no reference was saved.
      if (mTransitionRotationNodes.test(node) && node < mNodeReferenceRotations.size())
         if (QSThread* t = controller(node, gPose.rotationThreads, &QSThread::Transition::oldRotationNodes,
                                      &QSShape::Sequence::rotationMatters))
            gPose.rotations[node] = QSThreadSteps::interpolate(mNodeReferenceRotations[node].getQuat(),
                                                               gPose.rotations[node], t->mTransition.position);
      if (mTransitionTranslationNodes.test(node) && node < mNodeReferenceTranslations.size())
         if (QSThread* t = controller(node, gPose.translationThreads, &QSThread::Transition::oldTranslationNodes,
                                      &QSShape::Sequence::translationMatters))
            gPose.translations[node] =
               lerp(mNodeReferenceTranslations[node], gPose.translations[node], t->mTransition.position);
      if (mScaleAnimated && mTransitionScaleNodes.test(node) && node < mNodeReferenceUniformScales.size())
         if (QSThread* t = controller(node, gPose.scaleThreads, &QSThread::Transition::oldScaleNodes,
                                      &QSShape::Sequence::scaleMatters))
         {
            const F32 p = t->mTransition.position;
            // The shape's kind selects the fields to fade, the same ones postScale reads when the
            // matrices are built.
            if (shapeKind == QSShape::UniformScale)
               gPose.uniformScales[node] = mNodeReferenceUniformScales[node] +
                                           (gPose.uniformScales[node] - mNodeReferenceUniformScales[node]) * p;
            else
            {
               gPose.scaleFactors[node] = lerp(mNodeReferenceScaleFactors[node], gPose.scaleFactors[node], p);
               if (shapeKind == QSShape::ArbitraryScale)
                  gPose.scaleRotations[node] = QSThreadSteps::interpolate(
                     mNodeReferenceArbitraryScaleRots[node].getQuat(), gPose.scaleRotations[node], p);
            }
         }
   }
}

// Adds one blend thread onto the local matrices of the node range. For each node it builds a delta
// from the keys the sequence has and multiplies it on from the right, so the delta acts in the
// node's own space.
void QSShapeInstance::handleBlendSequence(QSThread* thread, S32 first, S32 end)
{
   const QSShape& shape = *mShape;
   const QSShape::Sequence& seq = *thread->mSequence;
   const S32 keys = seq.numKeyframes;
   const U32 kind = scaleKindOf(seq.flags);
   QSIntegerSet nodes = seq.rotationMatters;
   nodes.unite(seq.translationMatters);
   nodes.unite(seq.scaleMatters);
   // Each channel has its own pool and so its own rank, which moves on when the node is in that
   // channel's mask. With rotation mask {1, 4} and translation mask {4}, node 4 reads the second
   // rotation run and the first translation run.
   S32 rotationRank = 0, translationRank = 0, scaleRank = 0;
   for (U32 n = nodes.start(); n < QSIntegerSet::BitCount; n = nodes.next(n + 1))
   {
      // A node may have keys for one channel alone, so this relies on a default Matrix4F being the
      // identity for the parts not set below.
      Matrix4F delta;
      if (seq.rotationMatters.test(n))
      {
         const S32 base = seq.baseRotation + rotationRank++ * keys;
         QSThreadSteps::interpolate(shape.mNodeRotations[U32(base + thread->mKeyNum1)].getQuat(),
                                    shape.mNodeRotations[U32(base + thread->mKeyNum2)].getQuat(), thread->mKeyPos)
            .toMatrix(delta);
      }
      if (seq.translationMatters.test(n))
      {
         const S32 base = seq.baseTranslation + translationRank++ * keys;
         delta.setColumn(3, lerp(shape.mNodeTranslations[U32(base + thread->mKeyNum1)],
                                 shape.mNodeTranslations[U32(base + thread->mKeyNum2)], thread->mKeyPos));
      }
      if (seq.scaleMatters.test(n) && kind)
      {
         const S32 base = seq.baseScale + scaleRank++ * keys;
         postScale(delta, kind, readScale(shape, kind, base + thread->mKeyNum1, base + thread->mKeyNum2, thread->mKeyPos));
      }
      // Tested last, because nodes outside the range must still advance the ranks.
      if (inAnimationRange(n, first, end))
         mNodeTransforms[n].multiplyBy(delta);
   }
}

// Saves the current scratch pose as the reference from which transitions start. This instance must
// be the last one posed, because the scratch is shared. A pose that is itself halfway through a
// transition is saved as it stands, so a new transition continues from there without a jump.
void QSShapeInstance::updateTransitions()
{
   if (mTransitionThreads.empty())
      return;
   const size_t nodes = size_t(mShape->mNumNodes);
   gPose.grow(nodes);
   mNodeReferenceRotations.resize(nodes);
   mNodeReferenceTranslations.resize(nodes);
   // Only nodes taking part in a transition are saved; the other entries are not read, since
   // handleTransitionNodes tests the same set.
   for (U32 n = mTransitionRotationNodes.start(); n < nodes; n = mTransitionRotationNodes.next(n + 1))
      mNodeReferenceRotations[n].set(gPose.rotations[n]);
   for (U32 n = mTransitionTranslationNodes.start(); n < nodes; n = mTransitionTranslationNodes.next(n + 1))
      mNodeReferenceTranslations[n] = gPose.translations[n];
   if (scaleKindOf(mShape->mFlags))
   {
      mNodeReferenceUniformScales.resize(nodes);
      mNodeReferenceScaleFactors.resize(nodes);
      mNodeReferenceArbitraryScaleRots.resize(nodes);
      for (U32 n = mTransitionScaleNodes.start(); n < nodes; n = mTransitionScaleNodes.next(n + 1))
      {
         mNodeReferenceUniformScales[n] = gPose.uniformScales[n];
         mNodeReferenceScaleFactors[n] = gPose.scaleFactors[n];
         mNodeReferenceArbitraryScaleRots[n].set(gPose.scaleRotations[n]);
      }
   }
   for (QSThread* thread : mThreadList)
      if (thread->mTransition.inTransition)
      {
         // The old progress is now part of the reference, so the transition restarts at 0 with the
         // time it had left: a duration of 0.4 at position 0.25 becomes 0.3.
         thread->mTransition.duration *= 1.0f - thread->mTransition.position;
         thread->mTransition.position = 0;
      }
}

namespace
{
// The walk of object states shared by visibility, frames and material
// frames: for each thread in order, the j-th object of the union of its
// object masks takes its state at the two keyframes when `wanted` holds it.
template <class Take, class Default>
void walkObjectStates(const QSShape& shape, const std::vector<QSThread*>& threads, S32 first, S32 end,
                      QSIntegerSet QSShape::Sequence::*wanted, Take take, Default byDefault)
{
   // Marks are kept by index within the sub-shape, hence the subtraction of first at each use.
   std::vector<char>& set = gPose.objectSet;
   set.assign(size_t(end - first), 0);
   for (QSThread* thread : threads)
   {
      const QSShape::Sequence& seq = *thread->mSequence;
      // One stored state holds visibility, frame and material frame together, so the runs follow
      // the union of the three masks and the rank must be counted over it, not over the wanted
      // mask. With visibility {0, 3}, frames {2}, 5 keyframes and baseObjectState 40, object 3 has
      // rank 2 and its run starts at 50.
      QSIntegerSet objects = seq.visMatters;
      objects.unite(seq.frameMatters);
      objects.unite(seq.matFrameMatters);
      S32 j = 0;
      for (U32 o = objects.start(); o < QSIntegerSet::BitCount; o = objects.next(o + 1), ++j)
      {
         // An object in the union but not in the wanted mask is left for a later thread or the
         // default, although this sequence stores a state for it.
         if (!inAnimationRange(o, first, end) || !(seq.*wanted).test(o) || set[o - U32(first)])
            continue;
         const S32 base = seq.baseObjectState + j * seq.numKeyframes;
         take(o, shape.mObjectStates[base + thread->mKeyNum1], shape.mObjectStates[base + thread->mKeyNum2],
              thread->mKeyPos);
         set[o - U32(first)] = 1;
      }
   }
   // The pool begins with one default state per object, so the object's own index finds it.
   for (S32 o = first; o < end; ++o)
      if (!set[size_t(o - first)])
         byDefault(U32(o), shape.mObjectStates[o]);
}
} // namespace

void QSShapeInstance::animateVisibility(S32 subShape)
{
   const S32 first = mShape->mSubShapeFirstObject[subShape];
   const S32 end = first + mShape->mSubShapeNumObjects[subShape];
   walkObjectStates(
      *mShape, mThreadList, first, end, &QSShape::Sequence::visMatters,
      [this](U32 o, const QSShape::ObjectState& a, const QSShape::ObjectState& b, F32 t) {
         const F32 x = a.vis, y = b.vis;
         F32 vis;
         // Keys about a full step apart (a difference above roughly 0.995) are an on/off switch
         // and flip at the midpoint instead of fading. From 1 to 0.2 the value is interpolated,
         // giving 0.8 at t 0.25.
         if ((x - y) * (x - y) > 0.99f)
            vis = t >= 0.5f ? y : x;
         else
            vis = x * (1.0f - t) + y * t;
         mMeshObjects[o].visible = vis;
      },
      [this](U32 o, const QSShape::ObjectState& state) { mMeshObjects[o].visible = state.vis; });
}

// Serves both frames and material frames: the member pointers name the mask, the state field read
// and the instance field written.
void QSShapeInstance::animateFrames(S32 subShape, QSIntegerSet QSShape::Sequence::*mask,
                                    S32 QSShape::ObjectState::*state, S32 MeshObjectInstance::*frame)
{
   const S32 first = mShape->mSubShapeFirstObject[subShape];
   const S32 end = first + mShape->mSubShapeNumObjects[subShape];
   walkObjectStates(
      *mShape, mThreadList, first, end, mask,
      [&](U32 o, const QSShape::ObjectState& a, const QSShape::ObjectState& b, F32 t) {
         // Frame numbers can't be interpolated, so the nearer key is taken, the second one from
         // 0.5 on.
         mMeshObjects[o].*frame = t < 0.5f ? a.*state : b.*state;
      },
      [&](U32 o, const QSShape::ObjectState& defaults) { mMeshObjects[o].*frame = defaults.*state; });
}

void QSShapeInstance::animateDecals(S32 subShape)
{
   const S32 first = mShape->mSubShapeFirstDecal[subShape];
   const S32 end = first + mShape->mSubShapeNumDecals[subShape];
   // The walk follows that of the object states, with one mask and a pool of its own, so the rank
   // is counted over decalMatters alone. The object marks can be reused because each walk clears
   // them first.
   std::vector<char>& set = gPose.objectSet;
   set.assign(size_t(end - first), 0);
   for (QSThread* thread : mThreadList)
   {
      const QSShape::Sequence& seq = *thread->mSequence;
      S32 j = 0;
      for (U32 d = seq.decalMatters.start(); d < QSIntegerSet::BitCount; d = seq.decalMatters.next(d + 1), ++j)
      {
         if (!inAnimationRange(d, first, end) || set[d - U32(first)])
            continue;
         const S32 base = seq.baseDecalState + j * seq.numKeyframes;
         mDecalObjects[d].frame =
            mShape->mDecalStates[base + (thread->mKeyPos < 0.5f ? thread->mKeyNum1 : thread->mKeyNum2)].frameIndex;
         set[d - U32(first)] = 1;
      }
   }
   for (S32 d = first; d < end; ++d)
      if (!set[size_t(d - first)])
         mDecalObjects[size_t(d)].frame = mShape->mDecalStates[d].frameIndex;
}

// Picks each animated material's list frame from the time of the first thread in sorted order
// whose sequence drives it. A material no thread drives shows frame 0.
void QSShapeInstance::animateIfls()
{
   for (size_t i = 0; i < mIflMaterialInstances.size(); ++i)
   {
      IflInstance& instance = mIflMaterialInstances[i];
      const QSShape::IflMaterial& ifl = *instance.material;
      instance.frame = 0;
      const QSThread* thread = nullptr;
      for (const QSThread* t : mThreadList)
         if (t->mSequence->iflMatters.test(U32(i)))
         {
            thread = t;
            break;
         }
      const S32 frames = ifl.numFrames;
      // Held as S64 so that adding the frame count can't overflow in the range test.
      const S64 firstOff = ifl.firstFrameOffTimeIndex;
      // A material without frames (its list missing) keeps its own slot.
      if (!thread || frames <= 0 || firstOff < 0 || firstOff + frames > S64(mShape->mIflFrameOffTimes.count()))
         continue;
      const F32* offTimes = mShape->mIflFrameOffTimes.address() + firstOff;
      F32 t = thread->mPosition * thread->mSequence->duration + thread->mSequence->toolBegin;
      // The off-times are running totals, the time at which each frame ends, so the last one is
      // the length of the whole list.
      const F32 total = offTimes[frames - 1];
      // Times past the end wrap round: with a total of 2, time 5 becomes 1. A time equal to the
      // total is kept and shows the last frame, and a total of 0 is excluded from the division.
      if (t > total && total > 0)
         t -= total * std::trunc(t / total);
      // The last frame is the fallback, so the search needs to test just the ones before it. With
      // off-times 0.5, 1 and 2, time 1 gives frame 1 and time 1.2 gives frame 2.
      S32 frame = frames - 1;
      for (S32 k = 0; k < frames - 1; ++k)
         if (t <= offTimes[k])
         {
            frame = k;
            break;
         }
      instance.frame = frame;
   }
   // The frames belong to the instance and not to one sub-shape, so a single pass serves all of
   // them.
   clearDirty(Dirty::IflDirty);
}
