// AudioEnvironment and AudioSampleEnvironment: EAX-style reverb parameters of
// a place and of a sound, declared by scripts and sent to clients. Nothing in
// the engine plays them; they are data for scripts and for peers.
#pragma once

#include "console/objects/simDatablock.h"

// Carries the values of an environment's network form one way or the other.
class EnvironmentFieldTransfer;

class AudioEnvironment : public SimDataBlock
{
   DECLARE_SCRIPT_CLASS(AudioEnvironment, SimDataBlock);

public:
   static void declareFields();

   void packToBitStream(BitStream* stream) override;
   void unpackFromBitStream(BitStream* stream) override;

private:
   // Every value but the preset and its flag, in their order.
   void transferRoomParameters(EnvironmentFieldTransfer& transfer);

   // With a room preset only the preset is sent.
   bool mUseRoom = true;
   S32 mRoom = 0;
   S32 mRoomHF = 0;
   S32 mReflections = 0;
   S32 mReverb = 0;
   F32 mRoomRolloffFactor = 0.1f;
   F32 mDecayTime = 0.1f;
   F32 mDecayHFRatio = 0.1f;
   F32 mReflectionsDelay = 0.0f;
   F32 mReverbDelay = 0.0f;
   S32 mRoomVolume = 0;
   F32 mEffectVolume = 0.0f;
   F32 mDamping = 0.0f;
   F32 mEnvironmentSize = 10.0f;
   F32 mEnvironmentDiffusion = 1.0f;
   F32 mAirAbsorption = 0.0f;
   S32 mFlags = 0;
};

class AudioSampleEnvironment : public SimDataBlock
{
   DECLARE_SCRIPT_CLASS(AudioSampleEnvironment, SimDataBlock);

public:
   static void declareFields();

   void packToBitStream(BitStream* stream) override;
   void unpackFromBitStream(BitStream* stream) override;

private:
   void transferFields(EnvironmentFieldTransfer& transfer);

   S32 mDirect = 0;
   S32 mDirectHF = 0;
   S32 mRoom = 0;
   // A level without a script field: only a network transfer fills it.
   S32 mHiddenLevel = 0;
   F32 mObstruction = 0.0f;
   F32 mObstructionLFRatio = 0.0f;
   F32 mOcclusion = 0.0f;
   F32 mOcclusionLFRatio = 0.0f;
   F32 mOcclusionRoomRatio = 0.0f;
   F32 mRoomRolloff = 0.0f;
   F32 mAirAbsorption = 0.0f;
   S32 mOutsideVolumeHF = 0;
   S32 mFlags = 0;
};
