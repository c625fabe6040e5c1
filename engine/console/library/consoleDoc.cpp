// Printing namespaces, their entries and class fields as pseudo-source (the two
// script functions that do it are in consoleDocBindings.cpp).
#include "console/library/consoleDoc.h"

#include "console/console.h"
#include "console/objects/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
// Prints namespaces to the console as class declarations with documentation comments. dumpClasses
// puts the namespaces in order and hands each named one to DocPrinter::printClass, which writes
// the header, the entries, the class fields and the field notes; dumpFunctions puts the global
// scope and its parents into one block. The printer carries the two flags that select script and
// engine parts, and remembers between entries whether a group is open. Text goes out as an
// argument of "%s", so percent signs in documentation stay literal.
void printLine(const std::string& line)
{
   Con::printNormal("%s", line.c_str());
}

// One dump's printing state: whether a group of entries is open.
class DocPrinter
{
public:
   DocPrinter(bool dumpScript, bool dumpEngine) : mDumpScript(dumpScript), mDumpEngine(dumpEngine), mGroupOpen(false)
   {
   }

   void printEntries(const Namespace* space);
   void printClass(Namespace* space);
   void printGlobalFunctions();

private:
   void printEntry(const NamespaceEntry* entry);
   void printGroupMarker(const char* name, const char* description);
   void printClassHeader(const char* documentation, const char* name, const char* parent, bool stub);
   void printFields(const AbstractClassRep* record);
   void printFieldNotes(const char* documentation);

   bool mDumpScript;
   bool mDumpEngine;
   // Kept from one namespace to the next within a dump, so markers have to be paired inside each
   // namespace; an odd one would swap opening and closing in those that follow.
   bool mGroupOpen;
};

const char* typeWord(S32 kind)
{
   switch (kind)
   {
   case NamespaceEntry::ScriptFunction: return "Script";
   case NamespaceEntry::StringKind: return "string";
   case NamespaceEntry::IntKind: return "int";
   case NamespaceEntry::FloatKind: return "float";
   case NamespaceEntry::VoidKind: return "void";
   case NamespaceEntry::BoolKind: return "bool";
   }
   return "";
}

// The usage text split into the argument list and the documentation.
void splitUsage(const char* name, const char* usage, std::string& arguments, std::string& documentation)
{
   const char* open = std::strchr(usage, '(');
   const char* close = std::strchr(usage, ')');
   const char* dot = std::strchr(usage, '.');
   const char* start = usage;
   while (*start == ' ')
      ++start;
   if (*start == '(')
   {
      // "(x, y) Adds both" gives "x, y" and " Adds both", with the blank kept. The list ends at
      // the first ')', so nested brackets cut it short. Without any ')' both results are empty.
      arguments = close ? std::string(start + 1, close) : std::string();
      documentation = close ? close + 1 : "";
      return;
   }
   const char* named = (name && *name) ? std::strstr(usage, name) : nullptr;
   const bool bracketed = open && close && open < close;
   // A bracket later in the text is an argument list only if a dot or the entry's name stands
   // before it. "obj.move(a) Moves it" gives "a" and " Moves it", while "Sets the size (in
   // pixels)" has neither and stays documentation as a whole.
   if (bracketed && ((dot && dot < open) || (named && named < open)))
   {
      arguments.assign(open + 1, close);
      documentation = close + 1;
      return;
   }
   arguments.clear();
   documentation = usage;
}

// The parent a class shows: the next namespace up that is no package layer.
Namespace* shownParent(const Namespace* space)
{
   Namespace* parent = space->parent();
   while (parent && parent->package())
      parent = parent->parent();
   return parent;
}

void printGroupOpening(const char* name, const char* description)
{
   printLine("");
   printLine(std::string("   /*! @name ") + (name ? name : ""));
   if (description && *description)
   {
      printLine("   ");
      printLine(std::string("   ") + description);
   }
   // Ends the comment begun at "@name", but the documentation group stays open until
   // printGroupClosing prints its "@}".
   printLine("   @{ */");
}

void printGroupClosing()
{
   printLine("   /// @}");
   printLine("");
}

// Group markers come in pairs: the first of a pair opens the group.
void DocPrinter::printGroupMarker(const char* name, const char* description)
{
   if (mGroupOpen)
      printGroupClosing();
   else
      printGroupOpening(name, description);
   mGroupOpen = !mGroupOpen;
}

