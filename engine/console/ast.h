// The syntax tree of a script: one node per construct, built by the parser and
// walked by the code generator. Nodes are plain records carved from the
// compiler arena and released with it; no node is ever destroyed on its own.
#pragma once

#include "core/stringTable.h"
#include "platform/types.h"

// How a call finds its function.
enum class CallKind : S32
{
   Plain = 0,
   Method = 1,
   Parent = 2
};

// Every node. `next` links the node into the list it belongs to (the
// statements of a block, the arguments of a call, the items of a list).
struct StmtNode
{
   StmtNode* next;
   // Where the node was built, for messages and the line-break table.
   const char* fileName;
   S32 line;

   // Links node after the last node of this node's list.
   void append(StmtNode* node);
   // Only function declarations remember the package they were declared in.
   virtual void setPackage(StringEntry packageName);

protected:
   StmtNode();
};

struct BreakStmtNode : StmtNode
{
   static BreakStmtNode* alloc();
};

struct ContinueStmtNode : StmtNode
{
   static ContinueStmtNode* alloc();
};

struct ExprNode : StmtNode
{
};

struct ReturnStmtNode : StmtNode
{
   ExprNode* value;

   static ReturnStmtNode* alloc(ExprNode* value);
};

struct IfStmtNode : StmtNode
{
   ExprNode* test;
   StmtNode* ifBlock;
   StmtNode* elseBlock;
   // A switch case followed by another case: its else part is that case.
   bool passSwitchTest;

   static IfStmtNode* alloc(S32 keywordLine, ExprNode* test, StmtNode* ifBlock, StmtNode* elseBlock,
                            bool passSwitchTest);
};

struct LoopStmtNode : StmtNode
{
   ExprNode* test;
   ExprNode* init;
   ExprNode* step;
   StmtNode* body;
   bool isDoLoop;

   // A missing test loops for ever: it becomes the integer 1.
   static LoopStmtNode* alloc(S32 keywordLine, ExprNode* init, ExprNode* test, ExprNode* step, StmtNode* body,
                              bool isDoLoop);
};

struct VarNode;

struct FunctionDeclStmtNode : StmtNode
{
   StringEntry name;
   VarNode* parameters;
   StmtNode* body;
   StringEntry nameSpace;
   StringEntry package;

   static FunctionDeclStmtNode* alloc(StringEntry name, StringEntry nameSpace, VarNode* parameters, StmtNode* body);
   void setPackage(StringEntry packageName) override;
};

struct IntUnaryExprNode : ExprNode
{
   // '!' or '~'
   S32 op;
   ExprNode* operand;

   static IntUnaryExprNode* alloc(S32 op, ExprNode* operand);
};

struct FloatUnaryExprNode : ExprNode
{
   // '-'
   S32 op;
   ExprNode* operand;

   static FloatUnaryExprNode* alloc(S32 op, ExprNode* operand);
};

struct VarNode : ExprNode
{
   // The interned name with its sigil ('$' or '%').
   StringEntry name;
   ExprNode* index;

   static VarNode* alloc(StringEntry name, ExprNode* index);
};

struct IntNode : ExprNode
{
   S32 value;

   static IntNode* alloc(S32 value);
};

struct FloatNode : ExprNode
{
   F64 value;

   static FloatNode* alloc(F64 value);
};

struct StrConstNode : ExprNode
{
   // The decoded text, copied into the arena.
   char* text;
   bool tagged;
   bool documentation;

   static StrConstNode* alloc(const char* text, bool tagged, bool documentation);
};

struct ConstantNode : ExprNode
{
   StringEntry value;

   static ConstantNode* alloc(StringEntry value);
};

struct ConditionalExprNode : ExprNode
{
   ExprNode* test;
   ExprNode* trueExpr;
   ExprNode* falseExpr;

   static ConditionalExprNode* alloc(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr);
};

struct AssignExprNode : ExprNode
{
   StringEntry varName;
   ExprNode* value;
   ExprNode* index;

   static AssignExprNode* alloc(StringEntry varName, ExprNode* index, ExprNode* value);
};

struct AssignOpExprNode : ExprNode
{
   StringEntry varName;
   ExprNode* value;
   ExprNode* index;
   // The arithmetic of the assignment: a character ('+', '%', ...) or the
   // shift tokens; "++" and "--" are '+' and '-' with the value 1.
   S32 op;

