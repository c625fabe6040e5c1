// The fields of the two environment datablocks and their network forms: each
// value travels in a fixed range and width, integers clamped to their range
// first so that a value out of range never arrives as another number.
#include "audio/audioEnvironment.h"

#include "console/consoleTypes.h"
#include "core/bitStream.h"

#include <algorithm>

DEFINE_SCRIPT_CLASS_IN_GROUPS(AudioEnvironment, 1, AbstractClassRep::DataBlockClass);
DEFINE_SCRIPT_CLASS_IN_GROUPS(AudioSampleEnvironment, 1, AbstractClassRep::DataBlockClass);

namespace
{
const EnumNameTable::Entry roomEntries[] = {
   {0, "GENERIC"},        {1, "PADDEDCELL"},      {2, "ROOM"},        {3, "BATHROOM"},    {4, "LIVINGROOM"},
   {5, "STONEROOM"},      {6, "AUDITORIUM"},      {7, "CONCERTHALL"}, {8, "CAVE"},        {9, "ARENA"},
   {10, "HANGAR"},        {11, "CARPETEDHALLWAY"}, {12, "HALLWAY"},    {13, "STONECORRIDOR"}, {14, "ALLEY"},
   {15, "FOREST"},        {16, "CITY"},           {17, "MOUNTAINS"},  {18, "QUARRY"},     {19, "PLAIN"},
   {20, "PARKINGLOT"},    {21, "SEWERPIPE"},      {22, "UNDERWATER"}, {23, "DRUGGED"},    {24, "DIZZY"},
   {25, "PSYCHOTIC"},
};
const EnumNameTable roomTable = {S32(countOf(roomEntries)), roomEntries};
const U32 roomBits = 5;

void writeRangedInt(BitStream* stream, S32 value, S32 minimum, S32 maximum, U32 bits)
{
   stream->writeUnsigned(U32(std::clamp(value, minimum, maximum) - minimum), bits);
}

S32 readRangedInt(BitStream* stream, S32 minimum, U32 bits)
{
   return minimum + S32(stream->readUnsigned(bits));
}

void writeRangedFloat(BitStream* stream, F32 value, F32 minimum, F32 maximum, U32 bits)
{
   stream->writeUnitFloat((std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum), bits);
}

F32 readRangedFloat(BitStream* stream, F32 minimum, F32 maximum, U32 bits)
{
   return minimum + stream->readUnitFloat(bits) * (maximum - minimum);
}
} // namespace

// ---------------------------------------------------------------------------
// AudioEnvironment

void AudioEnvironment::declareFields()
{
   Parent::declareFields();
   registerField("useRoom", TypeBool, fieldOffset(&AudioEnvironment::mUseRoom));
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
   if (stream->putFlag(mUseRoom))
   {
      stream->writeUnsigned(U32(mRoom), roomBits);
      return;
   }
   writeRangedInt(stream, mRoomHF, -10000, 0, 14);
   writeRangedInt(stream, mReflections, -10000, 10000, 15);
   writeRangedInt(stream, mReverb, -10000, 2000, 14);
   writeRangedFloat(stream, mRoomRolloffFactor, 0.1f, 10.0f, 8);
   writeRangedFloat(stream, mDecayTime, 0.1f, 20.0f, 8);
   writeRangedFloat(stream, mDecayHFRatio, 0.1f, 20.0f, 8);
   writeRangedFloat(stream, mReflectionsDelay, 0.0f, 0.3f, 9);
   writeRangedFloat(stream, mReverbDelay, 0.0f, 0.1f, 7);
   writeRangedInt(stream, mRoomVolume, -10000, 0, 14);
   writeRangedFloat(stream, mEffectVolume, 0.0f, 1.0f, 8);
   writeRangedFloat(stream, mDamping, 0.0f, 2.0f, 9);
   writeRangedFloat(stream, mEnvironmentSize, 1.0f, 100.0f, 10);
   writeRangedFloat(stream, mEnvironmentDiffusion, 0.0f, 1.0f, 8);
   writeRangedFloat(stream, mAirAbsorption, -100.0f, 0.0f, 10);
   stream->writeUnsigned(U32(mFlags), 6);
}

void AudioEnvironment::unpackFromBitStream(BitStream* stream)
{
   mUseRoom = stream->getFlag();
   if (mUseRoom)
   {
      mRoom = S32(stream->readUnsigned(roomBits));
      return;
   }
   mRoomHF = readRangedInt(stream, -10000, 14);
   mReflections = readRangedInt(stream, -10000, 15);
   mReverb = readRangedInt(stream, -10000, 14);
   mRoomRolloffFactor = readRangedFloat(stream, 0.1f, 10.0f, 8);
   mDecayTime = readRangedFloat(stream, 0.1f, 20.0f, 8);
   mDecayHFRatio = readRangedFloat(stream, 0.1f, 20.0f, 8);
   mReflectionsDelay = readRangedFloat(stream, 0.0f, 0.3f, 9);
   mReverbDelay = readRangedFloat(stream, 0.0f, 0.1f, 7);
   mRoomVolume = readRangedInt(stream, -10000, 14);
   mEffectVolume = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mDamping = readRangedFloat(stream, 0.0f, 2.0f, 9);
   mEnvironmentSize = readRangedFloat(stream, 1.0f, 100.0f, 10);
   mEnvironmentDiffusion = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mAirAbsorption = readRangedFloat(stream, -100.0f, 0.0f, 10);
   mFlags = S32(stream->readUnsigned(6));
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
   writeRangedInt(stream, mDirect, -10000, 1000, 14);
   writeRangedInt(stream, mDirectHF, -10000, 0, 14);
   writeRangedInt(stream, mRoom, -10000, 1000, 14);
   writeRangedInt(stream, mHiddenLevel, -10000, 0, 14);
   writeRangedFloat(stream, mObstruction, 0.0f, 1.0f, 9);
   writeRangedFloat(stream, mObstructionLFRatio, 0.0f, 1.0f, 8);
   writeRangedFloat(stream, mOcclusion, 0.0f, 1.0f, 9);
   writeRangedFloat(stream, mOcclusionLFRatio, 0.0f, 1.0f, 8);
   writeRangedFloat(stream, mOcclusionRoomRatio, 0.0f, 10.0f, 9);
   writeRangedFloat(stream, mRoomRolloff, 0.0f, 10.0f, 9);
   writeRangedFloat(stream, mAirAbsorption, 0.0f, 10.0f, 9);
   writeRangedInt(stream, mOutsideVolumeHF, -10000, 0, 14);
   stream->writeUnsigned(U32(mFlags), 3);
}

void AudioSampleEnvironment::unpackFromBitStream(BitStream* stream)
{
   mDirect = readRangedInt(stream, -10000, 14);
   mDirectHF = readRangedInt(stream, -10000, 14);
   mRoom = readRangedInt(stream, -10000, 14);
   mHiddenLevel = readRangedInt(stream, -10000, 14);
   mObstruction = readRangedFloat(stream, 0.0f, 1.0f, 9);
   mObstructionLFRatio = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mOcclusion = readRangedFloat(stream, 0.0f, 1.0f, 9);
   mOcclusionLFRatio = readRangedFloat(stream, 0.0f, 1.0f, 8);
   mOcclusionRoomRatio = readRangedFloat(stream, 0.0f, 10.0f, 9);
   mRoomRolloff = readRangedFloat(stream, 0.0f, 10.0f, 9);
   mAirAbsorption = readRangedFloat(stream, 0.0f, 10.0f, 9);
   mOutsideVolumeHF = readRangedInt(stream, -10000, 14);
   mFlags = S32(stream->readUnsigned(3));
}
