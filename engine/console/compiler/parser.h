// The script parser: reads the scanner's tokens and builds the syntax tree.
// Each top-level declaration joins the global statement list as it is
// reduced, so a parse that fails keeps the declarations before the error.
#pragma once

#include "platform/types.h"

struct StmtNode;

namespace Parser
{
// 0 when the whole text was accepted, 1 after a syntax error, 2 when the
// nesting was too deep ("parser stack overflow"). Errors are reported through
// Scanner::reportSyntaxError.
S32 parse();

// The top-level declarations in source order, or null.
StmtNode* statementList();
// Empties the statement list; the compiler does this before each parse.
void clearStatementList();
} // namespace Parser
