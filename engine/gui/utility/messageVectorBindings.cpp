// The script methods of MessageVector. Line indexes from scripts are compared
// with the count as unsigned numbers, so negative ones are out of range.
#include "gui/utility/messageVector.h"

#include "console/console.h"
#include "console/scriptBinding.h"

// Lets scripts edit and query a message vector. Positions and emptiness are checked here, because
// the vector's own insertLine and deleteLine use the index unchecked. Failures come back as false,
// an empty string, 0 or -1, and some also print a console error.
SCRIPT_METHOD(MessageVector, clear, void, 2, 2, "() Deletes every line, the last first.")
{
   object->clear();
}

SCRIPT_METHOD(MessageVector, pushBackLine, void, 4, 4, "(msg, tag) Appends a line.")
{
   // The count taken before the insertion is the index just past the last line.
   object->insertLine(object->getNumLines(), args.text(0), args.getInt(1));
}

SCRIPT_METHOD(MessageVector, popBackLine, bool, 2, 2, "() Deletes the last line.")
{
   // On an empty vector the count minus one would wrap to 4294967295 and erase far outside the
   // list.
   if (object->getNumLines() == 0)
   {
      Con::printError("MessageVector::popBackLine(): underflow");
      return false;
   }
   object->deleteLine(object->getNumLines() - 1);
   return true;
}

SCRIPT_METHOD(MessageVector, pushFrontLine, void, 3, 4, "(msg [, tag]) Inserts a line before the first.")
{
   object->insertLine(0, args.text(0), args.getInt(1, 0));
}

SCRIPT_METHOD(MessageVector, popFrontLine, bool, 2, 2, "() Deletes the first line.")
{
   // Index 0 exists only when there is at least one line.
   if (object->getNumLines() == 0)
   {
      Con::printError("MessageVector::popFrontLine(): underflow");
      return false;
   }
   object->deleteLine(0);
   return true;
}

SCRIPT_METHOD(MessageVector, insertLine, bool, 4, 5, "(pos, msg [, tag]) Inserts a line at pos.")
{
   const U32 position = U32(args.getInt(0));
   // The count itself is allowed and appends: with 3 lines, 0 to 3 pass, while -1 becomes
   // 4294967295 and fails.
   if (position > object->getNumLines())
      return false;
   object->insertLine(position, args.text(1), args.getInt(2, 0));
   return true;
}

SCRIPT_METHOD(MessageVector, deleteLine, bool, 3, 3, "(lineIndex) Deletes the line.")
{
   const U32 index = U32(args.getInt(0));
   // Stricter than insertion, since the index must name an existing line: with 3 lines, 3 is
   // refused.
   if (index >= object->getNumLines())
      return false;
   object->deleteLine(index);
   return true;
}

SCRIPT_METHOD(MessageVector, dump, void, 3, 4, "(filename [, header]) Writes the lines to a file.")
{
   object->dump(args.text(0), args.has(1) ? args.text(1) : nullptr);
}

SCRIPT_METHOD(MessageVector, getNumLines, S32, 2, 2, "() The number of lines.")
{
   return S32(object->getNumLines());
}

SCRIPT_METHOD(MessageVector, getLineTextByTag, const char*, 3, 3, "(tag) The text of the first line with the tag.")
{
   const S32 index = object->findLineByTag(args.getInt(0));
   // An unknown tag looks the same as a line with empty text; getLineIndexByTag tells them apart
   // by returning -1.
   if (index < 0)
      return "";
   return Con::copyResultText(object->getLine(U32(index)).text.c_str());
}

SCRIPT_METHOD(MessageVector, getLineIndexByTag, S32, 3, 3, "(tag) The index of the first line with the tag.")
{
   return object->findLineByTag(args.getInt(0));
}

SCRIPT_METHOD(MessageVector, getLineText, const char*, 3, 3, "(line) The line's text.")
{
   const U32 index = U32(args.getInt(0));
   if (index >= object->getNumLines())
   {
      Con::printError("MessageVector::getLineText(con): out of bounds line");
      return "";
   }
   return Con::copyResultText(object->getLine(index).text.c_str());
}

SCRIPT_METHOD(MessageVector, getLineTag, S32, 3, 3, "(line) The line's tag.")
{
   const U32 index = U32(args.getInt(0));
   if (index >= object->getNumLines())
   {
      Con::printError("MessageVector::getLineTag(con): out of bounds line");
      // 0 is also the tag of lines inserted without one, so the result alone doesn't show a
      // failure.
      return 0;
   }
   return object->getLine(index).tag;
}
