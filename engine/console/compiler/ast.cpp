// Building syntax-tree nodes: each is carved from the compiler arena and
// records the file and line the scanner stands at.
#include "console/compiler/ast.h"

#include "console/compiler/compilerArena.h"
#include "console/compiler/scanner.h"
#include "platform/platformString.h"

#include <new>

namespace
{
// Value-initialises the node in arena memory, so every field starts zero or null before the alloc
// functions below fill in their own, and the StmtNode constructor stamps file and line on the way.
// A field added to a node and forgotten in its alloc therefore reads as zero, not garbage. As
// nodes are never destroyed, a field must not own anything that needs a destructor. The node type
// needs a default constructor, which the infix nodes at the end lack, so they use placement new
// directly.
template <typename Node>
Node* carve()
{
   return new (consoleAlloc(sizeof(Node))) Node();
}
} // namespace

// The position is the scanner's at the moment of building, which for a construct spanning several
// lines can lie well past its first one. Only the pointer to the file name is kept, so the name
// must outlive the nodes.
StmtNode::StmtNode() : next(nullptr), fileName(Scanner::currentFile()), line(Scanner::currentLine()) {}

// Walks from this node to the tail, so it costs time in proportion to the list. A node that heads
// a list of its own brings the whole list along: a, b with c, d appended becomes a, b, c, d. Null
// leaves the list as it was. Appending a node already in the list would close a ring, and the next
// walk would never end.
void StmtNode::append(StmtNode* node)
{
   StmtNode* last = this;
   while (last->next)
      last = last->next;
   last->next = node;
}

// Does nothing by default, so it can be called on any statement without asking its kind first.
void StmtNode::setPackage(StringEntry) {}

BreakStmtNode* BreakStmtNode::alloc() { return carve<BreakStmtNode>(); }

ContinueStmtNode* ContinueStmtNode::alloc() { return carve<ContinueStmtNode>(); }

ReturnStmtNode* ReturnStmtNode::alloc(ExprNode* value)
{
   ReturnStmtNode* node = carve<ReturnStmtNode>();
   node->value = value;
   return node;
}

IfStmtNode* IfStmtNode::alloc(S32 keywordLine, ExprNode* test, StmtNode* ifBlock, StmtNode* elseBlock,
                              bool passSwitchTest)
{
   IfStmtNode* node = carve<IfStmtNode>();
   node->line = keywordLine;
   node->test = test;
   node->ifBlock = ifBlock;
   node->elseBlock = elseBlock;
   node->passSwitchTest = passSwitchTest;
   return node;
}

LoopStmtNode* LoopStmtNode::alloc(S32 keywordLine, ExprNode* init, ExprNode* test, ExprNode* step, StmtNode* body,
                                  bool isDoLoop)
{
   LoopStmtNode* node = carve<LoopStmtNode>();
   node->line = keywordLine;
   // After this the test is never null, while init and step stay null when absent. The substitute
   // node carries the scanner's line, not keywordLine.
   node->test = test ? test : IntNode::alloc(1);
   node->init = init;
   node->step = step;
   node->body = body;
   node->isDoLoop = isDoLoop;
   return node;
}

FunctionDeclStmtNode* FunctionDeclStmtNode::alloc(StringEntry name, StringEntry nameSpace, VarNode* parameters,
                                                  StmtNode* body)
{
   FunctionDeclStmtNode* node = carve<FunctionDeclStmtNode>();
   node->name = name;
   node->parameters = parameters;
   node->body = body;
   node->nameSpace = nameSpace;
   // Stays null unless setPackage is called later; the last call wins.
   node->package = nullptr;
   return node;
}

void FunctionDeclStmtNode::setPackage(StringEntry packageName) { package = packageName; }

IntUnaryExprNode* IntUnaryExprNode::alloc(S32 op, ExprNode* operand)
{
   IntUnaryExprNode* node = carve<IntUnaryExprNode>();
   node->op = op;
   node->operand = operand;
   return node;
}

