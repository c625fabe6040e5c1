// The fields of the two environment datablocks and their network forms: each
// value travels in a fixed range and width, integers clamped to their range
// first so that a value out of range never arrives as another number.
#include "audio/audioEnvironment.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"

#include <algorithm>

// Registers the script fields of two environment datablocks and sends their values in a compact
// bit form. Both go through EnvironmentFieldTransfer, which knows whether it is packing or
// unpacking, so one list of calls per class serves both directions and the order, ranges and
// widths can't drift apart. AudioEnvironment sends either a preset's number or its full parameter
// list, chosen by a flag. AudioSampleEnvironment sends its full list each time. Reals lose
// precision on the way, while integers in range arrive exactly.
DEFINE_SCRIPT_CLASS_IN_GROUPS(AudioEnvironment, 1, AbstractClassRep::DataBlockClass);
DEFINE_SCRIPT_CLASS_IN_GROUPS(AudioSampleEnvironment, 1, AbstractClassRep::DataBlockClass);

namespace
{
// The 26 environment presets, 0..25.
const EnumNameTable::Entry roomEntries[] = {
   {0, "GENERIC"},     {1, "PADDEDCELL"},       {2, "ROOM"},         {3, "BATHROOM"},        {4, "LIVINGROOM"},
   {5, "STONEROOM"},   {6, "AUDITORIUM"},       {7, "CONCERTHALL"},  {8, "CAVE"},            {9, "ARENA"},
   {10, "HANGAR"},     {11, "CARPETEDHALLWAY"}, {12, "HALLWAY"},     {13, "STONECORRIDOR"},  {14, "ALLEY"},
   {15, "FOREST"},     {16, "CITY"},            {17, "MOUNTAINS"},   {18, "QUARRY"},         {19, "PLAIN"},
   {20, "PARKINGLOT"}, {21, "SEWERPIPE"},       {22, "UNDERWATER"},  {23, "DRUGGED"},        {24, "DIZZY"},
   {25, "PSYCHOTIC"},
};
// The count is taken from the array, so a new entry is picked up by itself.
const EnumNameTable roomTable = {S32(countOf(roomEntries)), roomEntries};
// Five bits hold 0 to 31, which covers 0 to 25; a preset numbered above 31 would need a wider
// field on both ends.
const U32 roomBits = 5;
} // namespace

// Each value travels in a fixed range and width, one way or the other.
class EnvironmentFieldTransfer
{
public:
   // The stream is borrowed, not owned: a transfer lives only for one pack or unpack call.
   EnvironmentFieldTransfer(BitStream* stream, bool packing) : mStream(stream), mPacking(packing) {}

   // (value - minimum) in the bits; read back as minimum + the bits.
   void integer(S32& value, S32 minimum, S32 maximum, U32 bits)
   {
      // With a minimum of -10000, -2500 is sent as 7500 and read back as -2500, while -12000 is
      // clamped and sent as 0. The bits must be able to hold maximum - minimum. Clamping before
      // the subtraction keeps the result from going negative and wrapping when cast to unsigned.
      if (mPacking)
         mStream->writeUnsigned(U32(std::clamp(value, minimum, maximum) - minimum), bits);
      else
         value = minimum + S32(mStream->readUnsigned(bits));
   }

   // The place in the range as a fraction of the bits' largest value.
   void real(F32& value, F32 minimum, F32 maximum, U32 bits)
   {
      // The range is cut into 2^bits - 1 steps: 0.1 to 20 in 8 bits gives steps of 19.9 / 255,
      // about 0.078, so a value comes back near what was sent rather than equal to it. The maximum
      // must be above the minimum, or this divides by zero.
      if (mPacking)
         mStream->writeUnitFloat((std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum), bits);
      else
         value = minimum + mStream->readUnitFloat(bits) * (maximum - minimum);
   }

   // The low bits as they are.
   void flags(S32& value, U32 bits)
   {
      // A set of bits can't be clamped like a number: limiting 65 to 63 would turn on all six low
      // bits instead of keeping just the lowest.
      if (mPacking)
         mStream->writeUnsigned(U32(value), bits);
      else
         value = S32(mStream->readUnsigned(bits));
   }

private:
   BitStream* mStream;
   bool mPacking;
};

