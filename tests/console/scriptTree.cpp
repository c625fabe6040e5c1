// Parsing and S-expression printing for the front-end tests.
#include "scriptTree.h"

#include "console/compiler/compilerArena.h"
#include "console/compiler/grammar.h"
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "console/scriptEscapes.h"

#include <cstdio>

namespace
{
// Names an operator token as scripts write it. Operators of more than one character have token
// constants; the rest are their own character code, so '+' falls through to the default and prints
// as "+".
std::string operatorText(S32 op)
{
   switch (op)
   {
   case TOKEN_OP_EQ: return "==";
   case TOKEN_OP_NE: return "!=";
   case TOKEN_OP_GE: return ">=";
   case TOKEN_OP_LE: return "<=";
   case TOKEN_OP_AND: return "&&";
   case TOKEN_OP_OR: return "||";
   case TOKEN_OP_SHL: return "<<";
   case TOKEN_OP_SHR: return ">>";
   default: return std::string(1, char(op));
   }
}

// Names a concatenation by the character it puts between its operands, 0 meaning none. An
// unexpected character shows as "?" in the tree, so a comparison fails visibly.
std::string concatText(S32 appendChar)
{
   switch (appendChar)
   {
   case 0: return "@";
   case '\n': return "NL";
   case '\t': return "TAB";
   case ' ': return "SPC";
   default: return "?";
   }
}

// Declared ahead because the helpers below and printNode call each other to descend the tree.
std::string printNode(const StmtNode* node);

// An empty or null list prints as "{}", so a block keeps its place in the output.
std::string printBlock(const StmtNode* list) { return "{" + printStatements(list) + "}"; }

// Marks a part that may be left out, such as the start of a loop, with "_". A null passed straight
// to printNode prints "null" instead.
std::string printOptional(const StmtNode* node) { return node ? printNode(node) : "_"; }

// The index is an expression of its own and goes back through printNode; without one there are no
// brackets.
std::string printVariable(StringEntry name, const ExprNode* index)
{
   std::string text = lowerCase(name);
   if (index)
      text += "[" + printNode(index) + "]";
   return text;
}

std::string printSlot(StringEntry name, const ExprNode* index) { return printVariable(name, index); }

// A list of expressions linked through next: the arguments of a call.
std::string printArguments(const StmtNode* list)
{
   // Each argument brings its own leading blank, so the result can follow the name directly and an
   // empty list adds nothing.
   std::string text;
   for (const StmtNode* node = list; node; node = node->next)
      text += " " + printNode(node);
   return text;
}

// A value linked to a further one is a list and gets braces: two integers print as "{1 2}", a
// single one as "1".
std::string printValue(const ExprNode* value)
{
   if (value && value->next)
      return printBlock(value);
   return printNode(value);
}

// Prints a float so that it cannot be mistaken for an integer node: 3 becomes "3.0". Texts such as
// "1e+06", "inf" and "nan" contain one of the searched characters and stay as they are. "%g" keeps
// six significant digits, so floats that differ only beyond those print alike.
std::string printNumber(F64 value)
{
   char text[64];
   std::snprintf(text, sizeof(text), "%g", value);
   std::string number = text;
   if (number.find_first_of(".en") == std::string::npos)
      number += ".0";
   return number;
}

// Prints keyword, class, name, parent, arguments, fields and children in a fixed order. Empty
// parts keep their marks: a bare declaration of class foo gives "(new foo null : () {} {})".
std::string printObject(const ObjectDeclNode* node)
{
   std::string keyword = node->isDatablock ? "datablock" : node->isMessage ? "newmsg" : "new";
   std::string name = printNode(node->objectName);
   // Brackets set an internal name apart from an ordinary object name.
   if (node->isInternalName)
      name = "[" + name + "]";
   std::string text = "(" + keyword + " " + printNode(node->className) + " " + name + " :" + lowerCase(node->parentName);
   text += " (" + printStatements(node->args) + ")";
   text += " " + printBlock(node->fields) + " " + printBlock(node->children) + ")";
   return text;
}

// Tries the node types one after another and the first match wins, so a type derived from another
// in this chain has to be tested before its base. Parts are printed by recursion. The next link is
// not followed here; that is left to the list printers, which would otherwise print siblings
// twice.
std::string printNode(const StmtNode* node)
{
   if (!node)
      return "null";
   if (auto n = dynamic_cast<const IntNode*>(node))
      return std::to_string(n->value);
   if (auto n = dynamic_cast<const FloatNode*>(node))
      return printNumber(n->value);
   if (auto n = dynamic_cast<const StrConstNode*>(node))
   {
      // Tagged strings get single quotes and plain ones double quotes; encodeEscapes escapes both
      // kinds, so the literal's end stays clear.
      const char quote = n->tagged ? '\'' : '"';
      const std::string literal = quote + encodeEscapes(n->text) + quote;
      return n->documentation ? "(doc " + literal + ")" : literal;
   }
   if (auto n = dynamic_cast<const ConstantNode*>(node))
      return lowerCase(n->value);
   if (auto n = dynamic_cast<const VarNode*>(node))
      return printVariable(n->name, n->index);
   if (auto n = dynamic_cast<const FloatUnaryExprNode*>(node))
      return "(" + operatorText(n->op) + " " + printNode(n->operand) + ")";
   if (auto n = dynamic_cast<const IntUnaryExprNode*>(node))
      return "(" + operatorText(n->op) + " " + printNode(n->operand) + ")";
   if (auto n = dynamic_cast<const KTagDerefNode*>(node))
      return "(deref " + printNode(n->operand) + ")";
   if (auto n = dynamic_cast<const StreqExprNode*>(node))
      return std::string(n->equal ? "($= " : "(!$= ") + printNode(n->left) + " " + printNode(n->right) + ")";
   if (auto n = dynamic_cast<const StrcatExprNode*>(node))
      return "(" + concatText(n->appendChar) + " " + printNode(n->left) + " " + printNode(n->right) + ")";
   if (auto n = dynamic_cast<const CommaCatExprNode*>(node))
      return "(comma " + printNode(n->left) + " " + printNode(n->right) + ")";
   if (auto n = dynamic_cast<const FloatBinaryExprNode*>(node))
      return "(" + operatorText(n->op) + " " + printNode(n->left) + " " + printNode(n->right) + ")";
   // Prints in the same form as the float version above, so a tree does not show which of the two
   // node types the parser chose.
   if (auto n = dynamic_cast<const IntBinaryExprNode*>(node))
      return "(" + operatorText(n->op) + " " + printNode(n->left) + " " + printNode(n->right) + ")";
   if (auto n = dynamic_cast<const ConditionalExprNode*>(node))
      return "(? " + printNode(n->test) + " " + printNode(n->trueExpr) + " " + printNode(n->falseExpr) + ")";
   if (auto n = dynamic_cast<const AssignExprNode*>(node))
      return "(= " + printVariable(n->varName, n->index) + " " + printNode(n->value) + ")";
   // The node holds the operator without its "=", which is added here: '+' prints as "+=".
   if (auto n = dynamic_cast<const AssignOpExprNode*>(node))
      return "(" + operatorText(n->op) + "= " + printVariable(n->varName, n->index) + " " + printNode(n->value) + ")";
   if (auto n = dynamic_cast<const SlotAccessNode*>(node))
      return "(. " + printNode(n->object) + " " + printSlot(n->slotName, n->index) + ")";
   if (auto n = dynamic_cast<const InternalSlotAccessNode*>(node))
      return std::string(n->searchDescendants ? "(--> " : "(-> ") + printNode(n->object) + " " +
             printNode(n->nameExpr) + ")";
   // An assignment without an object shows "-" in its place. The value goes through printValue
   // because it may be a list.
   if (auto n = dynamic_cast<const SlotAssignNode*>(node))
      return "(.= " + (n->object ? printNode(n->object) : std::string("-")) + " " +
             printSlot(n->slotName, n->index) + " " + printValue(n->value) + ")";
   if (auto n = dynamic_cast<const SlotAssignOpNode*>(node))
      return "(." + operatorText(n->op) + "= " + printNode(n->object) + " " + printSlot(n->slotName, n->index) + " " +
             printNode(n->value) + ")";
   if (auto n = dynamic_cast<const FuncCallExprNode*>(node))
   {
      const char* kind = n->callKind == CallKind::Method ? "method" : n->callKind == CallKind::Parent ? "parent" : "call";
      // The namespace is tested first because lowerCase turns null into an empty text, which would
      // leave a stray "::" before the name.
      std::string name = n->nameSpace ? lowerCase(n->nameSpace) + "::" + lowerCase(n->name) : lowerCase(n->name);
      return std::string("(") + kind + " " + name + printArguments(n->args) + ")";
   }
   if (auto n = dynamic_cast<const ObjectDeclNode*>(node))
      return printObject(n);
   if (auto n = dynamic_cast<const IfStmtNode*>(node))
   {
      std::string text = "(if " + printNode(n->test) + " " + printBlock(n->ifBlock);
      // A missing else block prints nothing, while a present one always shows its braces.
      if (n->elseBlock)
         text += " " + printBlock(n->elseBlock);
      return text + (n->passSwitchTest ? " pass)" : ")");
   }
   if (auto n = dynamic_cast<const LoopStmtNode*>(node))
   {
      // A do loop prints its body before its test, in the order they run. Other loops share one
      // form with four places: one with only a test of 1 and an empty body gives "(loop _ 1 _
      // {})".
      if (n->isDoLoop)
         return "(do " + printBlock(n->body) + " " + printNode(n->test) + ")";
      return "(loop " + printOptional(n->init) + " " + printNode(n->test) + " " + printOptional(n->step) + " " +
             printBlock(n->body) + ")";
   }
   if (auto n = dynamic_cast<const ReturnStmtNode*>(node))
      return n->value ? "(return " + printNode(n->value) + ")" : "(return)";
   if (dynamic_cast<const BreakStmtNode*>(node))
      return "(break)";
   if (dynamic_cast<const ContinueStmtNode*>(node))
      return "(continue)";
   if (auto n = dynamic_cast<const FunctionDeclStmtNode*>(node))
   {
      std::string name = lowerCase(n->name);
      if (n->nameSpace)
         name = lowerCase(n->nameSpace) + "::" + name;
      // The package goes on after the namespace, so the full form reads "package/namespace::name".
      if (n->package)
         name = lowerCase(n->package) + "/" + name;
      return "(function " + name + " (" + printStatements(n->parameters) + ") " + printBlock(n->body) + ")";
   }
   // Reached by a node type that the chain does not know; a new type needs its own branch above.
   return "(unknown)";
}
} // namespace

