// The parser registry, and the registration of the script parser for "cs" as
// the default at console start-up.
#include "console/compiler/consoleParser.h"

#include "console/compiler/compilerArena.h"
#include "console/consoleHooks.h"
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

namespace
{
// Head of a singly linked list, newest registration first.
ConsoleParser* gParsers = nullptr;
// Null until a registration passes isDefault; a later such registration replaces it.
ConsoleParser* gDefaultParser = nullptr;

void registerScriptParser()
{
   // Start-up runs again after a shut-down; the parser is registered once.
   for (ConsoleParser* parser = gParsers; parser; parser = parser->next)
   {
      // Matches regardless of letter case, as parserForFile does, so an existing "CS" entry also
      // ends the registration here.
      if (compareStringNoCase(parser->extension, "cs") == 0)
         return;
   }
   Con::registerParser("cs", &Scanner::currentFile, &Scanner::currentLine, &Parser::parse, &Scanner::restart,
                       &Scanner::setSource, true);
}

struct ParserRegistration
{
   // Only stores the function pointer during static initialization; the list is touched and the
   // extension interned when the hook is called.
   ParserRegistration() { Con::hooks.registerParsers = &registerScriptParser; }
} gParserRegistration;
} // namespace

namespace Con
{
// Duplicates are not refused: the newer entry sits nearer the head, so parserForFile finds it
// first. The result is always true.
bool registerParser(const char* extension, ConsoleParser::CurrentFileFn currentFile,
                    ConsoleParser::CurrentLineFn currentLine, ConsoleParser::ParseFn parse,
                    ConsoleParser::RestartFn restart, ConsoleParser::SetSourceFn setSource, bool isDefault)
{
   ConsoleParser* parser = new ConsoleParser;
   parser->next = gParsers;
   parser->extension = StringTable::intern(extension ? extension : "", false);
   parser->currentFile = currentFile;
   parser->currentLine = currentLine;
   parser->parse = parse;
   parser->restart = restart;
   parser->setSource = setSource;
   gParsers = parser;
   if (isDefault)
      gDefaultParser = parser;
   return true;
}

ConsoleParser* parserForFile(const char* fileName)
{
   // The last dot counts: "a.b.cs" is looked up as "cs".
   const char* dot = fileName ? findLastChar(fileName, '.') : nullptr;
   if (!dot)
      return gDefaultParser;
   for (ConsoleParser* parser = gParsers; parser; parser = parser->next)
   {
      if (compareStringNoCase(parser->extension, dot + 1) == 0)
         return parser;
   }
   return gDefaultParser;
}

bool checkSyntax(const char* fileName, const char* text)
{
   ConsoleParser* parser = parserForFile(fileName);
   if (!parser)
      return false;
   // Cleared before parsing, because the flag is read afterwards to decide the result.
   Scanner::clearSyntaxError();
   Parser::clearStatementList();
   parser->setSource(text, fileName);
   parser->restart();
   const bool accepted = parser->parse() == 0 && !Scanner::hadSyntaxError();
   // The statement list goes before the arena that holds the syntax-tree nodes, so it never refers
   // to released ones. The reset empties the whole arena, so this must not run in the middle of
   // another compilation.
   Parser::clearStatementList();
   consoleAllocReset();
   return accepted;
}
} // namespace Con
