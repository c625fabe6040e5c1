// The bytecode interpreter: CodeBlock::exec runs code words on three value
// stacks (integers, floats and the string stack), a current variable, object
// and field, and the variable frames of the evaluation state. A script
// function called from its own block runs in the caller's dispatch loop; other
// script calls are nested runs; native routines get their arguments as texts.
// The dispatch loop and its fast paths are here; the call path and declarations, objects and
// fields on their general roads are in interpreterCalls.cpp and
// interpreterObjects.cpp.
#include "console/runtime/codeRun.h"

#include "console/console.h"
#include "console/debuggerHooks.h"
#include "console/compiler/fusedInstructions.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <string>

namespace
{
// The integer and float stacks. Each run makes room first for the most its
// code can hold at once (found when the code was checked), so pushes need no
// check of their own; the room only ever grows. The tops are kept as
// pointers, which the loop saves and loads without reaching the bases.
struct ValueStacks
{
   S64* ints = nullptr;
   S64* intTop = nullptr;
   S64* intEnd = nullptr;
   F64* floats = nullptr;
   F64* floatTop = nullptr;
   F64* floatEnd = nullptr;

   template <typename T>
   static void grow(T*& array, T*& top, T*& end, U32 more)
   {
      const size_t used = size_t(top - array);
      size_t newCapacity = end > array ? size_t(end - array) : 1024;
      while (newCapacity < used + more)
         newCapacity *= 2;
      array = static_cast<T*>(reallocateMemory(array, newCapacity * sizeof(T)));
      top = array + used;
      end = array + newCapacity;
   }

