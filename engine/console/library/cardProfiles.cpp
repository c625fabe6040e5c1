// The card-profile pass: the registered lists, matching, the preferences an
// entry or the defaults set, the scored generic script and the device rules.
#include "console/library/cardProfiles.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "platform/glBinding.h"
#include "platform/processor.h"

#include <cstring>
#include <vector>

namespace
{
// Evaluates the profile scripts, which fill two lists through add and addOS, and turns the first
// entry that fits the card into preference variables. apply drives the pass: a card without a
// script of its own gets the defaults and a generic script picked by score and clock. The card's
// script and the device rules follow only when the card differs from the one last stored. Both
// lists live for one pass and are emptied at its end.
std::vector<CardProfile> gCardProfiles;
std::vector<OSCardProfile> gOSCardProfiles;

// The earliest registered entry wins, so a narrow one has to be registered before a "*" entry of
// the same vendor. Both texts are matched as case-sensitive substrings, and "*" is special for the
// renderer only. The result points into the vector and dies when the list grows or is cleared.
template <typename Profile>
const Profile* firstMatch(const std::vector<Profile>& profiles, const char* vendor, const char* renderer)
{
   for (const Profile& profile : profiles)
      if (std::strstr(vendor, profile.vendor.c_str()) &&
          (profile.renderer == "*" || std::strstr(renderer, profile.renderer.c_str())))
         return &profile;
   return nullptr;
}

void setPreferences(const CardProfile& profile)
{
   Con::writeBoolVariable("$pref::Video::safeModeOn", profile.safeMode);
   // The "disable" preferences hold the opposite of the profile's flag: lockArray true writes
   // false here.
   Con::writeBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", !profile.lockArray);
   Con::writeBoolVariable("$pref::OpenGL::disableSubImage", !profile.subImage);
   Con::writeBoolVariable("$pref::QS::fogTexture", profile.fogTexture);
   Con::writeBoolVariable("$pref::OpenGL::noEnvColor", profile.noEnvColor);
   Con::writeBoolVariable("$pref::Video::clipHigh", profile.clipHigh);
   // The profile's deleteContext flag chose only for one old system (NT 5);
   // everywhere else the context is deleted with the window.
   Con::writeBoolVariable("$pref::Video::deleteContext", true);
   Con::writeBoolVariable("$pref::OpenGL::disableARBTextureCompression", !profile.texCompress);
   Con::writeBoolVariable("$pref::Interior::lockArrays", profile.interiorLock);
   Con::writeBoolVariable("$pref::QS::skipFirstFog", profile.skipFirstFog);
   Con::writeBoolVariable("$pref::Video::only16", profile.only16);
   Con::writeBoolVariable("$pref::OpenGL::noDrawArraysAlpha", profile.noArraysAlpha);
}

// The defaults of a card without a profile script of its own.
CardProfile defaultProfile()
{
   CardProfile profile;
   profile.safeMode = true;
   profile.lockArray = true;
   profile.subImage = true;
   profile.fogTexture = false;
   profile.noEnvColor = false;
   profile.clipHigh = false;
   profile.deleteContext = true;
   profile.texCompress = true;
   profile.interiorLock = true;
   profile.skipFirstFog = false;
   profile.only16 = false;
   profile.noArraysAlpha = false;
   return profile;
}
} // namespace

