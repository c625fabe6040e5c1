// Test helpers for the script front end: parsing a text the way the compiler
// does, and printing a syntax tree as S-expressions, one list per node.
#pragma once

#include "console/compiler/ast.h"

#include <string>

// Resets the arena, the statement list and the syntax-error flag, then scans
// and parses text; returns the parser's result (0, 1 or 2).
S32 parseScript(const char* text, const char* fileName = nullptr);

// Names are interned without letter case, so the spelling met first is the
// entry's; tests compare them in lower case.
std::string lowerCase(const char* name);

// The statements of a list, separated by blanks. Names are printed in lower
// case (they are interned without it); texts as escaped literals.
std::string printStatements(const StmtNode* list);
// The global statement list of the last parse.
std::string printParsedTree();