   void reserve(U32 moreInts, U32 moreFloats)
   {
      if (size_t(intEnd - intTop) < moreInts)
         grow(ints, intTop, intEnd, moreInts);
      if (size_t(floatEnd - floatTop) < moreFloats)
         grow(floats, floatTop, floatEnd, moreFloats);
   }
   // The entries on each stack, the integers' in the low half: where a run
   // began, which stays right when the stacks move.
   U64 counts() const { return U64(intTop - ints) | U64(floatTop - floats) << 32; }
};

ValueStacks gStacks;
CodeBlock* gRunningBlock = nullptr;
U32 gRunDepth = 0;

// A script function called from code of its own block runs in the dispatch
// loop of the run that called it, without a nested run: the call keeps here
// what the caller's code gets back at the return, its local slots among it.
// Every such call counts in the run depth, so there are never more than
// MaxCallDepth of them.
struct LoopCall
{
   // The caller's code and where it goes on, its literal tables, and where
   // its value stacks began (for a run cut off by the step budget).
   CodeWord* returnPc;
   const char* strings;
   const F64* floats;
   U64 entryCounts;
   // The caller's selection, which a call in mid-expression comes back to.
   VariableEntry* variable;
   SimObject* object;
   SimObject* previousObject;
   StringEntry field;
   StringEntry previousField;
   U32 fieldSite;
   U32 callerSlotCount;
   const char* functionDoc;
   const char* classDoc;
   StringEntry className;
   // The caller's this-object, given back as any call gives it back.
   SimObject* savedThis;
   U32 savedThisId;
   // The caller's function, and the callee's package for trace lines.
   StringEntry callerName;
   Namespace* callerNamespace;
   StringEntry package;
   StringEntry previousFile;
   StringEntry previousRoot;
   VariableEntry* slots[CodeBlock::LocalSlots];
};
LoopCall gLoopCalls[CodeBlock::MaxCallDepth];
U32 gLoopCallCount = 0;

// Copies the first count local slots. Most functions have at most four:
// those four go as one block, without a loop (or a call to copy memory).
inline void copySlots(VariableEntry** to, VariableEntry* const* from, U32 count)
{
   to[0] = from[0];
   to[1] = from[1];
   to[2] = from[2];
   to[3] = from[3];
   for (U32 slot = 4; slot < count; ++slot)
      to[slot] = from[slot];
}

// The step budget (see CodeBlock::limitSteps): steps until the next
// checkpoint, which never comes while there is no budget.
const U64 UnlimitedSteps = ~U64(0);
const U64 StepsPerCheckpoint = 256;
U64 gStepsToCheckpoint = UnlimitedSteps;
U64 gStepBudget = 0;
bool gBudgetSet = false;
bool gStepsRanOut = false;
bool (*gMayContinue)() = nullptr;

// Reached every StepsPerCheckpoint steps while a budget is set: false once it
// is spent (and at every step after that).
__attribute__((noinline, cold)) bool reachStepCheckpoint()
{
   if (!gBudgetSet)
   {
      gStepsToCheckpoint = UnlimitedSteps;
      return true;
   }
   if (gStepsRanOut || gStepBudget == 0 || (gMayContinue && !gMayContinue()))
   {
      gStepsRanOut = true;
      gStepsToCheckpoint = 1;
      return false;
   }
   gStepsToCheckpoint = gStepBudget < StepsPerCheckpoint ? gStepBudget : StepsPerCheckpoint;
   gStepBudget -= gStepsToCheckpoint;
   return true;
}

inline bool takeStep()
{
   return --gStepsToCheckpoint != 0 || reachStepCheckpoint();
}

// A parameter's variable set from its argument's text; numbers, where given,
// tell what the text parses to. A "%" local holding an integer whose text is
// the argument reads the same as text and as numbers.
inline void bindArgument(VariableEntry* entry, const char* text, const TextNumbers* numbers, bool local)
{
   if (!numbers || !text)
      entry->setText(text);
   else if (numbers->isCanonical() && local)
      entry->setInt(numbers->intValue());
   else
   {
      // Only an integer can wait for its digits, and one reaches this branch
      // only for a "$" parameter.
      if (!local)
         gStringStack.writeArgumentDigits();
      entry->setText(text, U32(stringLength(text)), *numbers);
   }
}

// The arguments of a call that left them on the value stacks (see
// NumberArgumentsNote), pushed as its argument instructions would have
// pushed them: for a callee the loop does not run itself.
__attribute__((noinline)) void pushNumberArguments(U32 note, const S64* ints, const F64* floats)
{
   gStringStack.pushFrame();
   const U32 count = numberArgumentCount(note);
   for (U32 i = 0; i < count; ++i)
   {
      if (numberArgumentIsInteger(note, i))
         gStringStack.pushIntArgument(S32(*ints++));
      else
         gStringStack.pushFloatArgument(*floats++);
   }
}

// A parameter's variable set from a number argument as bindArgument sets it
// from the argument's text: a whole number as the integer, any other float as
// the text the string stack writes for it (left as the current text).
inline void bindNumberArgument(VariableEntry* entry, bool integer, S64 whole, F64 value)
{
   S32 printed;
   if (integer)
      entry->setInt(S32(whole));
   else if (StringStack::printsAsInt(value, printed))
      entry->setInt(printed);
   else
   {
      gStringStack.setFloat(value);
      entry->setText(gStringStack.currentText(), gStringStack.currentLength(), gStringStack.currentNumbers());
   }
}

// A local's text at least this long, given as an argument to a native
// routine, is lent where it lies rather than copied onto the string stack.
const U32 LendableTextLength = 512;

// True when the words from next are the PushArgument of a text just loaded,
// more arguments that are literals (nothing that could run code or change a
// variable), and a plain call whose site's cache answers a native routine:
// what is loaded is that routine's argument, and nothing runs before the
// call reads it. Breakpoints (which cover an opcode) end the search.
bool lendableArgument(const CodeWord* next)
{
   if (opcodeOf(next[0]) != OP_PushArgument)
      return false;
   const CodeWord* at = next + 1;
   for (;;)
   {
      const U32 opcode = opcodeOf(at[0]);
      if (opcode == OP_LoadText && opcodeOf(at[2]) == OP_PushArgument)
         at += 3;
      else if (opcode == OP_PushIntImmediate &&
               (opcodeOf(at[2]) == OP_IntToText || opcodeOf(at[2]) == FOP_IntArgument) &&
               opcodeOf(at[3]) == OP_PushArgument)
         at += 4;
      else
         break;
   }
   return CodeRun::cachesNativeRoutine(at);
}

// True when the instruction at word replaces the current text without
// reading it (a statement that begins with a call or a load): the text a
// statement leaves is otherwise read by a later return that has no value.
bool overwritesCurrentText(CodeWord word)
{
   const U32 opcode = opcodeOf(word);
   return opcode == OP_PushCallFrame || opcode == OP_LoadText || opcode == FOP_LoadLocalText ||
          opcode == FOP_CompareLocalText;
}

// The end of a native call that may have had a text lent to it, with pc at
// the instruction after the call. A result that is the tail of the lent text,
// stored back into the variable that lent it by the statement's own
// assignment (selected by slot), becomes the variable's text where it lies:
// `%rest = nextToken(%rest, ...)` trims its front. The variable comes back,
// for the loop to step over the assignment. Any other result is copied as a
// routine's result always is. Then the call's lends end.
__attribute__((noinline)) VariableEntry* settleLentCall(const CodeWord* pc, VariableEntry* const* slots)
{
   VariableEntry* trimmed = nullptr;
   if (const char* const result = gTextLends.takeHeldResult())
   {
      VariableEntry* const lender = gTextLends.heldFrom(gRunDepth);
      const U32 slotNote = opcodeOf(pc[0]) == FOP_AssignText ? noteOf(pc[0]) : 0;
      if (lender && slotNote && slots[slotNote - 1] == lender && overwritesCurrentText(pc[4]) &&
          lender->keepTail(result))
      {
         gStringStack.clearText();
         trimmed = lender;
      }
      else
         gStringStack.takeRoutineResult(result);
   }
   gTextLends.endFrom(gRunDepth);
   return trimmed;
}

// Script integers are mostly 32-bit values, whose division is the quicker one.
inline S64 remainder(S64 left, S64 right)
{
   if (left == S32(left) && right == S32(right))
      return S32(left) % S32(right);
   return left % right;
}

VariableEntry* lookupVariable(StringEntry name)
{
   if (!name)
      return nullptr;
   if (name[0] == '$')
      return gEvalState.mGlobalVars.lookup(name);
   VariableTable* frame = gEvalState.innermostFrame();
   return frame ? frame->lookup(name) : nullptr;
}

VariableEntry* selectVariable(StringEntry name)
{
   VariableEntry* variable = lookupVariable(name);
   if (!variable && Con::gWarnUndefinedVariables)
      Con::printWarningOfType(ConsoleMessageScript, "Variable referenced before assignment: %s", orEmpty(name));
   return variable;
}

VariableEntry* selectVariableCreate(StringEntry name)
{
   if (!name)
      return nullptr;
   if (name[0] == '$')
      return gEvalState.mGlobalVars.add(name);
   VariableTable* frame = gEvalState.innermostFrame();
   if (!frame)
   {
      Con::printWarningOfType(ConsoleMessageScript, "Accessing local variable in global scope... failed: %s", name);
      return nullptr;
   }
   return frame->add(name);
}

// A variable's value as the current text, without going through a result
// text, and with the numbers the variable holds already.
void loadVariableText(VariableEntry* variable)
{
   if (!variable)
      gStringStack.setText("", 0, TextNumbers::parsed(0, 0.0f));
   else if (variable->mKind == VariableEntry::IntKind)
      gStringStack.setInt(variable->mInt);
   else if (variable->mKind == VariableEntry::FloatKind)
      gStringStack.setFloat(variable->mFloat);
   else if (variable->mKind == VariableEntry::TextKind)
      gStringStack.setText(variable->mText, variable->textLength(), variable->textNumbers());
   else
      gStringStack.setText(variable->getText());
}

// A text variable's text as the current text, but a long one that the native
// call following at next takes as an argument (see lendableArgument) is lent
// to the call and kept where it lies as its argument: true then. The call
// ends the lend (see settleLentCall).
__attribute__((noinline)) bool loadOrLendText(VariableEntry* variable, const CodeWord* next)
{
   if (variable->textLength() >= LendableTextLength && lendableArgument(next) && gTextLends.lend(variable, gRunDepth))
   {
      gStringStack.pushLentArgument(variable->mText, variable->textNumbers());
      return true;
   }
   gStringStack.setText(variable->mText, variable->textLength(), variable->textNumbers());
   return false;
}

// The current text stored in variable. An integer whose digits are not
// written yet is stored as the integer, which reads the same as its text:
// its digits are written only if the variable is read as text.
void storeCurrentText(VariableEntry* variable)
{
   if (gStringStack.holdsPendingInt())
      variable->setInt(gStringStack.currentNumbers().intValue());
   else
      variable->setText(gStringStack.currentText(), gStringStack.currentLength(), gStringStack.currentNumbers());
}

// The id a float variable's text names when the text is the "%d" text of a
// non-negative whole number (as the string stack writes it), else -1.
S32 wholeNumberId(F32 value)
{
   return value >= 0 && value < 1e6f && F32(S32(value)) == value && !std::signbit(value) ? S32(value) : -1;
}

// "Entering [package]ns::name(a, b)" and "Leaving [package]ns::name() - return r".
void appendTraceName(std::string& line, StringEntry package, Namespace* nameSpace, StringEntry name)
{
   if (package)
   {
      line += '[';
      line += package;
      line += ']';
   }
   if (nameSpace && nameSpace->name())
   {
      line += nameSpace->name();
      line += "::";
   }
   line += orEmpty(name);
}

void traceEntering(StringEntry package, Namespace* nameSpace, StringEntry name, U32 used, const char** argv)
{
   std::string line = "Entering ";
   appendTraceName(line, package, nameSpace, name);
   line += '(';
   for (U32 i = 0; i < used; ++i)
   {
      if (i)
         line += ", ";
      line += orEmpty(argv[i + 1]);
   }
   line += ')';
   Con::printNormal("%s", line.c_str());
}

void traceLeaving(StringEntry package, Namespace* nameSpace, StringEntry name, const char* result)
{
   std::string line = "Leaving ";
   appendTraceName(line, package, nameSpace, name);
   line += "() - return ";
   line += orEmpty(result);
   Con::printNormal("%s", line.c_str());
}
} // namespace

const char* objectNameText(SimObject* object)
{
   return orEmpty(Con::hooks.objectName ? Con::hooks.objectName(object) : nullptr);
}

U32 objectIdOf(SimObject* object)
{
   return Con::hooks.objectId ? Con::hooks.objectId(object) : 0;
}

Namespace* objectNamespace(SimObject* object)
{
   return Con::hooks.objectNamespace ? Con::hooks.objectNamespace(object) : nullptr;
}

SimObject* lookupObject(const char* text)
{
   return Con::hooks.lookupObject ? Con::hooks.lookupObject(text) : nullptr;
}

FoundObject gFoundObjects[FoundObjectSlots];

SimObject* findAndRememberObject(U32 id)
{
   if (!Con::hooks.objectById)
      return nullptr;
   const U64 generation = Con::hooks.objectIdGeneration ? *Con::hooks.objectIdGeneration : 0;
   SimObject* object = Con::hooks.objectById(id);
   if (object)
      gFoundObjects[id & (FoundObjectSlots - 1)] = FoundObject{id, generation, object};
   return object;
}

