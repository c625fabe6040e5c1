// Code generation: the instructions each syntax-tree node compiles to, for
// the value kind its consumer wants. Both passes (sizing and emitting) run
// this same code, so their counts always agree.
#include "console/compiler/ast.h"
#include "console/compiler/compiler.h"
#include "console/compiler/grammar.h"

#include <vector>

namespace
{
// A test runs in integer mode when it prefers integers, else as a float.
ValueKind testKind(const ExprNode* test)
{
   // Text and None fall to Float as well, so a test on a plain variable, which prefers None, loads
   // it as a float, and 0.5 counts as true instead of being cut to 0.
   return test->preferredKind() == ValueKind::Int ? ValueKind::Int : ValueKind::Float;
}

Opcode jumpIfZero(ValueKind kind)
{
   // The test must have been generated in this same kind: the integer and float jumps take their
   // value from different stacks, and checkCode refuses a jump that finds its stack too shallow.
   return kind == ValueKind::Int ? OP_JumpIfIntZero : OP_JumpIfFloatZero;
}

Opcode jumpIfNonzero(ValueKind kind)
{
   return kind == ValueKind::Int ? OP_JumpIfIntNonzero : OP_JumpIfFloatNonzero;
}

Opcode loadVariable(ValueKind kind)
{
   // Any kind other than Int or Float gets the text load, None included, so a caller that wants no
   // value has to stop before it comes here, as VarNode does.
   return kind == ValueKind::Int ? OP_LoadVariableInt
        : kind == ValueKind::Float ? OP_LoadVariableFloat
                                   : OP_LoadVariableText;
}

Opcode storeVariable(ValueKind kind)
{
   // The number stores take one value and put one back, so the stored value is still on its stack
   // afterwards. That is why each assignment ends with a conversion, which hands the value on or
   // drops it.
   return kind == ValueKind::Int ? OP_StoreVariableInt
        : kind == ValueKind::Float ? OP_StoreVariableFloat
                                   : OP_StoreVariableText;
}

Opcode loadField(ValueKind kind)
{
   return kind == ValueKind::Int ? OP_LoadFieldInt
        : kind == ValueKind::Float ? OP_LoadFieldFloat
                                   : OP_LoadFieldText;
}

// The arithmetic of an assignment operator and the kind it works in.
struct AssignArithmetic
{
   Opcode opcode;
   ValueKind kind;
};

AssignArithmetic assignArithmetic(S32 op)
{
   // The kind settles how the variable or field is loaded, computed and stored, so all three
   // instructions use the same stack. Any operator not listed, not just the right shift, ends up
   // as OP_ShiftRight.
   switch (op)
   {
   case '+': return {OP_Add, ValueKind::Float};
   case '-': return {OP_Subtract, ValueKind::Float};
   case '*': return {OP_Multiply, ValueKind::Float};
   case '/': return {OP_Divide, ValueKind::Float};
   case '%': return {OP_Modulo, ValueKind::Int};
   case '&': return {OP_BitAnd, ValueKind::Int};
   case '^': return {OP_BitXor, ValueKind::Int};
   case '|': return {OP_BitOr, ValueKind::Int};
   case TOKEN_OP_SHL: return {OP_ShiftLeft, ValueKind::Int};
   default: return {OP_ShiftRight, ValueKind::Int};
   }
}

// Pushes a number literal of the wanted numeric kind.
void emitNumber(CodeStream& stream, F64 value, ValueKind wanted)
{
   // Callers deal with None and Text first, since whatever is not Int is written here as a float.
   // An integer sits in the code itself, while a float goes into the table in use and the code
   // holds its index. checkCode measures that index against the function or global table by where
   // the instruction stands.
   if (wanted == ValueKind::Int)
   {
      stream.emitOpcode(OP_PushIntImmediate);
      stream.emit(U32(truncateToInt(value)));
   }
   else
   {
      stream.emitOpcode(OP_PushFloatImmediate);
      stream.emit(Compiler::currentFloats().add(value));
   }
}

// An indexed variable is the one named by the name text followed directly by
// the index text.
void emitArrayVariableName(CodeStream& stream, StringEntry name, ExprNode* index, Opcode select)
{
   // With the name "$list" and the index 4, the name is loaded and kept, "4" is written after it,
   // and the rewind makes the current text "$list4" for the select instruction. This writes over
   // the current text, so a caller holding a text value must advance past it first.
   stream.emitOpcode(OP_LoadIdentifier);
   stream.emitIdentifier(name);
   stream.emitOpcode(OP_AdvanceText);
   stream.expression(index, ValueKind::Text);
   stream.emitOpcode(OP_RewindText);
   stream.emitOpcode(select);
}

// The field part of an access: object, field name and, with an index, the
// index text kept before the object.
void emitFieldSelection(CodeStream& stream, ExprNode* object, ExprNode* index, StringEntry slotName)
{
   // The index goes first because evaluating it may run a call or read another field, which would
   // forget the selected object. The advance here is paired with the rewind under the second index
   // test; both depend on the same condition, so the text stack ends level.
   if (index)
   {
      stream.expression(index, ValueKind::Text);
      stream.emitOpcode(OP_AdvanceText);
   }
   // Without an object expression the field belongs to the object being created, as in the field
   // list of a declaration.
   if (object)
   {
      stream.expression(object, ValueKind::Text);
      stream.emitOpcode(OP_SelectObject);
   }
   else
      stream.emitOpcode(OP_SelectNewObject);
   stream.emitOpcode(OP_SelectField);
   stream.emitIdentifier(slotName);
   if (index)
   {
      stream.emitOpcode(OP_TerminateRewindText);
      stream.emitOpcode(OP_SelectFieldIndex);
   }
}

// The declaration code of one object and its children. A failed creation
// jumps past the object's EndObject, skipping its fields and children.
void emitObjectCode(CodeStream& stream, ObjectDeclNode* node, bool root)
{
   // When enter refuses the node, nothing is emitted for it or its children and leave is not
   // called. Past this point the function must run through to leave.
   if (!stream.enter(node))
      return;
   // The frame is opened before any argument is evaluated, so calls inside the class name, object
   // name or arguments gather their own arguments separately. Class name and object name come
   // first, then the declared arguments in source order.
   stream.emitOpcode(OP_PushCallFrame);
   stream.expression(node->className, ValueKind::Text);
   stream.emitOpcode(OP_PushArgument);
   stream.expression(node->objectName, ValueKind::Text);
   stream.emitOpcode(OP_PushArgument);
   for (StmtNode* argument = node->args; argument; argument = argument->next)
   {
      stream.expression(static_cast<ExprNode*>(argument), ValueKind::Text);
      stream.emitOpcode(OP_PushArgument);
   }
   stream.emitOpcode(OP_CreateObject);
   stream.emitIdentifier(node->parentName);
   stream.emit(node->isDatablock ? 1 : 0);
   stream.emit(node->isInternalName ? 1 : 0);
   stream.emit(node->isMessage ? 1 : 0);
   const U32 failPosition = stream.emitPlaceholder();
   stream.block(node->fields);
   // The flag sets the integer depth. With the starting 0 on the stack the depth is 1; the root
   // keeps it at 1, a child raises it to 2, and the child's OP_EndObject takes it back to 1. A
   // child whose creation failed lands after its OP_EndObject at depth 1 too, so both paths agree,
   // as checkCode demands.
   stream.emitOpcode(OP_AddObject);
   stream.emit(root ? 1 : 0);
   for (StmtNode* child = node->children; child; child = child->next)
      emitObjectCode(stream, static_cast<ObjectDeclNode*>(child), false);
   stream.emitOpcode(OP_EndObject);
   stream.emit(root || node->isDatablock ? 1 : 0);
   stream.patch(failPosition, stream.index());
   stream.leave();
}

// A stack that keeps its first entries in place, for the walk down an
// operator chain (usually short).
template <typename T, U32 Inline>
class ShortStack
{
public:
   void push(const T& value)
   {
      // Entries keep their push order across both stores: with Inline at 16, entry 15 is the last
      // one in place and entry 16 is mSpill[0].
      if (mCount < Inline)
         mInline[mCount] = value;
      else
         mSpill.push_back(value);
      ++mCount;
   }
   // There is no range check, so index must be below count(). A later push may move the spilled
   // entries, so a reference from here should not be held across one.
   T& at(U32 index) { return index < Inline ? mInline[index] : mSpill[index - Inline]; }
   U32 count() const { return mCount; }

private:
   T mInline[Inline];
   std::vector<T> mSpill;
   U32 mCount = 0;
};
} // namespace