FloatUnaryExprNode* FloatUnaryExprNode::alloc(S32 op, ExprNode* operand)
{
   FloatUnaryExprNode* node = carve<FloatUnaryExprNode>();
   node->op = op;
   node->operand = operand;
   return node;
}

VarNode* VarNode::alloc(StringEntry name, ExprNode* index)
{
   VarNode* node = carve<VarNode>();
   node->name = name;
   node->index = index;
   return node;
}

IntNode* IntNode::alloc(S32 value)
{
   IntNode* node = carve<IntNode>();
   node->value = value;
   return node;
}

FloatNode* FloatNode::alloc(F64 value)
{
   FloatNode* node = carve<FloatNode>();
   node->value = value;
   return node;
}

StrConstNode* StrConstNode::alloc(const char* text, bool tagged, bool documentation)
{
   StrConstNode* node = carve<StrConstNode>();
   const size_t length = stringLength(text);
   // One byte more than the length holds the terminator: "abc" takes 4 bytes, an empty text 1. The
   // copy lets the caller reuse its buffer as soon as this returns.
   node->text = static_cast<char*>(consoleAlloc(U32(length + 1)));
   copyMemory(node->text, text, length + 1);
   node->tagged = tagged;
   node->documentation = documentation;
   return node;
}

// Unlike StrConstNode, this keeps the string table entry itself, so no text is copied.
ConstantNode* ConstantNode::alloc(StringEntry value)
{
   ConstantNode* node = carve<ConstantNode>();
   node->value = value;
   return node;
}

ConditionalExprNode* ConditionalExprNode::alloc(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr)
{
   ConditionalExprNode* node = carve<ConditionalExprNode>();
   node->test = test;
   node->trueExpr = trueExpr;
   node->falseExpr = falseExpr;
   return node;
}

// Index comes before value here, though the fields are declared the other way round. Both are
// ExprNode pointers, so swapped arguments would compile unnoticed.
AssignExprNode* AssignExprNode::alloc(StringEntry varName, ExprNode* index, ExprNode* value)
{
   AssignExprNode* node = carve<AssignExprNode>();
   node->varName = varName;
   node->value = value;
   node->index = index;
   return node;
}

AssignOpExprNode* AssignOpExprNode::alloc(StringEntry varName, ExprNode* index, S32 op, ExprNode* value)
{
   AssignOpExprNode* node = carve<AssignOpExprNode>();
   node->varName = varName;
   node->value = value;
   node->index = index;
   node->op = op;
   return node;
}

KTagDerefNode* KTagDerefNode::alloc(ExprNode* operand)
{
   KTagDerefNode* node = carve<KTagDerefNode>();
   node->operand = operand;
   return node;
}

FuncCallExprNode* FuncCallExprNode::alloc(StringEntry name, StringEntry nameSpace, ExprNode* args, bool isMethod)
{
   FuncCallExprNode* node = carve<FuncCallExprNode>();
   node->name = name;
   node->nameSpace = nameSpace;
   node->args = args;
   // isMethod is tested first, so a method call stays one even with the namespace "Parent". The
   // null test must precede the comparison; a call without a namespace ends up plain.
   if (isMethod)
      node->callKind = CallKind::Method;
   else if (nameSpace && compareStringNoCase(nameSpace, "Parent") == 0)
      node->callKind = CallKind::Parent;
   else
      node->callKind = CallKind::Plain;
   return node;
}

SlotAccessNode* SlotAccessNode::alloc(ExprNode* object, ExprNode* index, StringEntry slotName)
{
   SlotAccessNode* node = carve<SlotAccessNode>();
   node->object = object;
   node->index = index;
   node->slotName = slotName;
   return node;
}