void DocPrinter::printEntry(const NamespaceEntry* entry)
{
   std::string arguments;
   std::string documentation;
   splitUsage(entry->mName, entry->mUsage ? entry->mUsage : "", arguments, documentation);
   // Documentation that is empty or begins with ';' is left out; the declaration is printed all
   // the same.
   if (!documentation.empty() && documentation[0] != ';')
      printLine("   /*! " + documentation + " */");
   printLine(std::string("   virtual ") + typeWord(entry->mKind) + " " + entry->mName + "(" + arguments + ") {}");
}

void DocPrinter::printEntries(const Namespace* space)
{
   // The test for native entries needs their kinds to be numbered together from StringKind to
   // BoolKind. A kind outside that range, other than a script function or a marker, is skipped
   // without a message. Markers count as engine output.
   for (const NamespaceEntry* entry = space->ownEntries(); entry; entry = entry->mNext)
   {
      if (entry->mKind == NamespaceEntry::ScriptFunction)
      {
         if (mDumpScript)
            printEntry(entry);
      }
      else if (entry->mKind >= NamespaceEntry::StringKind && entry->mKind <= NamespaceEntry::BoolKind)
      {
         if (mDumpEngine)
            printEntry(entry);
      }
      else if (entry->mKind == NamespaceEntry::GroupMarker && mDumpEngine)
         printGroupMarker(entry->mGroupName, entry->mUsage);
   }
}

void DocPrinter::printClassHeader(const char* documentation, const char* name, const char* parent, bool stub)
{
   if (stub)
   {
      printLine("/// Stub class");
      printLine("/// ");
      printLine("/// @note This is a stub class to ensure a proper class hierarchy. No ");
      printLine("///       information was available for this class.");
   }
   else if (documentation)
   {
      printLine("/*!");
      // Outlives the single line on purpose: after a "field" tag the untagged lines below it are
      // dropped too, until a line with another tag, such as "@brief", sets it anew.
      std::string tag;
      for (const char* line = documentation; line;)
      {
         const char* end = std::strchr(line, '\n');
         const std::string text = end ? std::string(line, end) : std::string(line);
         // Only the first marker of a line decides, and a backslash is looked for only when the
         // line has no '@'.
         size_t marker = text.find('@');
         if (marker == std::string::npos)
            marker = text.find('\\');
         if (marker != std::string::npos)
            tag = text.substr(marker + 1, 5);
         if (tag != "field")
            printLine(text);
         // A line without a newline is the last one and ends the loop.
         line = end ? end + 1 : nullptr;
      }
      printLine(" */");
   }
   if (!name)
      printLine("namespace Global {");
   else if (parent)
      printLine(std::string("class  ") + name + " : public " + parent + " {");
   else
      printLine(std::string("class  ") + name + " {");
   if (name)
      printLine("  public:");
}

void DocPrinter::printFields(const AbstractClassRep* record)
{
   for (const AbstractClassRep::FieldRecord& field : record->fields())
   {
      const char* documentation = field.documentation;
      // Group markers sit in the same list as the real fields. Each continue here moves on to the
      // next record; other types fall out of the switch and are printed below.
      switch (field.type)
      {
      case AbstractClassRep::FieldRecord::StartGroupField:
         printGroupOpening(field.group, documentation);
         continue;
      case AbstractClassRep::FieldRecord::EndGroupField:
         printGroupClosing();
         continue;
      }
      printLine("   /*!");
      if (documentation && *documentation)
      {
         printLine(std::string("   ") + documentation);
         printLine("   ");
      }
      // Handled before the type lookup, because this value marks the record and is no type id to
      // look up.
      if (field.type == AbstractClassRep::FieldRecord::DeprecatedField)
      {
         printLine("   @deprecated This member is deprecated, which means that its value is always undefined.");
         printLine("    */");
         printLine(std::string("   deprecated ") + field.name + ";");
         continue;
      }
      const ConsoleBaseType* type = ConsoleBaseType::typeById(field.type);
      printLine("    */");
      // A type id without a registered type still prints its field, as "<unknown>".
      printLine(std::string("   ") + (type ? type->getTypeName() : "<unknown>") + " " + field.name + ";");
   }
}

