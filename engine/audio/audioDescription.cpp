// The fields of an AudioDescription, their clamps and their network form.
#include "audio/audioDescription.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "math/mathKernels.h"

#include <algorithm>
#include <cstddef>

// Exposes the members of one SoundDescription as script fields, brings them into range when the
// datablock is added, and moves them across the network. The fields point straight into
// mDescription, so a write made after onAdd() isn't clamped by it. Packing and unpacking must keep
// the same order and bit widths, which is why the widths are shared constants. The loop values and
// the 3-D values travel only behind their flags.
DEFINE_SCRIPT_CLASS_IN_GROUPS(AudioDescription, 1, AbstractClassRep::DataBlockClass);

namespace
{
// Six bits give 64 levels, so a volume arrives in steps of 1/63, about 0.016.
const U32 volumeBits = 6;
// Nine bits hold 0 to 511, enough for 360 degrees; eight would stop at 255.
const U32 coneAngleBits = 9;
const U32 coneVectorBits = 8;
// Only channels 0..7 cross the network intact: peers expect 3 bits.
const U32 typeBits = 3;
const S32 fullCircle = 360;
} // namespace

void AudioDescription::declareFields()
{
   Parent::declareFields();
   const U32 base = fieldOffset(&AudioDescription::mDescription);
// A field's offset is the place of mDescription in the datablock plus the member's place inside
// it. The script name is the member's own name, so renaming a member renames its field.
#define KORVAL_DESCRIPTION_FIELD(name, type) registerField(#name, type, base + U32(offsetof(SoundDescription, name)))
   KORVAL_DESCRIPTION_FIELD(volume, TypeF32);
   KORVAL_DESCRIPTION_FIELD(isLooping, TypeBool);
   KORVAL_DESCRIPTION_FIELD(isStreaming, TypeBool);
   KORVAL_DESCRIPTION_FIELD(is3D, TypeBool);
   KORVAL_DESCRIPTION_FIELD(referenceDistance, TypeF32);
   KORVAL_DESCRIPTION_FIELD(maxDistance, TypeF32);
   KORVAL_DESCRIPTION_FIELD(coneInsideAngle, TypeS32);
   KORVAL_DESCRIPTION_FIELD(coneOutsideAngle, TypeS32);
   KORVAL_DESCRIPTION_FIELD(coneOutsideVolume, TypeF32);
   KORVAL_DESCRIPTION_FIELD(coneVector, TypePoint3F);
   KORVAL_DESCRIPTION_FIELD(environmentLevel, TypeF32);
   KORVAL_DESCRIPTION_FIELD(loopCount, TypeS32);
   KORVAL_DESCRIPTION_FIELD(minLoopGap, TypeS32);
   KORVAL_DESCRIPTION_FIELD(maxLoopGap, TypeS32);
   KORVAL_DESCRIPTION_FIELD(type, TypeS32);
#undef KORVAL_DESCRIPTION_FIELD
}

bool AudioDescription::onAdd()
{
   if (!Parent::onAdd())
      return false;
   SoundDescription& d = mDescription;
   d.volume = std::clamp(d.volume, 0.0f, 1.0f);
   d.loopCount = std::max(d.loopCount, -1);
   // A maximum below the minimum is raised to it: 500 and 200 become 500 and 500.
   d.maxLoopGap = std::max(d.maxLoopGap, d.minLoopGap);
   d.minLoopGap = std::max(std::min(d.minLoopGap, d.maxLoopGap), 0);
   if (d.is3D)
   {
      d.referenceDistance = std::max(d.referenceDistance, 0.0f);
      // Keeps the distances apart: a reference and a maximum of 20 give a maximum of 20.01.
      if (d.maxDistance <= d.referenceDistance)
         d.maxDistance = d.referenceDistance + 0.01f;
      if (d.coneInsideAngle > fullCircle)
         d.coneInsideAngle = fullCircle;
      else if (d.coneInsideAngle < 1)
         d.coneInsideAngle = 0;
      // The outside angle is held to 360 and then raised to the inside one: inside 90 with outside
      // 45 gives 90 for both. The inside angle must be clamped first, or this could exceed the
      // circle.
      d.coneOutsideAngle = std::max(std::min(d.coneOutsideAngle, fullCircle), d.coneInsideAngle);
      d.coneOutsideVolume = std::clamp(d.coneOutsideVolume, 0.0f, 1.0f);
      point3FNormalize(d.coneVector);
      d.environmentLevel = std::clamp(d.environmentLevel, 0.0f, 1.0f);
   }
   // A negative channel stays: the audio layer refuses to play it.
   if (d.type >= 32)
      d.type = 0;
   return true;
}

void AudioDescription::packToBitStream(BitStream* stream)
{
   const SoundDescription& d = mDescription;
   stream->writeUnitFloat(d.volume, volumeBits);
   // The flag is written and tested in one step, so the receiver knows whether three loop values
   // follow.
   if (stream->putFlag(d.isLooping))
   {
      stream->write(d.loopCount);
      stream->write(d.minLoopGap);
      stream->write(d.maxLoopGap);
   }
   stream->putFlag(d.isStreaming);
   if (stream->putFlag(d.is3D))
   {
      stream->write(d.referenceDistance);
      stream->write(d.maxDistance);
      // Fields written after adding may leave the circle; they are sent
      // clamped rather than as another angle.
      stream->writeUnsigned(U32(std::clamp(d.coneInsideAngle, 0, fullCircle)), coneAngleBits);
      stream->writeUnsigned(U32(std::clamp(d.coneOutsideAngle, 0, fullCircle)), coneAngleBits);
      stream->writeUnitFloat(d.coneOutsideVolume, volumeBits);
      stream->writeUnitVector(d.coneVector, coneVectorBits);
      stream->write(d.environmentLevel);
   }
   stream->writeUnsigned(U32(d.type), typeBits);
}

void AudioDescription::unpackFromBitStream(BitStream* stream)
{
   SoundDescription& d = mDescription;
   d.volume = stream->readUnitFloat(volumeBits);
   d.isLooping = stream->getFlag();
   // For a sound that doesn't loop nothing more was sent, so the loop values here keep what they
   // held before.
   if (d.isLooping)
   {
      stream->read(&d.loopCount);
      stream->read(&d.minLoopGap);
      stream->read(&d.maxLoopGap);
   }
   d.isStreaming = stream->getFlag();
   d.is3D = stream->getFlag();
   if (d.is3D)
   {
      stream->read(&d.referenceDistance);
      stream->read(&d.maxDistance);
      // No clamp is needed for what packToBitStream() writes: it has already held both angles to 0
      // to 360.
      d.coneInsideAngle = S32(stream->readUnsigned(coneAngleBits));
      d.coneOutsideAngle = S32(stream->readUnsigned(coneAngleBits));
      d.coneOutsideVolume = stream->readUnitFloat(volumeBits);
      stream->readUnitVector(&d.coneVector, coneVectorBits);
      stream->read(&d.environmentLevel);
   }
   // Three bits can only come back as 0 to 7.
   d.type = S32(stream->readUnsigned(typeBits));
}