// Changes only the letters A to Z, whatever the locale, and turns null into an empty text so
// callers can pass names that are not set.
std::string lowerCase(const char* name)
{
   std::string text = name ? name : "";
   for (char& c : text)
      if (c >= 'A' && c <= 'Z')
         c = char(c - 'A' + 'a');
   return text;
}

S32 parseScript(const char* text, const char* fileName)
{
   // Scanning interns names, so the string table must be running. It is started on the first parse
   // only and left running for later ones.
   if (!StringTable::isStarted())
      StringTable::startUp();
   // Ends the life of the nodes from the previous parse, so print a tree before parsing the next
   // text. The statement list is cleared right afterwards because it would still point at those
   // nodes.
   consoleAllocReset();
   Parser::clearStatementList();
   // An error from an earlier text would otherwise still be flagged during this parse.
   Scanner::clearSyntaxError();
   Scanner::setSource(text, fileName);
   Scanner::restart();
   return Parser::parse();
}

std::string printStatements(const StmtNode* list)
{
   std::string text;
   for (const StmtNode* node = list; node; node = node->next)
   {
      // The separator goes only between statements, so the text has no blank at either end.
      if (!text.empty())
         text += " ";
      text += printNode(node);
   }
   return text;
}

// Works only until the next parseScript, which resets the arena that holds the nodes.
std::string printParsedTree() { return printStatements(Parser::statementList()); }