// ---------------------------------------------------------------------------
// AudioEnvironment

void AudioEnvironment::declareFields()
{
   Parent::declareFields();
   registerField("useRoom", TypeBool, fieldOffset(&AudioEnvironment::mUseRoom));
   // Registered as an array of one because this call takes the name table. A script can then name
   // a preset, "CAVE" being stored as 8.
   registerFieldArray("room", TypeEnum, fieldOffset(&AudioEnvironment::mRoom), 1, &roomTable);
   registerField("roomHF", TypeS32, fieldOffset(&AudioEnvironment::mRoomHF));
   registerField("reflections", TypeS32, fieldOffset(&AudioEnvironment::mReflections));
   registerField("reverb", TypeS32, fieldOffset(&AudioEnvironment::mReverb));
   registerField("roomRolloffFactor", TypeF32, fieldOffset(&AudioEnvironment::mRoomRolloffFactor));
   registerField("decayTime", TypeF32, fieldOffset(&AudioEnvironment::mDecayTime));
   registerField("decayHFRatio", TypeF32, fieldOffset(&AudioEnvironment::mDecayHFRatio));
   registerField("reflectionsDelay", TypeF32, fieldOffset(&AudioEnvironment::mReflectionsDelay));
   registerField("reverbDelay", TypeF32, fieldOffset(&AudioEnvironment::mReverbDelay));
   registerField("roomVolume", TypeS32, fieldOffset(&AudioEnvironment::mRoomVolume));
   registerField("effectVolume", TypeF32, fieldOffset(&AudioEnvironment::mEffectVolume));
   registerField("damping", TypeF32, fieldOffset(&AudioEnvironment::mDamping));
   registerField("environmentSize", TypeF32, fieldOffset(&AudioEnvironment::mEnvironmentSize));
   registerField("environmentDiffusion", TypeF32, fieldOffset(&AudioEnvironment::mEnvironmentDiffusion));
   registerField("airAbsorption", TypeF32, fieldOffset(&AudioEnvironment::mAirAbsorption));
   registerField("flags", TypeS32, fieldOffset(&AudioEnvironment::mFlags));
}

void AudioEnvironment::packToBitStream(BitStream* stream)
{
   // A preset replaces the whole parameter list: the flag and 5 bits are sent instead of the flag
   // and 148 bits.
   if (stream->putFlag(mUseRoom))
   {
      stream->writeUnsigned(U32(mRoom), roomBits);
      return;
   }
   EnvironmentFieldTransfer transfer(stream, true);
   transferRoomParameters(transfer);
}

void AudioEnvironment::unpackFromBitStream(BitStream* stream)
{
   mUseRoom = stream->getFlag();
   // Only the preset's number arrives in this case, and the separate parameters keep the values
   // they already had.
   if (mUseRoom)
   {
      mRoom = S32(stream->readUnsigned(roomBits));
      return;
   }
   EnvironmentFieldTransfer transfer(stream, false);
   transferRoomParameters(transfer);
}

void AudioEnvironment::transferRoomParameters(EnvironmentFieldTransfer& transfer)
{
   // This list is the wire format: changing the order, a range or a width changes it for both
   // ends, and every later value depends on the widths before it. Fourteen bits hold up to 16383,
   // enough for spans of 10000 and 12000.
   transfer.integer(mRoomHF, -10000, 0, 14);
   // The span of 20000 needs 15 bits, since 14 stop at 16383.
   transfer.integer(mReflections, -10000, 10000, 15);
   transfer.integer(mReverb, -10000, 2000, 14);
   transfer.real(mRoomRolloffFactor, 0.1f, 10.0f, 8);
   transfer.real(mDecayTime, 0.1f, 20.0f, 8);
   transfer.real(mDecayHFRatio, 0.1f, 20.0f, 8);
   // Nine bits over 0.3 give steps of about 0.0006.
   transfer.real(mReflectionsDelay, 0.0f, 0.3f, 9);
   transfer.real(mReverbDelay, 0.0f, 0.1f, 7);
   transfer.integer(mRoomVolume, -10000, 0, 14);
   transfer.real(mEffectVolume, 0.0f, 1.0f, 8);
   transfer.real(mDamping, 0.0f, 2.0f, 9);
   transfer.real(mEnvironmentSize, 1.0f, 100.0f, 10);
   transfer.real(mEnvironmentDiffusion, 0.0f, 1.0f, 8);
   // The range lies below zero: -100 is sent as fraction 0, and 0 as fraction 1.
   transfer.real(mAirAbsorption, -100.0f, 0.0f, 10);
   // Six bits carry flag values 0 to 63.
   transfer.flags(mFlags, 6);
}

