// The syntax tree of a script: one node per construct, built by the parser and
// walked by the code generator. Nodes are plain records carved from the
// compiler arena and released with it; no node is ever destroyed on its own.
#pragma once

#include "console/compiler/instructionSet.h"
#include "core/stringTable.h"
#include "platform/types.h"

class CodeStream;
struct BinaryExprNode;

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

   // Code generation: the sizing and the emitting pass both run this, into a
   // counting or a storing stream, so they always agree.
   virtual void generateStatement(CodeStream& stream) = 0;

protected:
   StmtNode();
};

struct BreakStmtNode : StmtNode
{
   static BreakStmtNode* alloc();
   void generateStatement(CodeStream& stream) override;
};

struct ContinueStmtNode : StmtNode
{
   static ContinueStmtNode* alloc();
   void generateStatement(CodeStream& stream) override;
};

struct ExprNode : StmtNode
{
   // The code that leaves the value as the wanted kind (nothing for None).
   virtual void generateExpression(CodeStream& stream, ValueKind wanted) = 0;
   // The kind this expression delivers without a conversion.
   virtual ValueKind preferredKind() const = 0;
   virtual BinaryExprNode* asBinary() { return nullptr; }

   // As a statement: a line-break entry, then the value, not wanted.
   void generateStatement(CodeStream& stream) override;
};

struct ReturnStmtNode : StmtNode
{
   ExprNode* value;

   static ReturnStmtNode* alloc(ExprNode* value);
   void generateStatement(CodeStream& stream) override;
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
   void generateStatement(CodeStream& stream) override;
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
   void generateStatement(CodeStream& stream) override;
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
   void generateStatement(CodeStream& stream) override;
};

struct IntUnaryExprNode : ExprNode
{
   // '!' or '~'
   S32 op;
   ExprNode* operand;

