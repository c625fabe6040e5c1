// MessageVector: a script-filled list of text lines, each with an integer tag,
// that tells its registered spectators (the chat display among them) about
// every line inserted or deleted and about its own removal.
#pragma once

#include "console/objects/simObject.h"
#include "core/tVector.h"

#include <cstdint>
#include <string>
#include <vector>

class MessageVector : public SimObject
{
   DECLARE_SCRIPT_CLASS(MessageVector, SimObject);

public:
   enum MessageCode : U32
   {
      LineInserted = 0,
      LineDeleted = 1,
      VectorDeleted = 2
   };

   // Spectators are told (key, code, line index); the key is pointer-sized.
   using SpectatorCallback = void (*)(uintptr_t key, MessageCode code, U32 lineIndex);

   struct Line
   {
      std::string text;
      S32 tag = 0;
   };

   void onUnregister() override;

   virtual void insertLine(U32 index, const char* text, S32 tag);
   virtual void deleteLine(U32 index);

   // A key already registered is left as it is; a new spectator is told
   // "inserted" for every line, first to last.
   void registerSpectator(SpectatorCallback callback, uintptr_t key);
   // Tells the spectator "deleted" for every line, last to first, then drops it.
   void unregisterSpectator(uintptr_t key);

   U32 getNumLines() const { return U32(mLines.size()); }
   const Line& getLine(U32 index) const { return mLines[index]; }
   // -1 when no line has the tag.
   S32 findLineByTag(S32 tag) const;
   void clear();
   // Writes the header (when given), the count and every line as
   // "<tag> <escaped text>" through a FileObject, to the file the name writes.
   void dump(const char* fileName, const char* header);

private:
   struct Spectator
   {
      SpectatorCallback callback;
      uintptr_t key;
   };

   void tellSpectators(MessageCode code, U32 lineIndex);

   std::vector<Line> mLines;
   Vector<Spectator> mSpectators;
};