namespace CardProfiles
{
void add(const CardProfile& profile)
{
   gCardProfiles.push_back(profile);
}

void addOS(const OSCardProfile& profile)
{
   gOSCardProfiles.push_back(profile);
}

size_t count()
{
   return gCardProfiles.size();
}

size_t countOS()
{
   return gOSCardProfiles.size();
}

S32 cardScore()
{
   const GLCapabilities& caps = gGLCapabilities;
   // With each capability as 0 or 1, multitexture and compiled vertex arrays alone give 5 * (5 * 2
   // + 3) = 65.
   return 5 * (5 * (1 + caps.arbMultitexture) + 2 * caps.nvVertexArrayRange + 3 * caps.extCompiledVertexArray +
               caps.fxt1TextureCompression + caps.extTextureCompressionS3tc + caps.arbTextureCompression +
               caps.extPackedPixels + caps.extTextureEnvCombine);
}

const char* scoredProfileScript(S32 score, U32 clockMHz)
{
   static const struct
   {
      U32 speedBelow;
      S32 bonus;
   } kSpeedBonus[] = {{400, 0}, {600, 5}, {800, 10}, {1000, 15}};
   static const struct
   {
      S32 totalUpTo;
      const char* script;
   } kScripts[] = {{33, "LowProfile.cs"}, {66, "MediumProfile.cs"}, {100, "HighProfile.cs"}};

   // Stands for clocks of 1000 and up, which no row covers. The limits are exclusive: 400 already
   // earns 5. A score of 60 at 500 MHz totals 65 and gets the medium script; at 700 MHz it totals
   // 70 and gets the high one.
   S32 bonus = kSpeedBonus[3].bonus;
   for (const auto& row : kSpeedBonus)
      if (row.speedBelow > clockMHz)
      {
         bonus = row.bonus;
         break;
      }
   for (const auto& row : kScripts)
      if (row.totalUpTo >= score + bonus)
         return row.script;
   // Reached by totals above 100, such as a score of 100 with a bonus of 15.
   return kScripts[2].script;
}

void runProfileScript(const char* fileName)
{
   FileStream stream;
   if (!stream.openFile(fileName, File::Read))
      return;
   std::string text(stream.totalSize(), '\0');
   const bool read = text.empty() || stream.readExactly(U32(text.size()), &text[0]);
   // Closed before the evaluation, so the file is not held open while its script runs.
   stream.closeFile();
   if (read)
      Con::callScriptFunction(2, "eval", text.c_str());
}

void apply(const char* vendor, const char* renderer)
{
   runProfileScript("CardProfiles.cs");
   // The system is the NT platform from version 6 on: its scripts are the
   // "W2K" ones.
   const char* processorWord = std::strstr(gProcessorInfo.name, "AMD") ? "AMD" : "Intel";
   runProfileScript((std::string(processorWord) + "W2KCardProfiles.cs").c_str());

   const CardProfile* match = firstMatch(gCardProfiles, vendor, renderer);
   // Copied out of the list, because a script run further down may register more cards and move
   // the entries.
   const std::string proFile = match ? match->proFile : std::string();
   if (match)
      setPreferences(*match);
   S32 score = 0;
   if (proFile.empty())
   {
      // Also reached by a matched entry with an empty proFile, whose preferences the defaults then
      // replace. The score is computed only here, since nothing else reads it.
      setPreferences(defaultProfile());
      score = cardScore();
   }

   Con::writeVariable("$pref::Video::profiledVendor", vendor);
   Con::writeVariable("$pref::Video::profiledRenderer", renderer);

   if (!Con::readBoolVariable("$DisableSystemProfiling", false) &&
       (std::strcmp(vendor, Con::readVariable("$pref::Video::defaultsVendor")) != 0 ||
        std::strcmp(renderer, Con::readVariable("$pref::Video::defaultsRenderer")) != 0))
   {
      // The joined name is a temporary that lives until the call returns, so its c_str() stays
      // valid throughout.
      runProfileScript(proFile.empty() ? scoredProfileScript(score, gProcessorInfo.clockMHz)
                                       : (proFile + ".cs").c_str());
      // Looked up after the card's script, so rules registered by that script count too. Without a
      // match all three preferences become true.
      const OSCardProfile* rules = firstMatch(gOSCardProfiles, vendor, renderer);
      Con::writeBoolVariable("$pref::Video::allowOpenGL", rules ? rules->allowOpenGL : true);
      Con::writeBoolVariable("$pref::Video::allowD3D", rules ? rules->allowD3D : true);
      Con::writeBoolVariable("$pref::Video::preferOpenGL", rules ? rules->preferOpenGL : true);
      // The texts of this call may be the variables' own; copy before writing.
      const std::string vendorText = vendor;
      const std::string rendererText = renderer;
      Con::writeVariable("$pref::Video::defaultsVendor", vendorText.c_str());
      Con::writeVariable("$pref::Video::defaultsRenderer", rendererText.c_str());
   }

   // Entries left over would come first in the next pass and win over the newly registered ones.
   gCardProfiles.clear();
   gOSCardProfiles.clear();
}
} // namespace CardProfiles
