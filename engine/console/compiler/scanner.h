// The script scanner: turns script text into the parser's tokens, counts
// lines, and reports syntax errors. There is one scanner; it is used on the
// main thread only and is not re-entrant.
#pragma once

#include "platform/types.h"

#include <string>

union ScriptTokenValue;

namespace Scanner
{
// Starts a new scan of text (zero-terminated; the first zero byte ends it) at
// line 1. fileName may be null; both must stay valid while nodes are built.
void setSource(const char* text, const char* fileName);
// Discards any partly read input: the next token is read at the read position.
void restart();
// The next token's code, its value in value; 0 at the end of the text.
S32 nextToken(ScriptTokenValue& value);

const char* currentFile();
S32 currentLine();

// The text being scanned and the index of the next character the scanner
// will take from it (the start of the line after the token being matched).
const char* sourceText();
U32 readPosition();

// Prints the syntax-error report for the current position and sets the
// syntax-error flag.
void reportSyntaxError(const char* format, ...) KORVAL_PRINTF(1, 2);
bool hadSyntaxError();
void clearSyntaxError();

// The error context of a report: the text around position with "##" on both
// sides of the character there, at most 1015 characters (it is only shown).
std::string errorContext(const char* text, U32 position);
} // namespace Scanner