// ---------------------------------------------------------------------------
// Statements

void ExprNode::generateStatement(CodeStream& stream)
{
   stream.addBreakLine(this);
   // Asking for None lets each node decide what is left to do: a literal or a plain variable emits
   // nothing, while an assignment still stores and then drops its value.
   generateExpression(stream, ValueKind::None);
}

void BreakStmtNode::generateStatement(CodeStream& stream)
{
   CodeStream::Loop* loop = stream.innermostLoop();
   if (!loop)
   {
      stream.warn(this, "break outside of loop... ignoring.");
      return;
   }
   stream.addBreakLine(this);
   stream.emitOpcode(OP_Jump);
   // The loop's end is not known yet, so the position of the jump's target is noted in the loop
   // and filled in when LoopStmtNode calls leaveLoop.
   loop->breakJumps.push_back(stream.emitPlaceholder());
}

void ContinueStmtNode::generateStatement(CodeStream& stream)
{
   CodeStream::Loop* loop = stream.innermostLoop();
   if (!loop)
   {
      stream.warn(this, "continue outside of loop... ignoring.");
      return;
   }
   stream.addBreakLine(this);
   stream.emitOpcode(OP_Jump);
   // Kept apart from the break jumps because leaveLoop sends these to the step or, without one, to
   // the closing test, not past the loop.
   loop->continueJumps.push_back(stream.emitPlaceholder());
}

