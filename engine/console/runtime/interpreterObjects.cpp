// The interpreter's declarations and objects: function declarations with the
// documentation texts before them, object declarations from creation to
// registration, internal children, field reads and writes on the general road
// (the field sites' caches answer the rest in the dispatch loop), tagged texts
// and breakpoints.
#include "console/runtime/codeRun.h"

#include "console/console.h"
#include "console/debuggerHooks.h"
#include "console/declarationPlace.h"
#include "platform/platformString.h"

#include <string>

std::string gFieldIndex;
std::string gPreviousFieldIndex;

namespace
{
// Component reads and writes are built here; they grow as needed.
std::string gComponentText;

// Vector component names ("x", "y", "z") as word numbers; -1 for other fields.
S32 componentIndex(StringEntry field)
{
   static const StringEntry x = StringTable::intern("x", false);
   static const StringEntry y = StringTable::intern("y", false);
   static const StringEntry z = StringTable::intern("z", false);
   return field == x ? 0 : field == y ? 1 : field == z ? 2 : -1;
}

// Word `index` of text, words separated by single blanks (two blanks make an
// empty word); false when the text has fewer words.
bool findWord(const char* text, S32 index, const char*& start, size_t& length)
{
   const char* at = text;
   for (S32 i = 0; i < index; ++i)
   {
      at = findChar(at, ' ');
      if (!at)
         return false;
      ++at;
   }
   const char* end = findChar(at, ' ');
   start = at;
   length = end ? size_t(end - at) : stringLength(at);
   return true;
}

// text with word `index` replaced by value; missing words are added as blanks.
void replaceWord(const char* text, S32 index, const char* value, std::string& out)
{
   out.assign(text);
   size_t position = 0;
   for (S32 i = 0; i < index; ++i)
   {
      const size_t blank = out.find(' ', position);
      if (blank == std::string::npos)
      {
         out.append(size_t(index - i), ' ');
         out.append(value);
         return;
      }
      position = blank + 1;
   }
   const size_t end = out.find(' ', position);
   out.replace(position, end == std::string::npos ? std::string::npos : end - position, value);
}

// The "file (line)" of the declaration instruction at `at` of a block.
void writeDeclarationPlace(const void* block, U32 at, char* buffer, size_t size)
{
   const char* text = static_cast<const CodeBlock*>(block)->fileLine(at);
   size_t length = stringLength(text);
   if (length > size - 1)
      length = size - 1;
   copyMemory(buffer, text, length);
   buffer[length] = 0;
}

const char* previousFieldValue(SimObject* previousObject, StringEntry previousField)
{
   return Con::hooks.lookupFieldValue
             ? orEmpty(Con::hooks.lookupFieldValue(previousObject, previousField, gPreviousFieldIndex.c_str(), nullptr))
             : "";
}
} // namespace

// ---------------------------------------------------------------------------
// Declarations

U32 CodeRun::declareFunction(U32 at)
{
   const CodeWord* operands = code + at + 1;
   const StringEntry name = nameOperand(operands[0]);
   const StringEntry declaredNamespace = nameOperand(operands[1]);
   const StringEntry package = nameOperand(operands[2]);
   const bool hasBody = operands[3] != 0;
   const U32 end = U32(operands[4]);
   if (!noCalls && name)
   {
      // A function lands in the namespaces as they are without packages.
      Namespace::unlinkPackages();
      Namespace* target = Namespace::find(declaredNamespace, package);
      target->addScriptFunction(name, Ref<CodeBlock>(&block), hasBody ? at + 1 : 0, functionDoc);
      if (classDoc && declaredNamespace && declaredNamespace == className)
      {
         if (target->mDocumentationOwned)
            delete[] const_cast<char*>(target->mDocumentation);
         target->mDocumentation = duplicateString(classDoc);
         target->mDocumentationOwned = true;
         classDoc = nullptr;
         className = nullptr;
      }
      Namespace::relinkPackages();
      functionDoc = nullptr;
   }
   return end;
}

void CodeRun::takeDocumentation(const char* text)
{
   // "@class Name text" (or "\class") documents a class; anything else the
   // next function.
   const char* marker = findSubstring(text, "@class");
   if (!marker)
      marker = findSubstring(text, "\\class");
   if (!marker)
   {
      functionDoc = text;
      return;
   }
   const char* nameStart = marker;
   for (U32 i = 0; i < 7 && *nameStart; ++i)
      ++nameStart;
   const char* nameEnd = nameStart;
   while (*nameEnd && *nameEnd != ' ' && *nameEnd != '\n' && nameEnd - nameStart < 127)
      ++nameEnd;
   className = StringTable::internN(nameStart, size_t(nameEnd - nameStart), false);
   classDoc = *nameEnd ? nameEnd + 1 : nameEnd;
}

U32 CodeRun::createObject(U32 at)
{
   const CodeWord* operands = code + at + 1;
   const StringEntry parentName = nameOperand(operands[0]);
   const bool isDatablock = operands[1] != 0;
   const bool isInternalName = operands[2] != 0;
   const bool isMessage = operands[3] != 0;
   const U32 failIndex = U32(operands[4]);
   // The frame stays open while the object is made: script its arguments run
   // (a component attached by name) writes its texts above them.
   gStringStack.getArgs("", callArgc, callArgv, false);
   SimObject* created = nullptr;
   if (!noCalls && Con::hooks.createObject)
   {
      const DeclarationPlace where(&writeDeclarationPlace, &block, at);
      created = Con::hooks.createObject(callArgc, callArgv, parentName, isDatablock, isInternalName, isMessage,
                                        where);
   }
   else if (!noCalls)
      Con::printError("%s: Unable to instantiate non-conobject class %s.", block.fileLine(at),
                      callArgc > 1 ? callArgv[1] : "");
   gStringStack.popFrame();
   if (!created)
      return failIndex;
   creations.emplace_back();
   creations.back().object = created;
   creations.back().failIndex = failIndex;
   return at + 6;
}