   static IntUnaryExprNode* alloc(S32 op, ExprNode* operand);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct FloatUnaryExprNode : ExprNode
{
   // '-'
   S32 op;
   ExprNode* operand;

   static FloatUnaryExprNode* alloc(S32 op, ExprNode* operand);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct VarNode : ExprNode
{
   // The interned name with its sigil ('$' or '%').
   StringEntry name;
   ExprNode* index;

   static VarNode* alloc(StringEntry name, ExprNode* index);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct IntNode : ExprNode
{
   S32 value;

   static IntNode* alloc(S32 value);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct FloatNode : ExprNode
{
   F64 value;

   static FloatNode* alloc(F64 value);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct StrConstNode : ExprNode
{
   // The decoded text, copied into the arena.
   char* text;
   bool tagged;
   bool documentation;

   static StrConstNode* alloc(const char* text, bool tagged, bool documentation);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct ConstantNode : ExprNode
{
   StringEntry value;

   static ConstantNode* alloc(StringEntry value);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct ConditionalExprNode : ExprNode
{
   ExprNode* test;
   ExprNode* trueExpr;
   ExprNode* falseExpr;

   static ConditionalExprNode* alloc(ExprNode* test, ExprNode* trueExpr, ExprNode* falseExpr);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct AssignExprNode : ExprNode
{
   StringEntry varName;
   ExprNode* value;
   ExprNode* index;

   static AssignExprNode* alloc(StringEntry varName, ExprNode* index, ExprNode* value);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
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
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

// The prefix '*' of a tagged-string reference: yields its operand.
struct KTagDerefNode : ExprNode
{
   ExprNode* operand;

   static KTagDerefNode* alloc(ExprNode* operand);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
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
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct SlotAccessNode : ExprNode
{
   ExprNode* object;
   ExprNode* index;
   StringEntry slotName;

   static SlotAccessNode* alloc(ExprNode* object, ExprNode* index, StringEntry slotName);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct InternalSlotAccessNode : ExprNode
{
   ExprNode* object;
   ExprNode* nameExpr;
   // "-->" searches all descendants, "->" only the direct members.
   bool searchDescendants;

   static InternalSlotAccessNode* alloc(ExprNode* object, ExprNode* nameExpr, bool searchDescendants);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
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
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct SlotAssignOpNode : ExprNode
{
   ExprNode* object;
   StringEntry slotName;
   ExprNode* index;
   S32 op;
   ExprNode* value;

   static SlotAssignOpNode* alloc(ExprNode* object, StringEntry slotName, ExprNode* index, S32 op, ExprNode* value);
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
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
   void generateExpression(CodeStream& stream, ValueKind wanted) override;
   ValueKind preferredKind() const override;
};

struct BinaryExprNode : ExprNode
{
   S32 op;
   ExprNode* left;
   ExprNode* right;

   BinaryExprNode* asBinary() override { return this; }
   // Long chains of operators ("1 + 1 + 1 ...") nest to the left as deep as
   // they are long: they are walked down the left side without recursion.
   void generateExpression(CodeStream& stream, ValueKind wanted) override;

   // Arithmetic and comparisons run their right operand first; the others run
   // the left one first with code between the two.
   virtual bool evaluatesRightFirst() const = 0;
   // The kind both operands are compiled for.
   virtual ValueKind operandKind() const = 0;
   // Between the operands of a left-first operator; returns a position for
   // generateAfter to patch, if any.
   virtual U32 generateBetween(CodeStream& stream);
   // After both operands: the operation and the conversion to the wanted kind.
   virtual void generateAfter(CodeStream& stream, ValueKind wanted, U32 betweenPatch) = 0;

protected:
   BinaryExprNode(S32 op, ExprNode* left, ExprNode* right);
};

// '+', '-', '*' and '/'.
struct FloatBinaryExprNode : BinaryExprNode
{
   static FloatBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);
   ValueKind preferredKind() const override;
   bool evaluatesRightFirst() const override;
   ValueKind operandKind() const override;
   void generateAfter(CodeStream& stream, ValueKind wanted, U32 betweenPatch) override;

protected:
   using BinaryExprNode::BinaryExprNode;
};

// Every other infix operator but the text ones.
struct IntBinaryExprNode : BinaryExprNode
{
   static IntBinaryExprNode* alloc(S32 op, ExprNode* left, ExprNode* right);
   ValueKind preferredKind() const override;
   bool evaluatesRightFirst() const override;
   ValueKind operandKind() const override;
   void generateAfter(CodeStream& stream, ValueKind wanted, U32 betweenPatch) override;
   U32 generateBetween(CodeStream& stream) override;

protected:
   using BinaryExprNode::BinaryExprNode;
};

// "$=" (equal set) and "!$=".
struct StreqExprNode : BinaryExprNode
{
   bool equal;

   static StreqExprNode* alloc(ExprNode* left, ExprNode* right, bool equal);
   ValueKind preferredKind() const override;
   bool evaluatesRightFirst() const override;
   ValueKind operandKind() const override;
   void generateAfter(CodeStream& stream, ValueKind wanted, U32 betweenPatch) override;
   U32 generateBetween(CodeStream& stream) override;

protected:
   StreqExprNode(ExprNode* left, ExprNode* right, bool equal);
};

// "@" and its spelled forms NL, TAB and SPC.
struct StrcatExprNode : BinaryExprNode
{
   // Inserted between the two texts; 0 for none.
   S32 appendChar;

   static StrcatExprNode* alloc(ExprNode* left, ExprNode* right, S32 appendChar);
   ValueKind preferredKind() const override;
   bool evaluatesRightFirst() const override;
   ValueKind operandKind() const override;
   void generateAfter(CodeStream& stream, ValueKind wanted, U32 betweenPatch) override;
   U32 generateBetween(CodeStream& stream) override;

protected:
   StrcatExprNode(ExprNode* left, ExprNode* right, S32 appendChar);
};

// The items of an index list, joined with '_'.
struct CommaCatExprNode : BinaryExprNode
{
   static CommaCatExprNode* alloc(ExprNode* left, ExprNode* right);
   ValueKind preferredKind() const override;
   bool evaluatesRightFirst() const override;
   ValueKind operandKind() const override;
   void generateAfter(CodeStream& stream, ValueKind wanted, U32 betweenPatch) override;
   U32 generateBetween(CodeStream& stream) override;

protected:
   using BinaryExprNode::BinaryExprNode;
};