void ReturnStmtNode::generateStatement(CodeStream& stream)
{
   stream.addBreakLine(this);
   // The result travels as text, so it leaves nothing on the integer or float stack; checkCode
   // refuses a return with values left on either.
   if (value)
      stream.expression(value, ValueKind::Text);
   stream.emitOpcode(OP_Return);
}

void IfStmtNode::generateStatement(CodeStream& stream)
{
   // An "else if" chain (a switch's cases) is walked in a loop: its code is
   // the same as the nested form, and a long chain costs no depth.
   std::vector<U32> endJumps;
   IfStmtNode* node = this;
   for (;;)
   {
      stream.addBreakLine(node);
      const ValueKind kind = testKind(node->test);
      stream.expression(node->test, kind);
      stream.emitOpcode(jumpIfZero(kind));
      const U32 elseJump = stream.emitPlaceholder();
      stream.block(node->ifBlock);
      if (!node->elseBlock)
      {
         stream.patch(elseJump, stream.index());
         break;
      }
      // This jump carries a finished branch over the rest of the chain. It must be emitted before
      // elseJump is patched, so that a failed test lands after it and not on it.
      stream.emitOpcode(OP_Jump);
      endJumps.push_back(stream.emitPlaceholder());
      stream.patch(elseJump, stream.index());
      // Only a lone "if" in the else block may be chained. With a statement following it, moving
      // on to that node would lose the rest, so the whole block is generated instead.
      IfStmtNode* chained = node->elseBlock->next ? nullptr : dynamic_cast<IfStmtNode*>(node->elseBlock);
      if (!chained)
      {
         stream.block(node->elseBlock);
         break;
      }
      node = chained;
   }
   for (U32 position : endJumps)
      stream.patch(position, stream.index());
}

void LoopStmtNode::generateStatement(CodeStream& stream)
{
   // A loop with its test on top is laid out as init, test, jump to the end if zero, body, step,
   // test, jump to the body if nonzero. The test is thus emitted twice, and three rounds evaluate
   // it four times but take just one jump per round.
   stream.addBreakLine(this);
   if (init)
      stream.expression(init, ValueKind::None);
   const ValueKind kind = testKind(test);
   U32 endJump = 0;
   // A do loop has no test before its body, so the body runs at least once; endJump then stays 0
   // and must not be patched.
   if (!isDoLoop)
   {
      stream.expression(test, kind);
      stream.emitOpcode(jumpIfZero(kind));
      endJump = stream.emitPlaceholder();
   }
   const U32 bodyStart = stream.index();
   CodeStream::Loop loop;
   stream.enterLoop(loop);
   stream.block(body);
   // Taken before the step, so that a continue still advances the loop before the test runs again.
   const U32 continueTarget = stream.index();
   if (step)
      stream.expression(step, ValueKind::None);
   stream.expression(test, kind);
   stream.emitOpcode(jumpIfNonzero(kind));
   // The body's start is already known, so it needs no placeholder. checkCode compares the stack
   // depths of this backward jump with those on first entry, so a round has to leave both number
   // stacks as it found them.
   stream.emit(bodyStart);
   const U32 end = stream.index();
   stream.leaveLoop(loop, continueTarget, end);
   if (!isDoLoop)
      stream.patch(endJump, end);
}

