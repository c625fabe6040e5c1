// The script methods that play particle effects: playing, stopping and the
// two fast-forwards, which answer "true <peak count> <peak time>" or "false".
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "console/console.h"
#include "platform/platformString.h"

namespace
{
// A refused run answers "false" alone, so a script has to check the first word before it reads the
// numbers.
const char* peakResult(bool done, U32 peakCount, F32 peakTime)
{
   if (!done)
      return "false";
   char* text = Con::reserveResultText(64);
   // A peak of 120 particles at 1.5 reads "true 120 1.500000".
   formatString(text, 64, "%s %d %f", "true", S32(peakCount), double(peakTime));
   return text;
}
} // namespace

K2D_SCRIPT_METHOD(k2dParticleEffect, playEffect, bool, 2, 3,
                  "([resetParticles = true]) - Plays the effect from its start.\n"
                  "@return Whether it plays (it needs emitters and a scene).")
{
   return object->playEffect(args.getBool(0, true));
}

K2D_SCRIPT_METHOD(k2dParticleEffect, stopEffect, void, 2, 4,
                  "([waitForParticles = true], [killEffect = false]) - Stops the effect, at once or once its "
                  "particles are gone, and deletes it after when told to.")
{
   // Without arguments the emission ends, the particles live out their time and the effect is
   // kept.
   object->stopEffect(args.getBool(0, true), args.getBool(1, false));
}

K2D_SCRIPT_METHOD(k2dParticleEffect, moveEffectTo, const char*, 4, 4,
                  "(moveTime, timeStep) - Plays the effect from its start and runs it to moveTime in steps.\n"
                  "@return \"true peakCount peakTime\", or \"false\".")
{
   // A refused run returns before it writes either value, so both start at 0; peakResult does not
   // read them in that case.
   U32 peakCount = 0;
   F32 peakTime = 0;
   const bool done = object->moveEffectTo(args.getFloat(0), args.getFloat(1), peakCount, peakTime);
   return peakResult(done, peakCount, peakTime);
}

K2D_SCRIPT_METHOD(k2dParticleEffect, findParticlePeak, const char*, 5, 5,
                  "(searchTime, timeStep, peakLimit) - Runs the effect from its start over searchTime in steps, "
                  "stopping early when a step's particle count exceeds the limit, and stops it.\n"
                  "@return \"true peakCount peakTime\", or \"false\".")
{
   U32 peakCount = 0;
   F32 peakTime = 0;
   // The limit is read as a signed number and converted: -1 becomes 4294967295, which no particle
   // count can exceed, so the search covers the whole time.
   const bool done =
      object->findParticlePeak(args.getFloat(0), args.getFloat(1), U32(args.getInt(2)), peakCount, peakTime);
   // A run cut short by the limit also answers "true", with the highest count that stayed within
   // the limit.
   return peakResult(done, peakCount, peakTime);
}
