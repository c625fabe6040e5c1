// Tab completion of the word before the cursor at a console prompt: global
// functions, global variables, or the methods of a named object.
#include "console/console.h"

#include "console/consoleHooks.h"
#include "console/variableTable.h"
#include "console/namespace.h"
#include "platform/platformString.h"
#include "platform/winConsole.h"

namespace
{
// The size of the remembered input. completeText also caps maxLength at it, whatever buffer size
// the caller gives.
const S32 maxCompletionLength = 4096;

// What one Tab leaves for the next. The word's start and typed length stay fixed while the text
// after them changes, so cycling keeps matching what the user typed, not the last completion.
struct CompletionState
{
   // The input as the last completion left it; a Tab on the same input cycles.
   char lastInput[maxCompletionLength] = {0};
   S32 wordStart = 0;
   S32 wordLength = 0;
   // The object whose methods are completed, by id: a deleted object is then
   // simply not found again.
   char objectId[16] = {0};
};

CompletionState gCompletion;

// A '$' is no break, so it stays in the word, and completeText can tell a variable by the word's
// first character.
bool isWordBreak(char c)
{
   return c == ' ' || c == '(' || c == '.';
}
} // namespace

namespace Con
{
// With the names ecb, echo and ecma and "ec" typed, forward steps give ecb, echo, ecma and then
// nothing. Backward steps start at ecma and go down. Letter case is ignored throughout.
bool isBetterCompletion(const char* previousText, const char* best, const char* name, U32 typedLength, bool forward)
{
   if (compareStringNoCaseN(name, previousText, typedLength) != 0)
      return false;
   if (forward)
      return compareStringNoCase(name, previousText) > 0 && (!best || compareStringNoCase(name, best) < 0);
   // The word is still just what was typed, so a backward search starts from the end: the greatest
   // matching name wins.
   if (stringLength(previousText) == typedLength)
      return compareStringNoCase(name, best ? best : previousText) > 0;
   return compareStringNoCase(name, previousText) < 0 && (!best || compareStringNoCase(name, best) > 0);
}

S32 completeText(char* input, S32 cursor, S32 maxLength, bool forward)
{
   const S32 inputLength = S32(stringLength(input));
   // A buffer of fewer than two bytes has no room for a character and its terminator.
   if (inputLength == 0 || maxLength < 2)
      return cursor;
   if (maxLength > maxCompletionLength)
      maxLength = maxCompletionLength;
   if (cursor > inputLength)
      cursor = inputLength;

   CompletionState& state = gCompletion;
   SimObject* object = nullptr;
   // Any edit since the last Tab starts a new completion, and the word is found afresh. For
   // "echo(foo" with the cursor at 8, the word starts at 5 and is 3 long.
   if (compareString(input, state.lastInput) != 0)
   {
      copyStringN(state.lastInput, input, maxCompletionLength - 1);
      state.lastInput[maxCompletionLength - 1] = 0;
      S32 start = cursor;
      while (start > 0 && !isWordBreak(input[start - 1]))
         --start;
      state.wordStart = start;
      state.wordLength = cursor - start;
      state.objectId[0] = 0;
      if (start > 0 && input[start - 1] == '.')
      {
         // The dot is the first character, so no object name stands before it.
         if (start < 2)
            return cursor;
         // Dots don't stop this walk, so the whole path is taken: for "x(a.b.c" the word is "c"
         // and the object is "a.b".
         S32 objectStart = start - 1;
         while (objectStart > 0 && input[objectStart - 1] != ' ' && input[objectStart - 1] != '(')
            --objectStart;
         const S32 objectLength = start - 1 - objectStart;
         if (objectLength == 0 || !hooks.lookupObject)
            return cursor;
         // The lookup needs a terminated name, and the input has a dot there. The copy is freed
         // before the result is tested, so the early return doesn't leak it.
         char* objectName = new char[size_t(objectLength) + 1];
         copyMemory(objectName, input + objectStart, size_t(objectLength));
         objectName[objectLength] = 0;
         object = hooks.lookupObject(objectName);
         delete[] objectName;
         if (!object)
            return cursor;
         // Kept as text because the next Tab passes it to lookupObject, which takes a string.
         formatString(state.objectId, sizeof(state.objectId), "%d",
                      hooks.objectId ? S32(hooks.objectId(object)) : 0);
      }
   }
   else if (state.objectId[0])
   {
      object = hooks.lookupObject ? hooks.lookupObject(state.objectId) : nullptr;
      if (!object)
         return cursor;
   }

   // Ends the word at the cursor. Whatever followed the cursor is dropped, even when no name is
   // found.
   input[cursor] = 0;
   const char* word = input + state.wordStart;
   const U32 typedLength = U32(state.wordLength);
   const char* found = nullptr;
   if (object)
   {
      Namespace* methods = hooks.objectNamespace ? hooks.objectNamespace(object) : nullptr;
      if (methods)
         found = methods->completeName(word, typedLength, forward);
   }
   else if (word[0] == '$')
      found = gEvalState.mGlobalVars.completeName(word, typedLength, forward);
   else
      found = Namespace::globalScope()->completeName(word, typedLength, forward);

   if (found)
   {
      // With a maxLength of 10 and a word starting at 5, four characters fit at indexes 5 to 8 and
      // the terminator goes to 9. A longer name is cut.
      const S32 room = maxLength - 1 - state.wordStart;
      S32 length = S32(stringLength(found));
      if (length > room)
         length = room > 0 ? room : 0;
      copyMemory(input + state.wordStart, found, size_t(length));
      input[state.wordStart + length] = 0;
      cursor = state.wordStart + length;
   }
   // The result is remembered, not the typed line, so another Tab on the untouched input goes on
   // to the next name.
   copyStringN(state.lastInput, input, maxCompletionLength - 1);
   state.lastInput[maxCompletionLength - 1] = 0;
   return cursor;
}
} // namespace Con

namespace
{
// The console window completes typed lines with the console's names.
const bool gConsoleWindowCompletes = (WinConsole::setCompleter(&Con::completeText), true);
} // namespace
