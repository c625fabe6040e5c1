// ConsoleParser: the registry of script parsers by file extension (the name is
// kept; it belongs to the script compiler, not the console): a file is compiled
// by the parser registered for its extension, or by the default parser.
#pragma once

#include "platform/types.h"

struct ConsoleParser
{
   typedef const char* (*CurrentFileFn)();
   typedef S32 (*CurrentLineFn)();
   // 0 when the whole text was accepted.
   typedef S32 (*ParseFn)();
   typedef void (*RestartFn)();
   typedef void (*SetSourceFn)(const char* text, const char* fileName);

   ConsoleParser* next;
   // Without its dot.
   const char* extension;
   CurrentFileFn currentFile;
   CurrentLineFn currentLine;
   ParseFn parse;
   RestartFn restart;
   SetSourceFn setSource;
};

namespace Con
{
// Puts the parser at the head of the registry; with isDefault it also becomes
// the default parser.
bool registerParser(const char* extension, ConsoleParser::CurrentFileFn currentFile,
                    ConsoleParser::CurrentLineFn currentLine, ConsoleParser::ParseFn parse,
                    ConsoleParser::RestartFn restart, ConsoleParser::SetSourceFn setSource, bool isDefault);
// The parser for the text after the file name's last '.' (letter case
// ignored); the default parser without a name, a dot or a match.
ConsoleParser* parserForFile(const char* fileName);
// Parses the text with the parser for its file name and compiles nothing:
// false after a syntax error, whose report is printed.
bool checkSyntax(const char* fileName, const char* text);
} // namespace Con