void FunctionDeclStmtNode::generateStatement(CodeStream& stream)
{
   // One function string table and one function float table serve every
   // function of the file.
   Compiler::useFunctionTables(true);
   // Literals from here to the matching switch back go into the function tables, because checkCode
   // measures offsets inside a body against those. Leaving the switch on would put later top-level
   // literals in the wrong tables.
   stream.emitOpcode(OP_DeclareFunction);
   stream.emitIdentifier(name);
   stream.emitIdentifier(nameSpace);
   stream.emitIdentifier(package);
   stream.emit(body ? 1 : 0);
   const U32 endPosition = stream.emitPlaceholder();
   // The count stands in front of the names, so the parameter list is walked twice. checkCode uses
   // the count to find where the body's first instruction starts.
   U32 parameterCount = 0;
   for (StmtNode* parameter = parameters; parameter; parameter = parameter->next)
      ++parameterCount;
   stream.emit(parameterCount);
   for (StmtNode* parameter = parameters; parameter; parameter = parameter->next)
      stream.emitIdentifier(static_cast<VarNode*>(parameter)->name);
   stream.block(body);
   stream.addBreakLine(this);
   // Emitted even when the body already ends in a return or is absent: checkCode wants a body's
   // last instruction to end its path, and its end to lie beyond its start.
   stream.emitOpcode(OP_Return);
   stream.patch(endPosition, stream.index());
   Compiler::useFunctionTables(false);
}

// ---------------------------------------------------------------------------
// Literals and names

ValueKind IntNode::preferredKind() const { return ValueKind::Int; }

void IntNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // The conversion is done while compiling: 5 wanted as text becomes an entry in the string
   // table, and no converting instruction is emitted.
   switch (wanted)
   {
   case ValueKind::None:
      return;
   case ValueKind::Int:
      stream.emitOpcode(OP_PushIntImmediate);
      stream.emit(U32(value));
      return;
   case ValueKind::Float:
      stream.emitOpcode(OP_PushFloatImmediate);
      stream.emit(Compiler::currentFloats().add(value));
      return;
   case ValueKind::Text:
      stream.emitOpcode(OP_LoadText);
      stream.emit(Compiler::currentStrings().addInt(value));
      return;
   }
}

ValueKind FloatNode::preferredKind() const { return ValueKind::Float; }

void FloatNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   switch (wanted)
   {
   case ValueKind::None:
      return;
   case ValueKind::Int:
   case ValueKind::Float:
      emitNumber(stream, value, wanted);
      return;
   case ValueKind::Text:
      stream.emitOpcode(OP_LoadText);
      stream.emit(Compiler::currentStrings().addFloat(value));
      return;
   }
}

ValueKind StrConstNode::preferredKind() const { return ValueKind::Text; }

void StrConstNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // This comes before the switch on the wanted kind, since a documentation text standing as a
   // statement is asked for None and would otherwise vanish.
   if (documentation)
   {
      stream.emitOpcode(OP_DocumentationText);
      stream.emit(Compiler::currentStrings().add(text, true, false));
      return;
   }
   switch (wanted)
   {
   case ValueKind::None:
      return;
   case ValueKind::Text:
      // The opcode and the tagged argument to add must agree, because checkCode holds a tagged
      // offset to a stricter bound: at least 7 bytes of the table must remain from it on.
      stream.emitOpcode(tagged ? OP_LoadTaggedText : OP_LoadText);
      stream.emit(Compiler::currentStrings().add(text, true, tagged));
      return;
   default:
      emitNumber(stream, stream.stringToNumber(text, this), wanted);
      return;
   }
}

ValueKind ConstantNode::preferredKind() const { return ValueKind::Text; }

void ConstantNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   switch (wanted)
   {
   case ValueKind::None:
      return;
   case ValueKind::Text:
      stream.emitOpcode(OP_LoadIdentifier);
      stream.emitIdentifier(value);
      return;
   default:
      emitNumber(stream, stream.stringToNumber(value, this), wanted);
      return;
   }
}

