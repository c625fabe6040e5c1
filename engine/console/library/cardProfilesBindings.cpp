// The script functions the profile scripts register cards with:
// addCardProfile and addOSCardProfile.
#include "console/library/cardProfiles.h"
#include "console/scriptBinding.h"

// Turns each script call into one entry appended to a CardProfiles list, for the pass that is
// running to search. The argument limits count the function's own name, so 16 means fifteen
// values, numbered from 0 in args.
SCRIPT_FUNCTION(addCardProfile, void, 16, 16,
                "(vendor, renderer, safeMode, lockArray, subImage, fogTexture, noEnvColor, clipHigh, deleteContext, "
                "texCompress, interiorLock, skipFirstFog, only16, noArraysAlpha, proFile) Registers a graphics "
                "card's preferences and profile script.")
{
   CardProfile profile;
   profile.vendor = args.text(0);
   profile.renderer = args.text(1);
   // The order must follow the script's arguments, as flag i takes argument 2 + i: safeMode reads
   // argument 2 and noArraysAlpha argument 13.
   bool* const flags[] = {&profile.safeMode,      &profile.lockArray,     &profile.subImage,     &profile.fogTexture,
                          &profile.noEnvColor,    &profile.clipHigh,      &profile.deleteContext, &profile.texCompress,
                          &profile.interiorLock,  &profile.skipFirstFog,  &profile.only16,       &profile.noArraysAlpha};
   for (S32 i = 0; i < 12; ++i)
      *flags[i] = args.getBool(2 + i);
   profile.proFile = args.text(14);
   CardProfiles::add(profile);
}

SCRIPT_FUNCTION(addOSCardProfile, void, 6, 6,
                "(vendor, renderer, allowOpenGL, allowD3D, preferOpenGL) Registers which display devices a graphics "
                "card may use.")
{
   // The values fill the struct by position, so this line depends on the field order of
   // OSCardProfile.
   CardProfiles::addOS(OSCardProfile{args.text(0), args.text(1), args.getBool(2), args.getBool(3), args.getBool(4)});
}
