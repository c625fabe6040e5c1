// Card profiles: the tables the game's profile scripts register for known
// graphics cards, and the pass the OpenGL device runs when it starts with a
// card it has not profiled: it runs the profile scripts, sets a dozen
// rendering preferences from the matching entry (or defaults), runs the
// card's own script or one chosen by a score, and decides which display
// devices the video layer may use.
#pragma once

#include "platform/types.h"

#include <string>

struct CardProfile
{
   std::string vendor;
   // "*" matches every renderer.
   std::string renderer;
   bool safeMode, lockArray, subImage, fogTexture, noEnvColor, clipHigh, deleteContext, texCompress, interiorLock,
      skipFirstFog, only16, noArraysAlpha;
   // The card's script without ".cs"; empty for none.
   std::string proFile;
};

struct OSCardProfile
{
   std::string vendor;
   std::string renderer;
   bool allowOpenGL, allowD3D, preferOpenGL;
};

namespace CardProfiles
{
// The profiling pass for the card of these OpenGL strings.
void apply(const char* vendor, const char* renderer);
// Evaluates the whole file from the working directory; a missing one is
// skipped silently.
void runProfileScript(const char* fileName);

// What the profile scripts register while a pass runs.
void add(const CardProfile& profile);
void addOS(const OSCardProfile& profile);
size_t count();
size_t countOS();

// The score of the current capability record, 25 to 100.
S32 cardScore();
// The generic script for a score and processor clock.
const char* scoredProfileScript(S32 score, U32 clockMHz);
} // namespace CardProfiles