void DocPrinter::printFieldNotes(const char* documentation)
{
   if (!documentation)
      return;
   const std::string text = documentation;
   for (size_t at = 0; at < text.size(); ++at)
   {
      // Comparing at at + 1 is allowed even for a marker in the last position, where it meets an
      // empty rest and fails.
      if ((text[at] != '@' && text[at] != '\\') || text.compare(at + 1, 5, "field") != 0)
         continue;
      // "@field type name documentation": the declaration runs to the second
      // blank after the word; a line that ends sooner holds no note.
      size_t end = at + 7;
      U32 blanks = 0;
      while (end < text.size() && text[end] != '\n' && text[end] != '\r')
      {
         if (text[end] == ' ' && ++blanks == 2)
            break;
         ++end;
      }
      if (blanks < 2)
         continue;
      // In "@field int size Width" the scan starts at 7, past the tag and its blank, and stops at
      // the second blank, 15. That leaves "int size" as the declaration and " Width" as the start
      // of the note.
      const std::string declaration = text.substr(std::min(at + 7, text.size()), end - std::min(at + 7, end));
      // The note may run over several lines: it ends at the next marker of either kind or at the
      // end of the text.
      const size_t noteEnd = text.find_first_of("@\\", end);
      const std::string note = text.substr(end, noteEnd == std::string::npos ? std::string::npos : noteEnd - end);
      printLine("   /*!");
      printLine("   " + note);
      printLine("    */");
      printLine("   " + declaration + ";");
   }
}

void DocPrinter::printClass(Namespace* space)
{
   bool hasNative = false;
   bool hasScript = false;
   for (const NamespaceEntry* entry = space->ownEntries(); entry; entry = entry->mNext)
   {
      if (entry->mKind == NamespaceEntry::ScriptFunction)
         hasScript = true;
      else
         hasNative = true;
   }
   // A dump of one side skips namespaces with no entries of that side, so stubs appear only when
   // both flags are set. Group markers count as native here.
   if ((!mDumpScript && !hasNative) || (!mDumpEngine && !hasScript))
      return;

   const Namespace* parent = shownParent(space);
   const char* parentName = parent ? parent->name() : nullptr;
   // A namespace with entries or a class record is printed in full. An empty one becomes a stub if
   // it has a parent, so that classes naming it have something to derive from, and otherwise
   // prints nothing.
   if (space->ownEntries() || space->mClassRep)
   {
      printClassHeader(space->mDocumentation, space->name(), parentName, false);
      printEntries(space);
      // Fields come from the class record and count as engine output; the notes below come from
      // the documentation text and count as script output.
      if (mDumpEngine && space->mClassRep)
         printFields(space->mClassRep);
      if (mDumpScript)
         printFieldNotes(space->mDocumentation);
   }
   else if (parent)
      printClassHeader(nullptr, space->name(), parentName, true);
   else
      return;
   printLine("};");
   printLine("");
}

void DocPrinter::printGlobalFunctions()
{
   printLine("namespace Global {");
   // The parents of the global scope are printed into the same block, not as blocks of their own.
   for (const Namespace* space = Namespace::globalScope(); space; space = space->parent())
      printEntries(space);
   printLine("};");
   printLine("");
}

// Every namespace that is no package layer, parents before children; apart
// from that in name order, so the order never depends on when a namespace
// was made.
std::vector<Namespace*> namespacesInOrder()
{
   std::vector<Namespace*> all;
   for (Namespace* space = Namespace::first(); space; space = space->nextInList())
      if (!space->package())
         all.push_back(space);
   std::sort(all.begin(), all.end(), [](const Namespace* a, const Namespace* b) {
      // Nameless namespaces sort first. Two of them compare as equal, which std::sort needs for a
      // consistent order.
      if (!a->name() || !b->name())
         return !a->name() && b->name();
      return compareStringNoCase(a->name(), b->name()) < 0;
   });

   std::vector<Namespace*> placed;
   std::set<const Namespace*> isPlaced;
   for (Namespace* space : all)
   {
      std::vector<Namespace*> chain;
      // Climbs until it meets an ancestor already placed, whose own ancestors were placed before
      // it. Package layers are stepped over but not collected, so a parent above one is still
      // found.
      for (Namespace* walk = space; walk && !isPlaced.count(walk); walk = walk->parent())
         if (!walk->package())
            chain.push_back(walk);
      // The chain runs from child to ancestor, so it is placed backwards. If Bat derives from Zoo,
      // the turn of Bat places Zoo and then Bat, and Zoo's own turn finds an empty chain.
      for (auto walk = chain.rbegin(); walk != chain.rend(); ++walk)
      {
         isPlaced.insert(*walk);
         placed.push_back(*walk);
      }
   }
   return placed;
}
} // namespace

namespace ConsoleDoc
{
void dumpClasses(bool dumpScript, bool dumpEngine)
{
   Namespace::invalidateLookups();
   DocPrinter printer(dumpScript, dumpEngine);
   for (Namespace* space : namespacesInOrder())
      if (space->name())
         printer.printClass(space);
}

void dumpFunctions(bool dumpScript, bool dumpEngine)
{
   // A new printer for each dump, so a group left open by an earlier one has no effect here.
   DocPrinter printer(dumpScript, dumpEngine);
   printer.printGlobalFunctions();
}
} // namespace ConsoleDoc
