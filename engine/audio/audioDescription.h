// AudioDescription: the datablock that says how a sound plays (volume,
// looping, streaming, 3-D distances and cone, channel). Adding it clamps the
// values into their ranges; it travels to clients in a bit stream.
#pragma once

#include "audio/soundDescription.h"
#include "console/objects/simDatablock.h"

class AudioDescription : public SimDataBlock
{
   DECLARE_SCRIPT_CLASS(AudioDescription, SimDataBlock);

public:
   static void declareFields();

   bool onAdd() override;
   void packToBitStream(BitStream* stream) override;
   void unpackFromBitStream(BitStream* stream) override;

   const SoundDescription& description() const { return mDescription; }

private:
   SoundDescription mDescription;
};