// None means no preference, which leaves the choice to the consumer: a test takes a float, and an
// assignment takes what its own consumer wants, or text.
ValueKind VarNode::preferredKind() const { return ValueKind::None; }

void VarNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   if (wanted == ValueKind::None)
      return;
   if (index)
      emitArrayVariableName(stream, name, index, OP_SelectArrayVariable);
   else
   {
      stream.emitOpcode(OP_SelectVariable);
      stream.emitIdentifier(name);
   }
   stream.emitOpcode(loadVariable(wanted));
}

// ---------------------------------------------------------------------------
// Operators

ValueKind FloatUnaryExprNode::preferredKind() const { return ValueKind::Float; }

void FloatUnaryExprNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   stream.expression(operand, ValueKind::Float);
   stream.emitOpcode(OP_Negate);
   stream.emitConversion(ValueKind::Float, wanted);
}

ValueKind IntUnaryExprNode::preferredKind() const { return ValueKind::Int; }

void IntUnaryExprNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   const ValueKind operandPreference = operand->preferredKind();
   // A "!" on a float or text operand is worked out as a float, so !0.5 gives 0; cut to an integer
   // first, it would give 1. A variable has no preference and is read as an integer here, unlike
   // in testKind. The complement works on integers whatever its operand prefers.
   const bool integerMode =
      op != '!' || (operandPreference != ValueKind::Float && operandPreference != ValueKind::Text);
   stream.expression(operand, integerMode ? ValueKind::Int : ValueKind::Float);
   if (op == '!')
      stream.emitOpcode(integerMode ? OP_Not : OP_NotFloat);
   else
      stream.emitOpcode(OP_Complement);
   stream.emitConversion(ValueKind::Int, wanted);
}

void BinaryExprNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // One operator on the way down the left side, with the kind its result must have: the
   // consumer's for the outermost, and for the others the operand kind of the operator above.
   struct Step
   {
      BinaryExprNode* node;
      ValueKind wanted;
   };
   ShortStack<Step, 16> steps;
   ExprNode* node = this;
   ValueKind kind = wanted;
   // Going down the left operands in a loop keeps a long chain from nesting calls. For a - b - c
   // this emits c, then b, then a below, and the unwinding adds two subtractions, the inner first.
   // A text join a @ b @ c is emitted in reading order, as its right operands wait for the
   // unwinding.
   while (BinaryExprNode* binary = node->asBinary())
   {
      steps.push(Step{binary, kind});
      if (binary->evaluatesRightFirst())
         stream.expression(binary->right, binary->operandKind());
      kind = binary->operandKind();
      node = binary->left;
   }
   stream.expression(node, kind);
   for (U32 i = steps.count(); i-- > 0;)
   {
      const Step& step = steps.at(i);
      BinaryExprNode* binary = step.node;
      U32 betweenPatch = 0;
      if (!binary->evaluatesRightFirst())
      {
         betweenPatch = binary->generateBetween(stream);
         stream.expression(binary->right, binary->operandKind());
      }
      binary->generateAfter(stream, step.wanted, betweenPatch);
   }
}

// Stands in for operators that need nothing between their operands. The 0 is just a filler that
// their generateAfter ignores.
U32 BinaryExprNode::generateBetween(CodeStream&) { return 0; }

ValueKind FloatBinaryExprNode::preferredKind() const { return ValueKind::Float; }
// With the right operand pushed first, the left one ends on top of the float stack. The compound
// assignments keep the same order by loading the variable or field after the value.
bool FloatBinaryExprNode::evaluatesRightFirst() const { return true; }
ValueKind FloatBinaryExprNode::operandKind() const { return ValueKind::Float; }

void FloatBinaryExprNode::generateAfter(CodeStream& stream, ValueKind wanted, U32)
{
   switch (op)
   {
   case '+': stream.emitOpcode(OP_Add); break;
   case '-': stream.emitOpcode(OP_Subtract); break;
   case '*': stream.emitOpcode(OP_Multiply); break;
   default: stream.emitOpcode(OP_Divide); break;
   }
   stream.emitConversion(ValueKind::Float, wanted);
}

ValueKind IntBinaryExprNode::preferredKind() const { return ValueKind::Int; }

// The logical operators must have their left operand first, because its value decides whether the
// right one runs at all.
bool IntBinaryExprNode::evaluatesRightFirst() const { return op != TOKEN_OP_AND && op != TOKEN_OP_OR; }