namespace
{
// The current value into a dynamic field's entry; an integer goes in as its
// digits without being written on the stack first.
inline void storeCurrentValue(SimObject* object, DynamicFieldTable::Entry* entry)
{
   if (gStringStack.holdsPendingInt())
      object->dynamicFields()->replaceWithInt(entry, gStringStack.currentNumbers().intValue());
   else
      object->dynamicFields()->replaceValue(entry, gStringStack.currentText(), gStringStack.currentLength(),
                                            gStringStack.currentNumbers());
}
} // namespace

inline DynamicFieldTable::Entry* CodeBlock::siteField(U32 site, SimObject* object, StringEntry field)
{
   const DynamicFieldTable* table = object->dynamicFields();
   if (site && table)
   {
      const FieldSiteCache& cache = mFieldSites[site - 1];
      if (cache.name == field && cache.table == table && cache.stamp == table->stamp() &&
          cache.accessFlags == object->fieldAccessFlags() &&
          cache.fieldListGeneration == AbstractClassRep::fieldListGeneration())
         return cache.entry;
   }
   return fillFieldSite(site, object, field);
}

DynamicFieldTable::Entry* CodeBlock::fillFieldSite(U32 site, SimObject* object, StringEntry field)
{
   if (!site || site > mFieldSiteCount)
      return object->plainDynamicField(field);
   // A null answer is never wrong (the general road follows), so it is kept
   // whichever object gave it; an entry is kept with the one table it lives in.
   FieldSiteCache& cache = mFieldSites[site - 1];
   const DynamicFieldTable* table = object->dynamicFields();
   cache.name = field;
   cache.table = table;
   cache.stamp = table ? table->stamp() : 0;
   cache.accessFlags = object->fieldAccessFlags();
   cache.fieldListGeneration = AbstractClassRep::fieldListGeneration();
   cache.entry = object->plainDynamicField(field);
   return cache.entry;
}

const CodeBlock* CodeBlock::running()
{
   return gRunningBlock;
}

void CodeBlock::limitSteps(U64 steps, bool (*mayContinue)())
{
   gBudgetSet = true;
   gStepBudget = steps;
   gMayContinue = mayContinue;
   gStepsRanOut = false;
   gStepsToCheckpoint = 1;
}

void CodeBlock::removeStepLimit()
{
   gBudgetSet = false;
   gMayContinue = nullptr;
   gStepsRanOut = false;
   gStepsToCheckpoint = UnlimitedSteps;
}

bool CodeBlock::stepsRanOut()
{
   return gStepsRanOut;
}

const char* CodeBlock::exec(U32 start, StringEntry functionName, Namespace* nameSpace, S32 argc, const char** argv,
                            bool noCalls, StringEntry packageName, S32 frameSelector,
                            const TextNumbers* argNumbers)
{
   const char* result = run(start, functionName, nameSpace, argc, argv, noCalls, packageName, frameSelector, argNumbers);
   // These callers read the result as text.
   return result == gStringStack.currentPlace() ? gStringStack.currentText() : result;
}