U32 CodeRun::addObject(U32 at, bool root, U32 enclosingId, U32& id)
{
   functionDoc = nullptr;
   classDoc = nullptr;
   className = nullptr;
   id = 0;
   if (creations.empty())
      return at + 2;
   SimObject* const created = creations.back().object;
   const U32 failIndex = creations.back().failIndex;
   creations.pop_back();
   if (created && Con::hooks.addObject)
   {
      const DeclarationPlace where(&writeDeclarationPlace, &block, at);
      id = Con::hooks.addObject(created, root, enclosingId, where);
   }
   // Failed, or gone before it was registered: the children are skipped
   // and the declaration's value stays 0.
   return id ? at + 2 : failIndex;
}

void CodeRun::dropUnregisteredCreations()
{
   for (ObjectCreation& creation : creations)
   {
      if (creation.object && !creation.object->isRegistered())
         delete creation.object.get();
   }
}

// ---------------------------------------------------------------------------
// Objects and fields

U32 CodeRun::internalChildId(SimObject* object, bool searchDescendants, U32 at)
{
   U32 id = 0;
   const StringEntry internalName = gStringStack.internText();
   if (!Con::hooks.findInternalChild || !Con::hooks.findInternalChild(object, internalName, searchDescendants, &id))
   {
      const char* objectClass = Con::hooks.objectClassName ? Con::hooks.objectClassName(object) : "";
      Con::printErrorOfType(ConsoleMessageScript, "%s: Attempt to use -> on non-group %s of class %s.",
                            block.fileLine(at), objectNameText(object), orEmpty(objectClass));
      id = 0;
   }
   return id;
}

const char* CodeRun::readField(SimObject* object, StringEntry field, SimObject* previousObject,
                               StringEntry previousField, TextNumbers& numbers)
{
   if (object)
      return Con::hooks.lookupFieldValue
                ? orEmpty(Con::hooks.lookupFieldValue(object, field, gFieldIndex.c_str(), &numbers))
                : "";
   // A vector text in a variable or field: x, y and z are its words.
   const char* source = previousObject && previousField && Con::hooks.lookupFieldValue
                           ? previousFieldValue(previousObject, previousField)
                           : gStringStack.currentText();
   const S32 word = componentIndex(field);
   const char* start;
   size_t length;
   if (*source && word >= 0 && findWord(source, word, start, length))
      gComponentText.assign(start, length);
   else
      gComponentText.clear();
   return gComponentText.c_str();
}

void CodeRun::writeField(SimObject* object, StringEntry field, SimObject* previousObject, StringEntry previousField,
                         VariableEntry* variable)
{
   if (object)
   {
      if (Con::hooks.assignFieldValue)
         Con::hooks.assignFieldValue(object, field, gFieldIndex.c_str(), gStringStack.currentText(),
                                     gStringStack.currentNumbers());
      return;
   }
   const S32 word = componentIndex(field);
   const bool fromField = previousObject && previousField;
   if (word < 0 || (!fromField && !variable))
      return;
   // The new word first: reading a number variable's text reuses the place of
   // the current text.
   const std::string value(gStringStack.currentText());
   const char* old = fromField ? previousFieldValue(previousObject, previousField) : variable->getText();
   replaceWord(old, word, value.c_str(), gComponentText);
   if (fromField)
   {
      if (Con::hooks.assignFieldValue)
         Con::hooks.assignFieldValue(previousObject, previousField, gPreviousFieldIndex.c_str(),
                                     gComponentText.c_str(), TextNumbers::unknown());
   }
   else
      variable->setText(gComponentText.c_str());
   gStringStack.setText(value.c_str());
}

// ---------------------------------------------------------------------------
// Tagged texts and breakpoints

void CodeRun::loadTaggedText(U32 at, const char* strings)
{
   char* literal = const_cast<char*>(strings) + code[at + 1];
   // Run through a breakpoint, the instruction stays where it is.
   if (code[at] == OP_LoadTaggedText)
      code[at] = OP_LoadText;
   if (U8(literal[0]) != 1 && Con::hooks.addTaggedString)
   {
      // The literal becomes byte 1 and its tag id, within the 7 bytes kept for it.
      char id[16];
      const S32 digits = formatString(id, sizeof(id), "%u", Con::hooks.addTaggedString(literal));
      if (digits <= 5)
      {
         literal[0] = 1;
         copyMemory(literal + 1, id, size_t(digits) + 1);
      }
   }
   gStringStack.setText(literal);
}

U32 CodeRun::breakAt(U32 at)
{
   markCallSite(at);
   U32 line;
   U32 replaced;
   block.lineForInstruction(at, line, replaced);
   if (!line)
      return OP_Invalid;
   if (Con::debugger.onBreakInstruction)
      Con::debugger.onBreakInstruction(&block, line);
   return replaced;
}
