// SoundDescription: how a sound plays, as an AudioDescription declares it and
// as the audio layer copies it into every sound it makes.
#pragma once

#include "math/point3.h"
#include "platform/types.h"

struct SoundDescription
{
   // Linear, 0..1.
   F32 volume = 1.0f;
   bool isLooping = false;
   // Played from a stream instead of a whole buffer.
   bool isStreaming = false;
   // Placed in the world; the distances and the cone count only then.
   bool is3D = false;
   F32 referenceDistance = 1.0f;
   F32 maxDistance = 100.0f;
   // Degrees.
   S32 coneInsideAngle = 360;
   S32 coneOutsideAngle = 360;
   F32 coneOutsideVolume = 1.0f;
   Point3F coneVector = Point3F(0, 0, 1);
   // Carried for scripts and peers; the audio layer doesn't use these four.
   F32 environmentLevel = 0.0f;
   S32 loopCount = -1;
   S32 minLoopGap = 0;
   S32 maxLoopGap = 0;
   // The channel (0..31) whose volume applies.
   S32 type = 0;
};