const char* CodeBlock::run(U32 start, StringEntry functionName, Namespace* nameSpace, S32 argc, const char** argv,
                           bool noCalls, StringEntry packageName, S32 frameSelector,
                           const TextNumbers* argNumbers)
{
   // A call into the block already running (a function calling its
   // neighbour, or itself) is the common case: the outer run holds the block
   // and has set the file names already, so this run leaves both alone.
   CodeBlock* const previousBlock = gRunningBlock;
   const bool blockRunning = previousBlock == this;
   // The run holds its block: a declaration it runs may take the block from
   // the functions that held it.
   const Ref<CodeBlock> keep(blockRunning ? nullptr : this);
   if (gRunDepth >= MaxCallDepth)
   {
      // Told at the call that went too deep, which its frame recorded.
      const VariableTable* caller = gEvalState.innermostFrame();
      const std::string where = caller && caller->mCode ? caller->mCode->fileLine(caller->mInstruction)
                                                        : orEmpty(mName ? mName : "<input>");
      if (argv)
         Con::printErrorOfType(ConsoleMessageScript, "%s: script calls nested more than %u deep; %s is not called.",
                               where.c_str(), MaxCallDepth, orEmpty(functionName));
      else
         Con::printErrorOfType(ConsoleMessageScript, "%s: script calls nested more than %u deep; the script is not run.",
                               where.c_str(), MaxCallDepth);
      return "";
   }
   if (!takeStep())
      return "";
   ++gRunDepth;

   CodeWord* const code = mCode.get();
   // The entries of the variables the run selected by slot (see LocalSlots):
   // they stay where they are in the run's frame until the frame goes, and
   // keep their names there for eval, the debugger and anything else that
   // reads the frame by name.
   // Parameters are put in the first slots by position; the slot of a "$"
   // or repeated parameter is never read. The rest start empty.
   // All are set, so a call can copy the first few whole (copySlots).
   VariableEntry* slots[LocalSlots] = {};
   const U32 declarationNote = argv ? noteOf(code[start - 1]) : 0;
   const U32 slotCount = !argv           ? mTopLevelSlotCount
                         : declarationNote ? (declarationNote & ~PlainParametersNote) - 1
                                           : LocalSlots;
   // Distinct "%" parameters, each in the slot of its position: nothing to
   // ask of each name.
   const bool plainParameters = (declarationNote & PlainParametersNote) != 0;
   U32 boundSlots = 0;
   CodeWord* pc;
   const char* strings;
   const F64* floats;
   bool pushedFrame = false;
   if (argv)
   {
      const U32 parameters = U32(code[start + DeclareFunctionOperand::ParameterCount - 1]);
      const U32 given = argc > 0 ? U32(argc - 1) : 0;
      const U32 used = given < parameters ? given : parameters;
      if (gEvalState.mTraceOn)
      {
         gStringStack.writeArgumentDigits();
         traceEntering(packageName, nameSpace, functionName, used, argv);
      }
      gEvalState.pushFrame(functionName, nameSpace);
      pushedFrame = true;
      VariableTable* frame = gEvalState.innermostFrame();
      const CodeWord* parameterNames = code + start + DeclareFunctionOperand::FirstParameter - 1;
      for (U32 i = 0; i < used; ++i)
      {
         // A "$" parameter sets the global of that name.
         const StringEntry parameter = nameOperand(parameterNames[i]);
         VariableEntry* entry;
         if (plainParameters)
         {
            entry = frame->addParameter(i, parameter);
            slots[i] = entry;
         }
         else if (!parameter)
            continue;
         else if (parameter[0] == '$')
            entry = gEvalState.mGlobalVars.add(parameter);
         else
         {
            entry = frame->addParameter(i, parameter);
            if (declarationNote && i < slotCount)
               slots[i] = entry;
         }
         bindArgument(entry, argv[i + 1], argNumbers ? argNumbers + i : nullptr,
                      plainParameters || parameter[0] == '%');
      }
      if (declarationNote)
         boundSlots = used < slotCount ? used : slotCount;
      pc = code + start + DeclareFunctionOperand::FirstParameter - 1 + parameters;
      strings = mFunctionStrings.get();
      floats = mFunctionFloats.get();
   }
   else
   {
      pc = code + start;
      strings = mGlobalStrings.get();
      floats = mGlobalFloats.get();
      if (frameSelector < 0)
      {
         gEvalState.pushFrame(nullptr, nullptr);
         pushedFrame = true;
      }
      else
      {
         const S64 target = S64(gEvalState.frameCount()) - frameSelector - 1;
         if (target >= 0)
            pushedFrame = gEvalState.pushFrameRef(U32(target));
      }
   }

   for (U32 slot = boundSlots; slot < slotCount; ++slot)
      slots[slot] = nullptr;
   // The slots the code running now uses: a call the loop runs has its own.
   U32 frameSlots = slotCount;

   const bool debuggerHooksOn = Con::debuggerConnected();
   if (debuggerHooksOn && frameSelector < 0 && Con::debugger.onFrameEntered)
      Con::debugger.onFrameEntered();

   gRunningBlock = this;
   const StringEntry previousFile = Con::gCurrentFile;
   const StringEntry previousRoot = Con::gCurrentRoot;
   if (mName && !blockRunning)
   {
      Con::gCurrentFile = mName;
      Con::gCurrentRoot = mRoot;
   }

   gStacks.reserve(mMaxIntDepth, mMaxFloatDepth);
   // Where a run cut short by the step budget leaves the stacks; one word,
   // as it is kept for the whole run.
   U64 entryCounts = gStacks.counts();
   // I and F point just above the top entries.
   S64* I = gStacks.intTop;
   F64* F = gStacks.floatTop;

   // Anything that may run script (calls, object hooks, the debugger) sees the
   // stacks as they stand, and may move them: values are pushed or popped only
   // after the stacks are loaded again.
#define SAVE_STACKS() (gStacks.intTop = I, gStacks.floatTop = F)
#define LOAD_STACKS() (I = gStacks.intTop, F = gStacks.floatTop)

   VariableEntry* variable = nullptr;
   SimObject* object = nullptr;
   SimObject* previousObject = nullptr;
   StringEntry field = nullptr;
   // Where the current field was selected, for the field caches.
   U32 fieldSite = 0;
   StringEntry previousField = nullptr;
   CodeRun state(*this, code, functionName, nameSpace, noCalls);
   ValueKind loadKind = ValueKind::None;
   Opcode callOpcode = OP_Call;
   NamespaceEntry* callee = nullptr;
   bool argumentsTaken = false;
   U32 callAt = 0;
   // Calls this run's loop runs itself lie above this.
   const U32 loopCallBase = gLoopCallCount;

   static const void* const dispatch[FusedOpcodeEnd] = {
#define KORVAL_OPCODE_LABEL(name) &&op_##name,
      KORVAL_OPCODES(KORVAL_OPCODE_LABEL)
#undef KORVAL_OPCODE_LABEL
#define KORVAL_FUSED_LABEL(name) &&fop_##name,
      KORVAL_FUSED_OPCODES(KORVAL_FUSED_LABEL)
#undef KORVAL_FUSED_LABEL
   };
#define NEXT() goto* dispatch[opcodeOf(*pc++)]
   // Every backward jump spends a step of the budget.
#define JUMP_TO(index)                                      \
   do                                                       \
   {                                                        \
      CodeWord* const jumpTarget = code + (index);          \
      if (jumpTarget < pc && !takeStep())                   \
         goto stepsRanOut;                                  \
      pc = jumpTarget;                                      \
   } while (0)

   NEXT();

   // Declarations, documentation, tagged literals and breakpoints run seldom:
   // marked cold, they leave the registers to the instructions of loops.
op_DeclareFunction: __attribute__((cold));
   // The code check puts a declaration's end after it: never a step.
   SAVE_STACKS();
   pc = code + state.declareFunction(U32(pc - code) - 1);
   LOAD_STACKS();
   NEXT();

op_CreateObject: __attribute__((cold));
{
   SAVE_STACKS();
   const U32 next = state.createObject(U32(pc - code) - 1);
   LOAD_STACKS();
   JUMP_TO(next);
   NEXT();
}

op_AddObject: __attribute__((cold));
{
   const bool root = pc[0] != 0;
   U32 id;
   SAVE_STACKS();
   const U32 next = state.addObject(U32(pc - code) - 1, root, U32(I[-1]), id);
   LOAD_STACKS();
   JUMP_TO(next);
   if (id && root)
      I[-1] = id;
   else if (id)
      *I++ = id;
   NEXT();
}

op_EndObject: __attribute__((cold));
   if (*pc++ == 0)
      --I;
   NEXT();

op_JumpIfFloatZero:
   if (*--F == 0.0)
      JUMP_TO(pc[0]);
   else
      ++pc;
   NEXT();

op_JumpIfIntZero:
   if (*--I == 0)
      JUMP_TO(pc[0]);
   else
      ++pc;
   NEXT();

op_JumpIfFloatNonzero:
   if (*--F != 0.0)
      JUMP_TO(pc[0]);
   else
      ++pc;
   NEXT();

op_JumpIfIntNonzero:
   if (*--I != 0)
      JUMP_TO(pc[0]);
   else
      ++pc;
   NEXT();

op_JumpIfIntZeroKeep:
   if (I[-1] == 0)
      JUMP_TO(pc[0]);
   else
   {
      --I;
      ++pc;
   }
   NEXT();

op_JumpIfIntNonzeroKeep:
   if (I[-1] != 0)
      JUMP_TO(pc[0]);
   else
   {
      --I;
      ++pc;
   }
   NEXT();

op_Jump:
   JUMP_TO(pc[0]);
   NEXT();

   // The left operand is on top of the float stack, the right one below it.
#define KORVAL_COMPARE(name, relation)  \
   op_##name:                           \
   {                                    \
      const F64 left = F[-1];       \
      const F64 right = F[-2];      \
      F -= 2;                          \
      *I++ = (relation) ? 1 : 0;     \
      NEXT();                           \
   }
   KORVAL_COMPARE(CompareEqual, left == right)
   KORVAL_COMPARE(CompareGreater, left > right)
   KORVAL_COMPARE(CompareGreaterEqual, left >= right)
   KORVAL_COMPARE(CompareLess, left < right)
   KORVAL_COMPARE(CompareLessEqual, left <= right)
   KORVAL_COMPARE(CompareNotEqual, left != right)
#undef KORVAL_COMPARE

#define KORVAL_INT_BINARY(name, expression) \
   op_##name:                               \
   {                                        \
      const S64 left = I[-1];           \
      const S64 right = I[-2];          \
      I -= 1;                              \
      I[-1] = (expression);             \
      NEXT();                               \
   }
   KORVAL_INT_BINARY(BitXor, left ^ right)
   // The remainder takes the sign of the left operand; by 0 it is 0 (and by
   // -1 it is 0, which is also what the most negative left operand needs).
   KORVAL_INT_BINARY(Modulo, right == 0 || right == -1 ? 0 : remainder(left, right))
   KORVAL_INT_BINARY(BitAnd, left & right)
   KORVAL_INT_BINARY(BitOr, left | right)
   KORVAL_INT_BINARY(ShiftRight, (right & 0xFF) >= 64 ? (left < 0 ? -1 : 0) : left >> (right & 0xFF))
   KORVAL_INT_BINARY(ShiftLeft, (right & 0xFF) >= 64 ? 0 : S64(U64(left) << (right & 0xFF)))
   KORVAL_INT_BINARY(LogicalAnd, left && right ? 1 : 0)
   KORVAL_INT_BINARY(LogicalOr, left || right ? 1 : 0)
#undef KORVAL_INT_BINARY

op_Not:
   I[-1] = I[-1] == 0 ? 1 : 0;
   NEXT();

op_NotFloat:
   *I++ = *--F == 0.0 ? 1 : 0;
   NEXT();

op_Complement:
   I[-1] = ~I[-1];
   NEXT();

#define KORVAL_FLOAT_BINARY(name, operator_) \
   op_##name:                                \
   {                                         \
      const F64 left = F[-1];            \
      const F64 right = F[-2];           \
      F -= 1;                               \
      F[-1] = left operator_ right;      \
      NEXT();                                \
   }
   KORVAL_FLOAT_BINARY(Add, +)
   KORVAL_FLOAT_BINARY(Subtract, -)
   KORVAL_FLOAT_BINARY(Multiply, *)
   KORVAL_FLOAT_BINARY(Divide, /)
#undef KORVAL_FLOAT_BINARY

op_Negate:
   F[-1] = -F[-1];
   NEXT();

   // A local with a slot (the selecting instruction's note) is looked up by
   // name once a run, then found in its slot.
#define KORVAL_SELECT_NAMED(select)                          \
   {                                                        \
      const U32 slotNote = noteOf(pc[-1]);                  \
      const StringEntry name = nameOperand(*pc++);          \
      if (slotNote && slots[slotNote - 1])                  \
         variable = slots[slotNote - 1];                    \
      else                                                  \
      {                                                     \
         variable = select(name);                           \
         if (slotNote)                                      \
            slots[slotNote - 1] = variable;                 \
      }                                                     \
   }
   // What selecting any variable forgets.
#define KORVAL_FORGET_SELECTION() \
   (object = nullptr, previousObject = nullptr, previousField = nullptr, state.functionDoc = nullptr, \
    state.classDoc = nullptr, state.className = nullptr)
#define KORVAL_LOAD_INT() (*I++ = !variable ? 0 : variable->mKind < 0 ? variable->mInt : variable->getInt())
#define KORVAL_LOAD_FLOAT() (*F++ = !variable ? 0.0 : variable->mKind < 0 ? variable->mFloat : variable->getFloat())

op_SelectVariable:
   KORVAL_SELECT_NAMED(selectVariable)
   goto variableSelected;

op_SelectVariableCreate:
   KORVAL_SELECT_NAMED(selectVariableCreate)
   goto variableSelected;

op_SelectArrayVariable:
   variable = selectVariable(gStringStack.internText());
   goto variableSelected;

op_SelectArrayVariableCreate:
   variable = selectVariableCreate(gStringStack.internText());
   goto variableSelected;

variableSelected:
   KORVAL_FORGET_SELECTION();
   NEXT();

op_LoadVariableInt:
   KORVAL_LOAD_INT();
   NEXT();

op_LoadVariableFloat:
   KORVAL_LOAD_FLOAT();
   NEXT();

op_LoadVariableText:
   loadVariableText(variable);
   NEXT();

op_StoreVariableInt:
   if (variable)
      variable->setInt(S32(I[-1]));
   NEXT();

op_StoreVariableFloat:
   if (variable)
      variable->setFloat(F32(F[-1]));
   NEXT();

op_StoreVariableText:
   if (variable)
      storeCurrentText(variable);
   NEXT();

   // Fused runs (see fusedInstructions.h): each does what its instructions
   // do, then steps over their words.
fop_LoadLocalInt:
   KORVAL_SELECT_NAMED(selectVariable)
   KORVAL_FORGET_SELECTION();
   KORVAL_LOAD_INT();
   pc += 1;
   NEXT();

fop_LoadLocalFloat:
   KORVAL_SELECT_NAMED(selectVariable)
   KORVAL_FORGET_SELECTION();
   KORVAL_LOAD_FLOAT();
   pc += 1;
   NEXT();

fop_LoadLocalText:
   KORVAL_SELECT_NAMED(selectVariable)
   KORVAL_FORGET_SELECTION();
   // An integer (a parameter given a number) is the common case.
   if (variable && variable->mKind == VariableEntry::IntKind)
      gStringStack.setInt(variable->mInt);
   else if (variable && variable->mKind == VariableEntry::TextKind)
   {
      if (loadOrLendText(variable, pc + 1))
      {
         // Lent to the native call that follows, its PushArgument done too.
         pc += 2;
         NEXT();
      }
   }
   else
      loadVariableText(variable);
   pc += 1;
   NEXT();

// A variable compared with a literal ("$=", switch$) is read where it is:
// only a number's text is made, in a scratch buffer. The stack is left as the
// comparison leaves it, an empty current text; the jump or "!" that follows
// takes the result from the integer stack as usual.
fop_CompareLocalText:
{
   KORVAL_SELECT_NAMED(selectVariable)
   KORVAL_FORGET_SELECTION();
   if (variable && variable->isBound())
   {
      // Native storage makes its text on the stack: the instructions run as compiled.
      loadVariableText(variable);
      pc += 1;
      NEXT();
   }
   char digits[32];
   const char* text = digits;
   U32 length = 0;
   if (!variable)
      text = "";
   else if (variable->mKind == VariableEntry::TextKind)
   {
      text = variable->mText;
      length = variable->textLength();
   }
   else if (variable->mKind == VariableEntry::IntKind)
      length = formatIntText(variable->mInt, digits);
   else
      length = formatFloatText(variable->mFloat, digits);
   CodeWord* const loadText = pc + 2;
   const char* const literal = strings + loadText[1];
   const U32 literalNote = noteOf(loadText[0]);
   const U32 literalLength = literalNote ? mLiteralTexts[literalNote - 1].length : U32(stringLength(literal));
   const bool equal = equalTextsNoCase(text, length, literal, literalLength);
   gStringStack.clearText();
   pc = loadText + 3;
   // The jump on the result (an if, a case of a switch$) mostly follows: it
   // is taken here, without the result going through the integer stack.
   if (opcodeOf(pc[0]) == OP_JumpIfIntZero)
   {
      if (equal)
         pc += 2;
      else
         JUMP_TO(pc[1]);
      NEXT();
   }
   *I++ = equal ? 1 : 0;
   NEXT();
}

// An object held in a variable as its id is found without writing the id as
// text: the field instruction that follows reads the object, not the text.
// Only when no object has that id is the text made, as SelectObject would.
#define KORVAL_SELECT_LOCAL_OBJECT()                                                      \
   {                                                                                     \
      KORVAL_SELECT_NAMED(selectVariable)                                                \
      KORVAL_FORGET_SELECTION();                                                         \
      pc += 2;                                                                           \
      S32 id = -1;                                                                       \
      if (variable && variable->mKind == VariableEntry::IntKind)                         \
         id = variable->mInt;                                                            \
      else if (variable && variable->mKind == VariableEntry::FloatKind)                  \
         id = wholeNumberId(variable->mFloat);                                           \
      if (id >= 0)                                                                       \
      {                                                                                  \
         /* Only a search may reach the object model; a remembered object is at hand. */ \
         object = Con::hooks.lookupObject ? rememberedObject(U32(id)) : nullptr;         \
         if (!object)                                                                    \
         {                                                                               \
            SAVE_STACKS();                                                               \
            object = lookupObject(nullptr, TextNumbers::ofInt(id));                      \
            LOAD_STACKS();                                                               \
         }                                                                               \
      }                                                                                  \
      if (!object)                                                                       \
      {                                                                                  \
         loadVariableText(variable);                                                     \
         goto op_SelectObject;                                                           \
      }                                                                                  \
   }
fop_SelectLocalObject:
   KORVAL_SELECT_LOCAL_OBJECT()
   NEXT();

// A field of an object held in a local, changed by arithmetic: `%o.f = %o.f
// + v` selects the object and the field once where the code selects them
// twice, `%o.f += v` and `%o.f++` once as written. Nothing runs between the
// read and the write, so the entry read is the one written. The value stays
// the current text, as the store leaves it. Off the plain road (no object by
// that id, the field missing, native or indexed) the instructions run as
// compiled from the field's selection on.
fop_LocalFieldArithmetic:
fop_LocalFieldAssignOp:
{
   KORVAL_SELECT_LOCAL_OBJECT()
   // pc is at the field's selection. The form is told by the word after the
   // arithmetic, not by the fused word, which a breakpoint may cover.
   if (!gFieldIndex.empty() || !gPreviousFieldIndex.empty())
      NEXT();
   const bool selectedTwice = opcodeOf(pc[4]) != OP_StoreFieldFloat;
   const StringEntry name = nameOperand(pc[1]);
   DynamicFieldTable::Entry* const entry = siteField(noteOf(pc[0]), object, name);
   if (!entry)
      NEXT();
   const F64 left = DynamicFieldTable::numbersOf(entry).floatValue();
   const F64 right = F[-1];
   const U32 arithmetic = opcodeOf(pc[3]);
   F64 result;
   if (arithmetic == OP_Add)
      result = left + right;
   else if (arithmetic == OP_Subtract)
      result = left - right;
   else if (arithmetic == OP_Multiply)
      result = left * right;
   else
      result = left / right;
   F[-1] = result;
   previousField = selectedTwice ? name : field;
   field = name;
   if (selectedTwice)
   {
      fieldSite = noteOf(pc[8]);
      pc += 11;
   }
   else
   {
      fieldSite = noteOf(pc[0]);
      pc += 5;
   }
   gStringStack.setFloat(result);
   storeCurrentValue(object, entry);
   NEXT();
}
#undef KORVAL_SELECT_LOCAL_OBJECT

fop_LoadCreatedInt:
   KORVAL_SELECT_NAMED(selectVariableCreate)
   KORVAL_FORGET_SELECTION();
   KORVAL_LOAD_INT();
   pc += 1;
   NEXT();

fop_LoadCreatedFloat:
   KORVAL_SELECT_NAMED(selectVariableCreate)
   KORVAL_FORGET_SELECTION();
   KORVAL_LOAD_FLOAT();
   pc += 1;
   NEXT();

fop_AssignInt:
   KORVAL_SELECT_NAMED(selectVariableCreate)
   KORVAL_FORGET_SELECTION();
   if (variable)
      variable->setInt(S32(I[-1]));
   --I;
   pc += 2;
   NEXT();

fop_AssignFloat:
   KORVAL_SELECT_NAMED(selectVariableCreate)
   KORVAL_FORGET_SELECTION();
   if (variable)
      variable->setFloat(F32(F[-1]));
   --F;
   pc += 2;
   NEXT();

fop_AssignText:
   KORVAL_SELECT_NAMED(selectVariableCreate)
   KORVAL_FORGET_SELECTION();
   if (variable)
      storeCurrentText(variable);
   pc += 2;
   NEXT();

fop_StoreIntDrop:
   if (variable)
      variable->setInt(S32(I[-1]));
   --I;
   pc += 1;
   NEXT();

fop_StoreFloatDrop:
   if (variable)
      variable->setFloat(F32(F[-1]));
   --F;
   pc += 1;
   NEXT();

fop_FloatArgument:
   gStringStack.pushFloatArgument(*--F);
   pc += 1;
   NEXT();

fop_IntArgument:
   gStringStack.pushIntArgument(S32(*--I));
   pc += 1;
   NEXT();

   // A call whose arguments stay on the value stacks: the frame opens only
   // should the call need it (pushNumberArguments).
fop_NumberArgumentsFrame:
   NEXT();

fop_KeptFloatArgument:
fop_KeptIntArgument:
   pc += 1;
   NEXT();

   // A comparison and the jump on its result; the jump's target is the
   // second word after the fused opcode.
#define KORVAL_COMPARE_JUMP(name, relation)                    \
   fop_##name##JumpIfZero:                                     \
   {                                                           \
      const F64 left = F[-1];                                  \
      const F64 right = F[-2];                                 \
      F -= 2;                                                  \
      if (relation)                                            \
         pc += 2;                                              \
      else                                                     \
         JUMP_TO(pc[1]);                                       \
      NEXT();                                                  \
   }                                                           \
   fop_##name##JumpIfNonzero:                                  \
   {                                                           \
      const F64 left = F[-1];                                  \
      const F64 right = F[-2];                                 \
      F -= 2;                                                  \
      if (relation)                                            \
         JUMP_TO(pc[1]);                                       \
      else                                                     \
         pc += 2;                                              \
      NEXT();                                                  \
   }
   KORVAL_COMPARE_JUMP(Equal, left == right)
   KORVAL_COMPARE_JUMP(Greater, left > right)
   KORVAL_COMPARE_JUMP(GreaterEqual, left >= right)
   KORVAL_COMPARE_JUMP(Less, left < right)
   KORVAL_COMPARE_JUMP(LessEqual, left <= right)
   KORVAL_COMPARE_JUMP(NotEqual, left != right)
#undef KORVAL_COMPARE_JUMP
#undef KORVAL_SELECT_NAMED
#undef KORVAL_FORGET_SELECTION
#undef KORVAL_LOAD_INT
#undef KORVAL_LOAD_FLOAT

op_SelectObject:
{
   previousObject = object;
   SAVE_STACKS();
   const TextNumbers numbers = gStringStack.currentNumbers();
   if (numbers.isCanonical() && numbers.intValue() >= 0)
      object = lookupObject(nullptr, numbers);
   else
   {
      const char* text = gStringStack.currentText();
      object = lookupObject(findChar(text, ' ') ? "" : text);
   }
   LOAD_STACKS();
   NEXT();
}

op_SelectNewObject: __attribute__((cold));
   object = state.creations.empty() ? nullptr : state.creations.back().object.get();
   NEXT();

op_SelectInternalChild: __attribute__((cold));
{
   const U32 at = U32(pc - code) - 1;
   const bool searchDescendants = *pc++ != 0;
   SAVE_STACKS();
   const U32 id = object ? state.internalChildId(object, searchDescendants, at) : 0;
   LOAD_STACKS();
   *I++ = id;
   NEXT();
}

op_SelectField:
   previousField = field;
   // Fields are mostly used without an index: nothing to move then.
   if (!gFieldIndex.empty() || !gPreviousFieldIndex.empty())
   {
      gPreviousFieldIndex.swap(gFieldIndex);
      gFieldIndex.clear();
   }
   fieldSite = noteOf(pc[-1]);
   field = nameOperand(*pc++);
   NEXT();

op_SelectFieldIndex:
   gFieldIndex.assign(gStringStack.currentText());
   NEXT();

op_LoadFieldInt:
   loadKind = ValueKind::Int;
   goto loadField;

op_LoadFieldFloat:
   loadKind = ValueKind::Float;
   goto loadField;

op_LoadFieldText:
   loadKind = ValueKind::Text;
loadField:
{
   TextNumbers numbers;
   if (object && gFieldIndex.empty())
   {
      if (const DynamicFieldTable::Entry* entry = siteField(fieldSite, object, field))
      {
         // numbersOf knows an integer whose digits wait, and the stack takes
         // it waiting as well.
         numbers = DynamicFieldTable::numbersOf(entry);
         if (loadKind == ValueKind::Int)
            *I++ = numbers.intValue();
         else if (loadKind == ValueKind::Float)
            *F++ = numbers.floatValue();
         else if (entry->holdsPendingInt())
            gStringStack.setInt(numbers.intValue());
         else
         {
            const char* const text = entry->text();
            gStringStack.setText(text, U32(stringLength(text)), numbers);
         }
         NEXT();
      }
   }
   SAVE_STACKS();
   const char* const value = state.readField(object, field, previousObject, previousField, numbers);
   LOAD_STACKS();
   if (loadKind == ValueKind::Int)
      *I++ = numbers.known() ? numbers.intValue() : parseInt(value);
   else if (loadKind == ValueKind::Float)
      *F++ = numbers.known() ? numbers.floatValue() : parseFloat(value);
   else
      gStringStack.setText(value, U32(stringLength(value)), numbers);
   NEXT();
}

op_StoreFieldInt:
   gStringStack.setInt(S32(I[-1]));
   goto storeField;

op_StoreFieldFloat:
   gStringStack.setFloat(F[-1]);
   goto storeField;

op_StoreFieldText:
storeField:
{
   // An empty value removes the field, which the general road does.
   const bool pendingInt = gStringStack.holdsPendingInt();
   if (object && gFieldIndex.empty() && (pendingInt || gStringStack.currentLength() != 0))
   {
      if (DynamicFieldTable::Entry* entry = siteField(fieldSite, object, field))
      {
         storeCurrentValue(object, entry);
         NEXT();
      }
   }
   SAVE_STACKS();
   state.writeField(object, field, previousObject, previousField, variable);
   LOAD_STACKS();
   if (!object)
      previousObject = nullptr;
   NEXT();
}

op_TextToInt:
{
   const TextNumbers& numbers = gStringStack.currentNumbers();
   *I++ = numbers.known() ? numbers.intValue() : parseInt(gStringStack.currentText());
   NEXT();
}

op_TextToFloat:
{
   const TextNumbers& numbers = gStringStack.currentNumbers();
   *F++ = numbers.known() ? numbers.floatValue() : parseFloat(gStringStack.currentText());
   NEXT();
}

op_TextToNone:
   NEXT();

op_FloatToInt:
   *I++ = truncateToInt(*--F);
   NEXT();

op_FloatToText:
   gStringStack.setFloat(*--F);
   NEXT();

op_FloatToNone:
   --F;
   NEXT();

op_IntToFloat:
   *F++ = F64(*--I);
   NEXT();

op_IntToText:
   gStringStack.setInt(S32(*--I));
   NEXT();

op_IntToNone:
   --I;
   NEXT();

op_PushIntImmediate:
   // Immediates are 32-bit and signed.
   *I++ = S32(U32(*pc++));
   NEXT();

op_PushFloatImmediate:
   *F++ = floats[*pc++];
   NEXT();

op_LoadTaggedText: __attribute__((cold));
   state.loadTaggedText(U32(pc - code) - 1, strings);
   ++pc;
   NEXT();

op_LoadText:
{
   // The note gives the literal's length and numbers, found once.
   const U32 literal = noteOf(pc[-1]);
   if (literal)
   {
      const LiteralText& known = mLiteralTexts[literal - 1];
      gStringStack.setText(strings + *pc++, known.length, known.numbers);
   }
   else
      gStringStack.setText(strings + *pc++);
   NEXT();
}

op_DocumentationText: __attribute__((cold));
   state.takeDocumentation(strings + *pc++);
   NEXT();

op_LoadIdentifier:
   gStringStack.setText(orEmpty(nameOperand(*pc++)));
   NEXT();

op_AdvanceText:
   gStringStack.advance();
   NEXT();

op_AdvanceTextAppendChar:
   gStringStack.advanceChar(char(*pc++));
   NEXT();

op_AdvanceTextUnderscore:
   gStringStack.advanceChar('_');
   NEXT();

op_AdvanceTextTerminate:
op_PushArgument:
   gStringStack.advanceChar(0);
   NEXT();

op_RewindText:
   gStringStack.rewind();
   NEXT();

op_TerminateRewindText:
   gStringStack.rewindTerminate();
   NEXT();

op_CompareText:
   *I++ = gStringStack.compare() ? 1 : 0;
   NEXT();

op_PushCallFrame:
   gStringStack.pushFrame();
   NEXT();

op_Breakpoint: __attribute__((cold));
{
   SAVE_STACKS();
   const U32 replaced = state.breakAt(U32(pc - code) - 1);
   LOAD_STACKS();
   // OP_Invalid ends the run.
   goto* dispatch[replaced];
}

   // ------------------------------------------------------------------------
   // Calls. Each path closes the argument frame and leaves the result as the
   // current text (or, for a number routine whose result is converted at
   // once, on a number stack).
op_CallUnresolved:
   callOpcode = OP_CallUnresolved;
   goto callInstruction;

op_Call:
   callOpcode = OP_Call;
   // A script method of an object given by its id reads its arguments where
   // they lie, as a function of the site's cache does.
   if (pc[2] == CodeWord(CallKind::Method) && noteOf(pc[-1]) != CodeRun::NativeMethodSiteNote)
   {
      callAt = U32(pc - code) - 1;
      SAVE_STACKS();
      callee = state.plainScriptMethod(callAt);
      if (callee)
      {
         pc += 3;
         argumentsTaken = false;
         goto scriptCall;
      }
   }
callInstruction:
{
   callAt = U32(pc - code) - 1;
   const U32 at = callAt;
   // A call that left its arguments on the value stacks (NumberArgumentsNote,
   // only ever on a plain call's word) takes them off now; they are read just
   // above the tops, until something is pushed.
   const U32 numberArguments = callOpcode == OP_CallUnresolved ? noteOf(pc[-1]) : 0;
   pc += 3;
   if (numberArguments)
   {
      const U32 ints = numberArgumentIntegerCount(numberArguments);
      I -= ints;
      F -= numberArgumentCount(numberArguments) - ints;
   }
   SAVE_STACKS();
   if (numberArguments || callOpcode == OP_CallUnresolved)
   {
      callee = state.cachedScriptFunction(at, OP_CallUnresolved);
      if (callee)
      {
         // Its arguments are read where they lie, or taken for a nested run.
         state.beginScriptCall(at);
         argumentsTaken = false;
         goto scriptCall;
      }
      if (numberArguments)
         pushNumberArguments(numberArguments, I, F);
   }
   callee = state.call(at, callOpcode, U32(pc[0]));
   argumentsTaken = true;
   if (callee && callee->mKind == NamespaceEntry::ScriptFunction)
   {
      // The components a method was offered to may have run script, which
      // may have moved the stacks.
      LOAD_STACKS();
      goto scriptCall;
   }
   if (NamespaceEntry* const entry = callee)
   {
      // A number result goes straight onto a number stack when the next
      // instruction would only convert its text.
      const StringStack::Position position = gStringStack.position();
      SimObject* const thisObject = gEvalState.mThisObject;
      const bool isFloat = entry->mKind == NamespaceEntry::FloatKind;
      F64 number;
      S64 whole;
      if (isFloat)
      {
         const F32 value = entry->mFloatRoutine(thisObject, state.callArgc, state.callArgv);
         number = value;
         whole = truncateToInt(value);
      }
      else
      {
         const S32 value = entry->mKind == NamespaceEntry::IntKind
                              ? entry->mIntRoutine(thisObject, state.callArgc, state.callArgv)
                              : (entry->mBoolRoutine(thisObject, state.callArgc, state.callArgv) ? 1 : 0);
         number = value;
         whole = value;
      }
      gStringStack.endRoutineCall(position);
      LOAD_STACKS();
      const U32 next = U32(pc[0]);
      if (next == OP_TextToInt)
      {
         *I++ = whole;
         ++pc;
      }
      else if (next == OP_TextToFloat)
      {
         *F++ = number;
         ++pc;
      }
      else if (next == OP_TextToNone)
         ++pc;
      else if (isFloat)
         gStringStack.setFloat(number);
      else
         gStringStack.setInt(S32(whole));
      state.restoreThis();
      if (gTextLends.any())
         goto lentCallEnd;
      NEXT();
   }
   LOAD_STACKS();
   if (gTextLends.any())
      goto lentCallEnd;
   NEXT();
}

   // The end of a native call that may have had a text lent to it.
lentCallEnd:
   if (VariableEntry* const trimmed = settleLentCall(pc, slots))
   {
      // What the assignment leaves: its variable selected, the statement's
      // text dropped (the next instruction replaces it unread).
      variable = trimmed;
      object = nullptr;
      previousObject = nullptr;
      previousField = nullptr;
      state.functionDoc = nullptr;
      state.classDoc = nullptr;
      state.className = nullptr;
      pc += 4;
   }
   NEXT();

   // A script function of this block, called where nothing would see the
   // difference, runs in this loop (LoopCall); any other runs nested. It
   // does what a nested run does at its start, in the same order: the depth
   // and step checks, its frame with the parameters bound, empty slots, and
   // room on the value stacks.
scriptCall:
{
   const U32 start = callee->mFunctionOffset;
   // Arguments a cached call left on the value stacks (the general road has
   // put them in a frame).
   const U32 numberArguments = argumentsTaken ? 0 : numberArgumentsOf(code[callAt]);
   if (callee->mCode.get() != this || !start || gRunDepth >= MaxCallDepth || gEvalState.mTraceOn ||
       Con::debuggerConnected() || !state.creations.empty() ||
       !(noteOf(code[start - 1]) & PlainParametersNote) || !takeStep())
   {
      // A nested run tells of a call too deep, or ends at once when the
      // steps ran out, as it would have.
      if (!argumentsTaken)
      {
         if (numberArguments)
            pushNumberArguments(numberArguments, I, F);
         state.takeScriptArguments(callAt);
      }
      state.runScriptFunction(callee);
      LOAD_STACKS();
      NEXT();
   }
   ++gRunDepth;
   LoopCall& call = gLoopCalls[gLoopCallCount++];
   call.returnPc = pc;
   call.strings = strings;
   call.floats = floats;
   call.entryCounts = entryCounts;
   call.variable = variable;
   call.object = object;
   call.previousObject = previousObject;
   call.field = field;
   call.previousField = previousField;
   call.fieldSite = fieldSite;
   call.callerSlotCount = frameSlots;
   copySlots(call.slots, slots, frameSlots);
   call.functionDoc = state.functionDoc;
   call.classDoc = state.classDoc;
   call.className = state.className;
   call.savedThis = state.savedThis;
   call.savedThisId = state.savedThisId;
   call.callerName = state.functionName;
   call.callerNamespace = state.nameSpace;
   call.package = callee->mPackage;
   call.previousFile = Con::gCurrentFile;
   call.previousRoot = Con::gCurrentRoot;

   state.functionName = callee->mName;
   state.nameSpace = callee->mNamespace;
   gEvalState.pushFrame(state.functionName, state.nameSpace);
   VariableTable* const frame = gEvalState.innermostFrame();
   const U32 calleeSlots = (noteOf(code[start - 1]) & ~PlainParametersNote) - 1;
   const U32 parameters = U32(code[start + DeclareFunctionOperand::ParameterCount - 1]);
   const CodeWord* const parameterNames = code + start + DeclareFunctionOperand::FirstParameter - 1;
   frameSlots = calleeSlots;
   U32 used;
   if (numberArguments)
   {
      const U32 given = numberArgumentCount(numberArguments);
      used = given < parameters ? given : parameters;
      const S64* ints = I;
      const F64* floats = F;
      for (U32 i = 0; i < used; ++i)
      {
         VariableEntry* const entry = frame->addParameter(i, nameOperand(parameterNames[i]));
         slots[i] = entry;
         const bool integer = numberArgumentIsInteger(numberArguments, i);
         bindNumberArgument(entry, integer, integer ? *ints++ : 0, integer ? 0.0 : *floats++);
      }
   }
   else
   {
      // The arguments getArgs would give, read in place.
      const U32 firstArgument = gStringStack.firstArgument();
      const U32 given = gStringStack.argumentCount(firstArgument);
      used = given < parameters ? given : parameters;
      for (U32 i = 0; i < used; ++i)
      {
         VariableEntry* const entry = frame->addParameter(i, nameOperand(parameterNames[i]));
         slots[i] = entry;
         // The text is read only when it is not an integer's own.
         const TextNumbers* const numbers = gStringStack.keptNumbers(firstArgument + i);
         bindArgument(entry, numbers->isCanonical() ? "" : gStringStack.keptText(firstArgument + i), numbers, true);
      }
      // Nothing reads the arguments once they are bound.
      gStringStack.popFrame();
   }
   // The function starts with an empty current text, as on a frame of its
   // own, where the frame began: its result is left where the frame would
   // have handed it back.
   gStringStack.clearText();
   for (U32 slot = used; slot < calleeSlots; ++slot)
      slots[slot] = nullptr;

   pc = code + start + DeclareFunctionOperand::FirstParameter - 1 + parameters;
   strings = mFunctionStrings.get();
   floats = mFunctionFloats.get();
   // The stacks were saved at the call.
   if (size_t(gStacks.intEnd - I) < mMaxIntDepth || size_t(gStacks.floatEnd - F) < mMaxFloatDepth)
   {
      gStacks.reserve(mMaxIntDepth, mMaxFloatDepth);
      LOAD_STACKS();
   }
   entryCounts = U64(I - gStacks.ints) | U64(F - gStacks.floats) << 32;
   variable = nullptr;
   object = nullptr;
   previousObject = nullptr;
   field = nullptr;
   previousField = nullptr;
   fieldSite = 0;
   state.functionDoc = nullptr;
   state.classDoc = nullptr;
   state.className = nullptr;
   NEXT();
}

stepsRanOut:
   // Ended between statements or mid-expression: what this run pushed goes.
   I = gStacks.ints + U32(entryCounts);
   F = gStacks.floats + U32(entryCounts >> 32);
op_Return:
op_Invalid:
   SAVE_STACKS();
   if (gLoopCallCount > loopCallBase)
   {
      // The end of a call this loop runs: what a nested run does at its end,
      // then what the call does with its result.
      LoopCall& call = gLoopCalls[gLoopCallCount - 1];
      if (!state.creations.empty())
         state.dropUnregisteredCreations();
      gEvalState.popFrame();
      // The result is the current text, which the caller takes as it is.
      if (gEvalState.mTraceOn)
         traceLeaving(call.package, state.nameSpace, state.functionName, gStringStack.currentText());
      Con::gCurrentFile = call.previousFile;
      Con::gCurrentRoot = call.previousRoot;
      --gRunDepth;
      --gLoopCallCount;
      // The result, the current text, lies where the call began.
      gEvalState.mThisObject = thisStillLive(call.savedThis, call.savedThisId);

      pc = call.returnPc;
      strings = call.strings;
      floats = call.floats;
      entryCounts = call.entryCounts;
      variable = call.variable;
      object = call.object;
      previousObject = call.previousObject;
      field = call.field;
      previousField = call.previousField;
      fieldSite = call.fieldSite;
      frameSlots = call.callerSlotCount;
      copySlots(slots, call.slots, frameSlots);
      state.functionDoc = call.functionDoc;
      state.classDoc = call.classDoc;
      state.className = call.className;
      state.functionName = call.callerName;
      state.nameSpace = call.callerNamespace;
      LOAD_STACKS();
      NEXT();
   }
#undef NEXT
#undef JUMP_TO
#undef SAVE_STACKS
#undef LOAD_STACKS
   if (!state.creations.empty())
      state.dropUnregisteredCreations();
   if (debuggerHooksOn && frameSelector < 0 && Con::debugger.onFrameLeft)
      Con::debugger.onFrameLeft();
   if (pushedFrame)
      gEvalState.popFrame();
   const bool traced = argv && gEvalState.mTraceOn;
   const char* result = argv && !traced ? gStringStack.currentPlace() : gStringStack.currentText();
   if (traced)
      traceLeaving(packageName, nameSpace, functionName, result);
   if (!argv)
      freeGlobalTables();
   gRunningBlock = previousBlock;
   Con::gCurrentFile = previousFile;
   Con::gCurrentRoot = previousRoot;
   --gRunDepth;
   return result;
}
