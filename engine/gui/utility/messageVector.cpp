// The message vector's lines, its spectator protocol and its dump file.
#include "gui/utility/messageVector.h"

#include "console/console.h"
#include "console/library/fileObject.h"
#include "console/scriptEscapes.h"

#include <cstdio>
#include <utility>

// Keeps an ordered list of tagged lines and reports changes to callbacks registered by key.
// Registering replays the present lines as insertions and unregistering replays them as deletions,
// so a spectator can fill and empty its own mirror with the code it uses for live changes. Live
// changes reach the list first and the spectators second.
DEFINE_SCRIPT_CLASS(MessageVector);

void MessageVector::onUnregister()
{
   // A spectator may unregister (or register another) while it is told, so
   // the list is walked over a copy taken once.
   const Vector<Spectator> spectators = mSpectators;
   for (const Spectator& spectator : spectators)
   {
      // Only the spectator's view is emptied; mLines stays as it is. Going backwards keeps the
      // remaining indexes valid: 2, 1, 0 for three lines.
      for (U32 i = getNumLines(); i-- > 0;)
         spectator.callback(spectator.key, LineDeleted, i);
      spectator.callback(spectator.key, VectorDeleted, 0);
   }
   mSpectators.clear();
   Parent::onUnregister();
}

void MessageVector::tellSpectators(MessageCode code, U32 lineIndex)
{
   const Vector<Spectator> spectators = mSpectators;
   for (const Spectator& spectator : spectators)
      spectator.callback(spectator.key, code, lineIndex);
}

void MessageVector::insertLine(U32 index, const char* text, S32 tag)
{
   Line line;
   line.text = text ? text : "";
   line.tag = tag;
   // An index equal to the count appends; a larger one is not allowed, and callers must check.
   mLines.insert(mLines.begin() + index, std::move(line));
   tellSpectators(LineInserted, index);
}

void MessageVector::deleteLine(U32 index)
{
   mLines.erase(mLines.begin() + index);
   // The line is already gone here, so a callback can't read its text through this index.
   tellSpectators(LineDeleted, index);
}

void MessageVector::registerSpectator(SpectatorCallback callback, uintptr_t key)
{
   for (const Spectator& spectator : mSpectators)
      if (spectator.key == key)
         return;
   mSpectators.pushBack(Spectator{callback, key});
   for (U32 i = 0; i < getNumLines(); ++i)
      callback(key, LineInserted, i);
}

void MessageVector::unregisterSpectator(uintptr_t key)
{
   for (U32 s = 0; s < mSpectators.count(); ++s)
   {
      if (mSpectators[s].key != key)
         continue;
      // Copied, because a callback that changes mSpectators could leave a reference dangling.
      const Spectator spectator = mSpectators[s];
      for (U32 i = getNumLines(); i-- > 0;)
         spectator.callback(spectator.key, LineDeleted, i);
      // Found again: the callbacks may have changed the list.
      for (U32 t = 0; t < mSpectators.count(); ++t)
         if (mSpectators[t].key == key)
         {
            mSpectators.eraseAt(t);
            break;
         }
      return;
   }
   Con::printError("MessageVector::unregisterSpectator: tried to unregister a spectator that isn't subscribed!");
}

S32 MessageVector::findLineByTag(S32 tag) const
{
   for (U32 i = 0; i < getNumLines(); ++i)
      if (mLines[i].tag == tag)
         return S32(i);
   return -1;
}

void MessageVector::clear()
{
   // Deleting one by one tells spectators about each line, and taking the last means no others
   // shift.
   while (getNumLines() > 0)
      deleteLine(getNumLines() - 1);
}

void MessageVector::dump(const char* fileName, const char* header)
{
   Con::printNormal("Dumping message vector %s to %s...", getName() ? getName() : "", fileName);
   FileObject file;
   if (!file.openForWrite(fileName))
      return;
   if (header)
      file.writeLine(header);
   // Room for the longest case, "-2147483648 " with its terminator, 13 bytes.
   char number[16];
   std::snprintf(number, sizeof(number), "%u", getNumLines());
   file.writeLine(number);
   for (const Line& line : mLines)
   {
      std::snprintf(number, sizeof(number), "%d ", line.tag);
      file.writeLine((number + encodeEscapes(line.text.c_str())).c_str());
   }
   file.close();
}