   static AssignOpExprNode* alloc(StringEntry varName, ExprNode* index, S32 op, ExprNode* value);
};

// The prefix '*' of a tagged-string reference: yields its operand.
struct KTagDerefNode : ExprNode
{
   ExprNode* operand;

   static KTagDerefNode* alloc(ExprNode* operand);
};

struct FuncCallExprNode : ExprNode
{
   StringEntry name;
   StringEntry nameSpace;
   // For a method call the object expression comes first.
   ExprNode* args;
   CallKind callKind;

   // A method call when built from "object.name(...)"; otherwise a parent
   // call when the namespace is "Parent" in any letter case, else plain.
   static FuncCallExprNode* alloc(StringEntry name, StringEntry nameSpace, ExprNode* args, bool isMethod);
};

struct SlotAccessNode : ExprNode
{
   ExprNode* object;
   ExprNode* index;
   StringEntry slotName;

   static SlotAccessNode* alloc(ExprNode* object, ExprNode* index, StringEntry slotName);
};

struct InternalSlotAccessNode : ExprNode
{
   ExprNode* object;
   ExprNode* nameExpr;
   // "-->" searches all descendants, "->" only the direct members.
   bool searchDescendants;

   static InternalSlotAccessNode* alloc(ExprNode* object, ExprNode* nameExpr, bool searchDescendants);
};

struct SlotAssignNode : ExprNode
{
   // Null inside an object body: the object being declared.
   ExprNode* object;
   ExprNode* index;
   StringEntry slotName;
   // A braced list keeps all its items linked through `next`.
   ExprNode* value;

   static SlotAssignNode* alloc(ExprNode* object, ExprNode* index, StringEntry slotName, ExprNode* value);
};

struct SlotAssignOpNode : ExprNode
{
   ExprNode* object;
   StringEntry slotName;
   ExprNode* index;
   S32 op;
   ExprNode* value;

   static SlotAssignOpNode* alloc(ExprNode* object, StringEntry slotName, ExprNode* index, S32 op, ExprNode* value);
};

struct ObjectDeclNode : ExprNode
{
   ExprNode* className;
   // The empty name when no parent is given.
   StringEntry parentName;
   ExprNode* objectName;
   ExprNode* args;
   SlotAssignNode* fields;
   ObjectDeclNode* children;
   bool isDatablock;
   bool isInternalName;
   bool isMessage;

   static ObjectDeclNode* alloc(ExprNode* className, ExprNode* objectName, ExprNode* args, StringEntry parentName,
                                SlotAssignNode* fields, ObjectDeclNode* children, bool isDatablock,
                                bool isInternalName, bool isMessage);
};

struct BinaryExprNode : ExprNode
{
   S32 op;
   ExprNode* left;
   ExprNode* right;

protected:
   BinaryExprNode(S32 op, ExprNode* left, ExprNode* right);
};

// '+', '-', '*' and '/'.
struct FloatBinaryExprNode : BinaryExprNode
{
   static FloatBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);

protected:
   using BinaryExprNode::BinaryExprNode;
};

// Every other infix operator but the text ones.
struct IntBinaryExprNode : BinaryExprNode
{
   static IntBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);

protected:
   using BinaryExprNode::BinaryExprNode;
};

// "$=" (equal set) and "!$=".
struct StreqExprNode : BinaryExprNode
{
   bool equal;

   static StreqExprNode* alloc(ExprNode* left, ExprNode* right, bool equal);

protected:
   StreqExprNode(ExprNode* left, ExprNode* right, bool equal);
};

// "@" and its spelled forms NL, TAB and SPC.
struct StrcatExprNode : BinaryExprNode
{
   // Inserted between the two texts; 0 for none.
   S32 appendChar;

   static StrcatExprNode* alloc(ExprNode* left, ExprNode* right, S32 appendChar);

protected:
   StrcatExprNode(ExprNode* left, ExprNode* right, S32 appendChar);
};

// The items of an index list, joined with '_'.
struct CommaCatExprNode : BinaryExprNode
{
   static CommaCatExprNode* alloc(ExprNode* left, ExprNode* right);

protected:
   using BinaryExprNode::BinaryExprNode;
};