// ---------------------------------------------------------------------------
// AudioSampleEnvironment

void AudioSampleEnvironment::declareFields()
{
   Parent::declareFields();
   registerField("direct", TypeS32, fieldOffset(&AudioSampleEnvironment::mDirect));
   registerField("directHF", TypeS32, fieldOffset(&AudioSampleEnvironment::mDirectHF));
   registerField("room", TypeS32, fieldOffset(&AudioSampleEnvironment::mRoom));
   registerField("obstruction", TypeF32, fieldOffset(&AudioSampleEnvironment::mObstruction));
   registerField("obstructionLFRatio", TypeF32, fieldOffset(&AudioSampleEnvironment::mObstructionLFRatio));
   registerField("occlusion", TypeF32, fieldOffset(&AudioSampleEnvironment::mOcclusion));
   registerField("occlusionLFRatio", TypeF32, fieldOffset(&AudioSampleEnvironment::mOcclusionLFRatio));
   registerField("occlusionRoomRatio", TypeF32, fieldOffset(&AudioSampleEnvironment::mOcclusionRoomRatio));
   registerField("roomRolloff", TypeF32, fieldOffset(&AudioSampleEnvironment::mRoomRolloff));
   registerField("airAbsorption", TypeF32, fieldOffset(&AudioSampleEnvironment::mAirAbsorption));
   registerField("outsideVolumeHF", TypeS32, fieldOffset(&AudioSampleEnvironment::mOutsideVolumeHF));
   registerField("flags", TypeS32, fieldOffset(&AudioSampleEnvironment::mFlags));
}

void AudioSampleEnvironment::packToBitStream(BitStream* stream)
{
   // No flag comes first, unlike in AudioEnvironment: the full list of 134 bits is always sent.
   EnvironmentFieldTransfer transfer(stream, true);
   transferFields(transfer);
}

void AudioSampleEnvironment::unpackFromBitStream(BitStream* stream)
{
   EnvironmentFieldTransfer transfer(stream, false);
   transferFields(transfer);
}

void AudioSampleEnvironment::transferFields(EnvironmentFieldTransfer& transfer)
{
   // The span is 11000, still within 14 bits; -10000 is sent as 0 and 1000 as 11000.
   transfer.integer(mDirect, -10000, 1000, 14);
   transfer.integer(mDirectHF, -10000, 0, 14);
   transfer.integer(mRoom, -10000, 1000, 14);
   // declareFields() registers no script field for this member, yet it takes 14 bits of the
   // stream. Leaving it out on one end only would misplace everything after it.
   transfer.integer(mHiddenLevel, -10000, 0, 14);
   transfer.real(mObstruction, 0.0f, 1.0f, 9);
   transfer.real(mObstructionLFRatio, 0.0f, 1.0f, 8);
   transfer.real(mOcclusion, 0.0f, 1.0f, 9);
   transfer.real(mOcclusionLFRatio, 0.0f, 1.0f, 8);
   // Ratios up to 10 in 9 bits arrive in steps of 10 / 511, about 0.02.
   transfer.real(mOcclusionRoomRatio, 0.0f, 10.0f, 9);
   transfer.real(mRoomRolloff, 0.0f, 10.0f, 9);
   // The range here is 0 to 10, while the member of the same name in AudioEnvironment runs from
   // -100 to 0, so the two calls can't be swapped.
   transfer.real(mAirAbsorption, 0.0f, 10.0f, 9);
   transfer.integer(mOutsideVolumeHF, -10000, 0, 14);
   // Three bits carry flag values 0 to 7.
   transfer.flags(mFlags, 3);
}