ValueKind IntBinaryExprNode::operandKind() const
{
   // Comparisons take floats although their result is an integer, so 1.2 < 1.7 is not reduced to 1
   // < 1.
   switch (op)
   {
   case '<':
   case '>':
   case TOKEN_OP_GE:
   case TOKEN_OP_LE:
   case TOKEN_OP_EQ:
   case TOKEN_OP_NE:
      return ValueKind::Float;
   default:
      return ValueKind::Int;
   }
}

U32 IntBinaryExprNode::generateBetween(CodeStream& stream)
{
   // The tested integer stays if the jump is taken and is dropped if not, so the right operand
   // takes its place and both paths meet one integer deep. In 3 || f() the jump is taken, f is not
   // called, and the result is 3, not 1.
   stream.emitOpcode(op == TOKEN_OP_AND ? OP_JumpIfIntZeroKeep : OP_JumpIfIntNonzeroKeep);
   return stream.emitPlaceholder();
}

void IntBinaryExprNode::generateAfter(CodeStream& stream, ValueKind wanted, U32 betweenPatch)
{
   switch (op)
   {
   case TOKEN_OP_AND:
   case TOKEN_OP_OR:
      // The left operand decided: its value is the result.
      stream.patch(betweenPatch, stream.index());
      break;
   case '%': stream.emitOpcode(OP_Modulo); break;
   case '&': stream.emitOpcode(OP_BitAnd); break;
   case '^': stream.emitOpcode(OP_BitXor); break;
   case '|': stream.emitOpcode(OP_BitOr); break;
   case TOKEN_OP_SHL: stream.emitOpcode(OP_ShiftLeft); break;
   case TOKEN_OP_SHR: stream.emitOpcode(OP_ShiftRight); break;
   case '<': stream.emitOpcode(OP_CompareLess); break;
   case '>': stream.emitOpcode(OP_CompareGreater); break;
   case TOKEN_OP_GE: stream.emitOpcode(OP_CompareGreaterEqual); break;
   case TOKEN_OP_LE: stream.emitOpcode(OP_CompareLessEqual); break;
   case TOKEN_OP_EQ: stream.emitOpcode(OP_CompareEqual); break;
   default: stream.emitOpcode(OP_CompareNotEqual); break;
   }
   // For the logical operators the patched jump lands here, so a result decided by the left
   // operand is converted just like one from the right.
   stream.emitConversion(ValueKind::Int, wanted);
}

ValueKind StreqExprNode::preferredKind() const { return ValueKind::Int; }
bool StreqExprNode::evaluatesRightFirst() const { return false; }
ValueKind StreqExprNode::operandKind() const { return ValueKind::Text; }

U32 StreqExprNode::generateBetween(CodeStream& stream)
{
   // The left text is closed and kept while the right one is built above it, leaving
   // OP_CompareText two separate texts to compare.
   stream.emitOpcode(OP_AdvanceTextTerminate);
   return 0;
}

void StreqExprNode::generateAfter(CodeStream& stream, ValueKind wanted, U32)
{
   stream.emitOpcode(OP_CompareText);
   if (!equal)
      stream.emitOpcode(OP_Not);
   stream.emitConversion(ValueKind::Int, wanted);
}

ValueKind StrcatExprNode::preferredKind() const { return ValueKind::Text; }
bool StrcatExprNode::evaluatesRightFirst() const { return false; }
ValueKind StrcatExprNode::operandKind() const { return ValueKind::Text; }

U32 StrcatExprNode::generateBetween(CodeStream& stream)
{
   // Zero means a plain join. With a space as appendChar, "a" and "b" give "a b", the space being
   // added before the right operand is built.
   if (appendChar)
   {
      stream.emitOpcode(OP_AdvanceTextAppendChar);
      stream.emit(U32(appendChar));
   }
   else
      stream.emitOpcode(OP_AdvanceText);
   return 0;
}

void StrcatExprNode::generateAfter(CodeStream& stream, ValueKind wanted, U32)
{
   stream.emitOpcode(OP_RewindText);
   // For None nothing more is needed: the joined text occupies neither number stack, so there is
   // no value to drop.
   if (wanted == ValueKind::Int)
      stream.emitOpcode(OP_TextToInt);
   else if (wanted == ValueKind::Float)
      stream.emitOpcode(OP_TextToFloat);
}