InternalSlotAccessNode* InternalSlotAccessNode::alloc(ExprNode* object, ExprNode* nameExpr, bool searchDescendants)
{
   InternalSlotAccessNode* node = carve<InternalSlotAccessNode>();
   node->object = object;
   node->nameExpr = nameExpr;
   node->searchDescendants = searchDescendants;
   return node;
}

SlotAssignNode* SlotAssignNode::alloc(ExprNode* object, ExprNode* index, StringEntry slotName, ExprNode* value)
{
   SlotAssignNode* node = carve<SlotAssignNode>();
   node->object = object;
   node->index = index;
   node->slotName = slotName;
   node->value = value;
   return node;
}

// Takes slotName before index, the reverse of SlotAssignNode::alloc.
SlotAssignOpNode* SlotAssignOpNode::alloc(ExprNode* object, StringEntry slotName, ExprNode* index, S32 op,
                                          ExprNode* value)
{
   SlotAssignOpNode* node = carve<SlotAssignOpNode>();
   node->object = object;
   node->slotName = slotName;
   node->index = index;
   node->op = op;
   node->value = value;
   return node;
}

ObjectDeclNode* ObjectDeclNode::alloc(ExprNode* className, ExprNode* objectName, ExprNode* args,
                                      StringEntry parentName, SlotAssignNode* fields, ObjectDeclNode* children,
                                      bool isDatablock, bool isInternalName, bool isMessage)
{
   ObjectDeclNode* node = carve<ObjectDeclNode>();
   node->className = className;
   // Readers can use parentName without a null test, and it remains an interned entry like a given
   // name. The expression and list pointers are stored as passed, null included.
   node->parentName = parentName ? parentName : StringTable::intern("");
   node->objectName = objectName;
   node->args = args;
   node->fields = fields;
   node->children = children;
   node->isDatablock = isDatablock;
   node->isInternalName = isInternalName;
   node->isMessage = isMessage;
   return node;
}

// Shared by all the infix nodes; the operands are stored unchecked.
BinaryExprNode::BinaryExprNode(S32 op, ExprNode* left, ExprNode* right) : op(op), left(left), right(right) {}

FloatBinaryExprNode* FloatBinaryExprNode::alloc(S32 op, ExprNode* left, ExprNode* right)
{
   return new (consoleAlloc(sizeof(FloatBinaryExprNode))) FloatBinaryExprNode(op, left, right);
}

IntBinaryExprNode* IntBinaryExprNode::alloc(S32 op, ExprNode* left, ExprNode* right)
{
   return new (consoleAlloc(sizeof(IntBinaryExprNode))) IntBinaryExprNode(op, left, right);
}

// The operator code is 0 because equal alone tells the two comparisons apart.
StreqExprNode::StreqExprNode(ExprNode* left, ExprNode* right, bool equal)
   : BinaryExprNode(0, left, right), equal(equal)
{
}

StreqExprNode* StreqExprNode::alloc(ExprNode* left, ExprNode* right, bool equal)
{
   return new (consoleAlloc(sizeof(StreqExprNode))) StreqExprNode(left, right, equal);
}

// Here too op is unused as 0; appendChar carries the difference, so 32 puts a space between the
// texts and 0 joins them directly.
StrcatExprNode::StrcatExprNode(ExprNode* left, ExprNode* right, S32 appendChar)
   : BinaryExprNode(0, left, right), appendChar(appendChar)
{
}

StrcatExprNode* StrcatExprNode::alloc(ExprNode* left, ExprNode* right, S32 appendChar)
{
   return new (consoleAlloc(sizeof(StrcatExprNode))) StrcatExprNode(left, right, appendChar);
}

CommaCatExprNode* CommaCatExprNode::alloc(ExprNode* left, ExprNode* right)
{
   // The inherited constructor wants an operator, but the node's type already says what it does,
   // so 0 is passed.
   return new (consoleAlloc(sizeof(CommaCatExprNode))) CommaCatExprNode(0, left, right);
}
