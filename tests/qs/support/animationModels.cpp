// The animation test models.
#include "animationModels.h"

using namespace ShapeModel;

namespace AnimationModels
{
namespace
{
// Builds two small shapes by hand for the animation tests: a three-node chain with eight
// sequences, and a single node with timed triggers. Everything is linked by index: nodes, details
// and sequences point into the name list, and each sequence finds its keys in the shared pools
// through its base. Inserting a name or a key therefore means shifting every index behind it.
Quat quat(int16_t x, int16_t y, int16_t z, int16_t w)
{
   return Quat{x, y, z, w};
}
} // namespace

Shape chain()
{
   Shape s;
   // Nodes use names 0 to 2, the detail level 3 and the sequences 4 to 11.
   s.names = {"root", "mid", "tip", "detail1", "high", "low", "twin", "nudge", "grow", "swell", "shear", "still"};
   s.nodes = {Node{0, -1}, Node{1, 0}, Node{2, 1}};
   s.subShapes = {SubShape{0, 0, 0, 3, 0, 0}};
   s.defaultRotations = {quat(0, 0, 0, 32767), quat(0, 0, 0, 32767), quat(0, 0, 0, 32767)};
   s.defaultTranslations = {Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, 1}};
   s.details = {Detail{3, 0, 0, 1}};

   // Rotation pool: 0-1 high, 2-5 low (node 1 keys, node 2 keys), 6-7 twin,
   // 8-9 still.
   s.nodeRotations = {quat(0, 0, 0, 32767),     quat(0, 0, QuarterTurn, QuarterTurn), quat(32767, 0, 0, 0),
                      quat(32767, 0, 0, 0),     quat(32767, 0, 0, 0),                quat(32767, 0, 0, 0),
                      quat(0, 32767, 0, 0),     quat(0, 32767, 0, 0),                quat(0, 0, 0, 32767),
                      quat(0, 0, 0, 32767)};
   // Translation pool: 0-1 high, 2-3 nudge.
   s.nodeTranslations = {Vec3{0, 0, 1}, Vec3{0, 0, 3}, Vec3{1, 0, 0}, Vec3{1, 0, 0}};
   // Each scale pool serves a single sequence, so none of them sets a scale base.
   s.alignedScales = {Vec3{1, 1, 1}, Vec3{1, 3, 1}};
   s.uniformScales = {2, 2};
   s.arbitraryScaleFactors = {Vec3{2, 1, 1}, Vec3{2, 1, 1}};
   s.arbitraryScaleRotations = {quat(0, 0, QuarterTurn, QuarterTurn), quat(0, 0, QuarterTurn, QuarterTurn)};

   Sequence high;
   high.name = 4;
   high.keyframes = 2;
   high.priority = 5;
   setBit(high.rotation, 1);
   setBit(high.translation, 1);
   Sequence low;
   low.name = 5;
   low.keyframes = 2;
   low.priority = 1;
   setBit(low.rotation, 1);
   setBit(low.rotation, 2);
   low.baseRotation = 2;
   Sequence twin;
   twin.name = 6;
   twin.keyframes = 2;
   twin.priority = 5;
   setBit(twin.rotation, 1);
   twin.baseRotation = 6;
   Sequence nudge;
   nudge.name = 7;
   nudge.flags = 0x8;
   nudge.keyframes = 2;
   setBit(nudge.translation, 1);
   nudge.baseTranslation = 2;
   Sequence grow;
   grow.name = 8;
   // The flag picks the scale pool: 0x2 aligned, 0x1 uniform for "swell" and 0x4 arbitrary for
   // "shear".
   grow.flags = 0x2;
   grow.keyframes = 2;
   setBit(grow.scale, 1);
   Sequence swell;
   swell.name = 9;
   swell.flags = 0x1;
   swell.keyframes = 2;
   setBit(swell.scale, 2);
   Sequence shear;
   shear.name = 10;
   shear.flags = 0x4;
   shear.keyframes = 2;
   setBit(shear.scale, 1);
   Sequence still;
   still.name = 11;
   still.keyframes = 2;
   setBit(still.rotation, 1);
   still.baseRotation = 8;
   s.sequences = {high, low, twin, nudge, grow, swell, shear, still};
   return s;
}

Shape triggers()
{
   Shape s;
   s.names = {"root", "detail1", "loop", "flat"};
   s.nodes = {Node{0, -1}};
   s.subShapes = {SubShape{0, 0, 0, 1, 0, 0}};
   s.defaultRotations = {Quat{}};
   s.defaultTranslations = {Vec3{}};
   s.details = {Detail{1, 0, 0, 1}};
   // The low bits hold the mask. The top bit is on for the triggers that set it and off for the
   // one that clears it; 0x40000000 adds the inversion when played backwards.
   s.triggers = {Trigger{0x00000001u, 0.1f}, Trigger{0xC0000004u, 0.5f}, Trigger{0x80000001u, 0.9f},
                 Trigger{0x80000002u, 0.95f}};
   Sequence loop;
   loop.name = 2;
   loop.flags = 0x10 | 0x20;
   loop.keyframes = 2;
   loop.duration = 1;
   loop.numTriggers = 4;
   Sequence flat;
   flat.name = 3;
   flat.keyframes = 2;
   // A zero duration gives tests a sequence whose time can't be divided by its length.
   flat.duration = 0;
   s.sequences = {loop, flat};
   return s;
}
} // namespace AnimationModels