ValueKind CommaCatExprNode::preferredKind() const { return ValueKind::Text; }
bool CommaCatExprNode::evaluatesRightFirst() const { return false; }
ValueKind CommaCatExprNode::operandKind() const { return ValueKind::Text; }

U32 CommaCatExprNode::generateBetween(CodeStream& stream)
{
   stream.emitOpcode(OP_AdvanceTextUnderscore);
   return 0;
}

void CommaCatExprNode::generateAfter(CodeStream& stream, ValueKind wanted, U32)
{
   stream.emitOpcode(OP_RewindText);
   if (wanted == ValueKind::Int || wanted == ValueKind::Float)
   {
      stream.warn(this, "converting comma string to a number... probably wrong.");
      stream.emitOpcode(wanted == ValueKind::Int ? OP_TextToInt : OP_TextToFloat);
   }
}

ValueKind ConditionalExprNode::preferredKind() const { return trueExpr->preferredKind(); }

void ConditionalExprNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // Both arms are generated for the same wanted kind, whatever each prefers, so the paths meet at
   // equal stack depths. The preferred kind given to consumers comes from the first arm alone.
   const ValueKind kind = testKind(test);
   stream.expression(test, kind);
   stream.emitOpcode(jumpIfZero(kind));
   const U32 falseJump = stream.emitPlaceholder();
   stream.expression(trueExpr, wanted);
   stream.emitOpcode(OP_Jump);
   const U32 endJump = stream.emitPlaceholder();
   stream.patch(falseJump, stream.index());
   stream.expression(falseExpr, wanted);
   stream.patch(endJump, stream.index());
}

// ---------------------------------------------------------------------------
// Assignments and fields

ValueKind AssignExprNode::preferredKind() const { return value->preferredKind(); }

void AssignExprNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // The value's own preference wins, then the consumer's, then text. A statement %a = %b has
   // neither and copies as text, while %a = 5 stores an integer.
   ValueKind kind = value->preferredKind();
   if (kind == ValueKind::None)
      kind = wanted;
   if (kind == ValueKind::None)
      kind = ValueKind::Text;
   stream.expression(value, kind);
   if (index)
   {
      // The value text is kept while the name is built above it.
      if (kind == ValueKind::Text)
         stream.emitOpcode(OP_AdvanceText);
      emitArrayVariableName(stream, varName, index, OP_SelectArrayVariableCreate);
      if (kind == ValueKind::Text)
         stream.emitOpcode(OP_TerminateRewindText);
   }
   else
   {
      stream.emitOpcode(OP_SelectVariableCreate);
      stream.emitIdentifier(varName);
   }
   // A text value was rewound to just above, and a number has been waiting on its own stack, so
   // the value is current again when the store runs.
   stream.emitOpcode(storeVariable(kind));
   stream.emitConversion(kind, wanted);
}

ValueKind AssignOpExprNode::preferredKind() const { return assignArithmetic(op).kind; }

void AssignOpExprNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   const AssignArithmetic arithmetic = assignArithmetic(op);
   // The value goes first, so the variable's old content lands on top as the left operand: with 10
   // in the variable, -= 3 pushes 3, loads 10 and stores 7. The variable is selected once for both
   // load and store, so an index with side effects runs once.
   stream.expression(value, arithmetic.kind);
   if (index)
      emitArrayVariableName(stream, varName, index, OP_SelectArrayVariableCreate);
   else
   {
      stream.emitOpcode(OP_SelectVariableCreate);
      stream.emitIdentifier(varName);
   }
   stream.emitOpcode(loadVariable(arithmetic.kind));
   stream.emitOpcode(arithmetic.opcode);
   stream.emitOpcode(storeVariable(arithmetic.kind));
   stream.emitConversion(arithmetic.kind, wanted);
}

ValueKind KTagDerefNode::preferredKind() const { return ValueKind::None; }

void KTagDerefNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // The operand's value, as whatever kind the consumer wants.
   stream.expression(operand, wanted);
}

ValueKind SlotAccessNode::preferredKind() const { return ValueKind::None; }

void SlotAccessNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   if (wanted == ValueKind::None)
      return;
   emitFieldSelection(stream, object, index, slotName);
   stream.emitOpcode(loadField(wanted));
}

ValueKind InternalSlotAccessNode::preferredKind() const { return ValueKind::Int; }

void InternalSlotAccessNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   if (wanted == ValueKind::None)
      return;
   // The name first and kept, as a field's index is: evaluating it (a
   // variable, a field, a call) forgets the selected object.
   stream.expression(nameExpr, ValueKind::Text);
   stream.emitOpcode(OP_AdvanceText);
   stream.expression(object, ValueKind::Text);
   stream.emitOpcode(OP_SelectObject);
   // Makes the kept name the current text again, now that the object's text has served its
   // purpose, so that the child is looked up by that name.
   stream.emitOpcode(OP_TerminateRewindText);
   stream.emitOpcode(OP_SelectInternalChild);
   stream.emit(searchDescendants ? 1 : 0);
   stream.emitConversion(ValueKind::Int, wanted);
}

ValueKind SlotAssignNode::preferredKind() const { return ValueKind::Text; }

void SlotAssignNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // Arithmetic whose result is only stored goes to the field as a number: its
   // text is the one a conversion would make, without a trip through the text stack.
   if (wanted == ValueKind::None && !value->next && dynamic_cast<FloatBinaryExprNode*>(value))
   {
      // The number waits on the float stack while the field is selected, so no text has to be
      // kept. The store leaves it there, and the conversion to None takes it off.
      stream.expression(value, ValueKind::Float);
      emitFieldSelection(stream, object, index, slotName);
      stream.emitOpcode(OP_StoreFieldFloat);
      stream.emitConversion(ValueKind::Float, ValueKind::None);
      return;
   }
   // Of a braced list only the first value is stored.
   stream.expression(value, ValueKind::Text);
   // Selecting the field builds the index and object texts, which would overwrite the value. It is
   // kept below them and brought back just before the store.
   stream.emitOpcode(OP_AdvanceText);
   emitFieldSelection(stream, object, index, slotName);
   stream.emitOpcode(OP_TerminateRewindText);
   stream.emitOpcode(OP_StoreFieldText);
   stream.emitConversion(ValueKind::Text, wanted);
}

ValueKind SlotAssignOpNode::preferredKind() const { return assignArithmetic(op).kind; }

void SlotAssignOpNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   const AssignArithmetic arithmetic = assignArithmetic(op);
   const bool isFloat = arithmetic.kind == ValueKind::Float;
   // The value must come before the field selection, since evaluating it could forget the selected
   // object. The one selection then serves both the load and the store.
   stream.expression(value, arithmetic.kind);
   emitFieldSelection(stream, object, index, slotName);
   stream.emitOpcode(isFloat ? OP_LoadFieldFloat : OP_LoadFieldInt);
   stream.emitOpcode(arithmetic.opcode);
   stream.emitOpcode(isFloat ? OP_StoreFieldFloat : OP_StoreFieldInt);
   stream.emitConversion(arithmetic.kind, wanted);
}

// ---------------------------------------------------------------------------
// Calls and objects

ValueKind FuncCallExprNode::preferredKind() const { return ValueKind::Text; }

void FuncCallExprNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // Opening the frame first lets calls nest: f(1, g(2)) opens f's frame, adds 1, opens g's frame,
   // adds 2, calls g, then adds its result to f's frame and calls f.
   stream.emitOpcode(OP_PushCallFrame);
   for (StmtNode* argument = args; argument; argument = argument->next)
   {
      stream.expression(static_cast<ExprNode*>(argument), ValueKind::Text);
      stream.emitOpcode(OP_PushArgument);
   }
   stream.emitOpcode(callKind == CallKind::Plain ? OP_CallUnresolved : OP_Call);
   stream.emitIdentifier(name);
   stream.emitIdentifier(nameSpace);
   stream.emit(CodeWord(callKind));
   stream.emitConversion(ValueKind::Text, wanted);
}

ValueKind ObjectDeclNode::preferredKind() const { return ValueKind::Int; }

void ObjectDeclNode::generateExpression(CodeStream& stream, ValueKind wanted)
{
   // The outermost declaration leaves the new object's id here, or this 0.
   stream.emitOpcode(OP_PushIntImmediate);
   // OP_AddObject reads an enclosing id even for the root, so one integer has to be there. If the
   // root's creation fails, its jump skips OP_AddObject and this 0 remains as the result.
   stream.emit(0);
   emitObjectCode(stream, this, true);
   stream.emitConversion(ValueKind::Int, wanted);
}
