// The interpreter's call path, but for the plain call its site's cache
// answers (codeRun.h): finding what a call reaches (a plain call through its
// site's cache, a method through its object and components, a parent call
// through the running function's namespace), the checks a native routine
// needs, and running a routine of a text or no result (script functions and
// number routines go back to the loop).
#include "console/runtime/codeRun.h"

#include "console/console.h"
#include "core/dataChunker.h"

#include <string>

namespace
{
// True when the namespace is on the object's namespace chain: a native method
// runs only on objects of its class.
bool objectHasNamespace(SimObject* object, Namespace* nameSpace)
{
   for (Namespace* walk = object ? objectNamespace(object) : nullptr; walk; walk = walk->parent())
   {
      if (walk == nameSpace)
         return true;
   }
   return false;
}

// A native entry that belongs to a class's namespace: a method.
bool isClassMethod(const NamespaceEntry* entry)
{
   const StringEntry name = entry->mNamespace ? entry->mNamespace->name() : nullptr;
   return name && Namespace::find(name, nullptr)->mClassRep;
}

// A call that ends before it runs anything: its result is the empty text.
void endWithoutResult()
{
   gStringStack.popFrame();
   gStringStack.setText("");
}
} // namespace

CodeBlock::CallSiteCache* CodeBlock::newCallSiteCache()
{
   if (!mCallSites)
      mCallSites.reset(new DataChunker(1024));
   return static_cast<CallSiteCache*>(mCallSites->allocate(sizeof(CallSiteCache)));
}

__attribute__((always_inline)) inline NamespaceEntry* CodeRun::prepareCall(U32 at, Opcode opcode)
{
   const StringEntry callName = nameOperand(code[at + 1]);
   const StringEntry callNamespace = nameOperand(code[at + 2]);
   const CodeWord kindWord = code[at + 3];
   markCallSite(at);
   if (noCalls)
   {
      endWithoutResult();
      return nullptr;
   }

   const CallKind kind =
      kindWord > CodeWord(CallKind::Parent) ? CallKind::Plain : CallKind(S32(kindWord));
   NamespaceEntry* entry = nullptr;
   saveThis();
   SimObject* methodObject = nullptr;

   if (kind == CallKind::Plain)
   {
      if (opcode == OP_CallUnresolved)
      {
         // The site keeps what it found until the namespaces change.
         CodeBlock::CallSiteCache* cache;
         if (kindWord > CodeWord(CallKind::Parent))
            cache = reinterpret_cast<CodeBlock::CallSiteCache*>(uintptr_t(kindWord));
         else
         {
            cache = block.newCallSiteCache();
            cache->nameSpace = Namespace::find(callNamespace, nullptr);
            cache->nameSpace->markCachedBySite();
            cache->entry = nullptr;
            cache->generation = Namespace::callSiteGeneration() - 1;
            code[at + 3] = CodeWord(uintptr_t(cache));
         }
         if (cache->generation != Namespace::callSiteGeneration())
         {
            cache->entry = cache->nameSpace->findEntry(callName);
            cache->generation = Namespace::callSiteGeneration();
         }
         entry = cache->entry;
      }
      else
         entry = Namespace::find(callNamespace, nullptr)->findEntry(callName);
      if (!entry)
      {
         Con::printWarning("%s: Unable to find function %s%s%s", block.fileLine(at), orEmpty(callNamespace),
                           callNamespace ? "::" : "", orEmpty(callName));
         endWithoutResult();
         return nullptr;
      }
      // A script function reads its integer arguments as numbers.
      gStringStack.getArgs(orEmpty(callName), callArgc, callArgv, false,
                           entry->mKind == NamespaceEntry::ScriptFunction);
   }
   else if (kind == CallKind::Method)
   {
      // A script method reads its integer arguments as numbers: their digits
      // are written only where a text is read (an object found by name, a
      // message, the components, a native method).
      gStringStack.getArgs(orEmpty(callName), callArgc, callArgv, false, true);
      const TextNumbers target = callArgc > 1 ? gStringStack.argumentNumbers()[0] : TextNumbers::unknown();
      if (!target.isCanonical() || target.intValue() < 0)
         gStringStack.writeArgumentDigits();
      methodObject = callArgc > 1 ? lookupObject(callArgv[1], target) : nullptr;
      if (!methodObject)
      {
         gStringStack.writeArgumentDigits();
         Con::printWarning("%s: Unable to find object: '%s' attempting to call function '%s'", block.fileLine(at),
                           callArgc > 1 ? callArgv[1] : "", orEmpty(callName));
         endWithoutResult();
         return nullptr;
      }
      gEvalState.mThisObject = methodObject;
      // A component may route the call to its parts before it runs here.
      S32 route = 0;
      const bool forwarded = Con::hooks.offerToComponents && methodObject->findMethodRoute(callName, route) &&
                             route == -2;
      if (forwarded)
      {
         gStringStack.writeArgumentDigits();
         Con::hooks.offerToComponents(methodObject, callName, callArgc, callArgv);
         // The components' runs may have moved the arguments, or deleted the object.
         gStringStack.getArgs(orEmpty(callName), callArgc, callArgv, false);
         methodObject = lookupObject(callArgv[1]);
         gEvalState.mThisObject = methodObject;
         if (!methodObject)
         {
            endWithoutResult();
            restoreThis();
            return nullptr;
         }
      }
      Namespace* methods = objectNamespace(methodObject);
      entry = methods ? methods->findEntry(callName) : nullptr;
      // The parts served a call the object itself has no method for.
      if (!entry && forwarded)
      {
         endWithoutResult();
         restoreThis();
         return nullptr;
      }
   }
   else
   {
      Namespace* parent = nameSpace ? nameSpace->parent() : nullptr;
      entry = parent ? parent->findEntry(callName) : nullptr;
      gStringStack.getArgs(orEmpty(callName), callArgc, callArgv, false);
   }

   if (!entry)
   {
      Con::printWarning("%s: Unknown command %s.", block.fileLine(at), orEmpty(callName));
      if (methodObject)
      {
         std::string chain;
         for (Namespace* walk = objectNamespace(methodObject); walk; walk = walk->parent())
         {
            if (!chain.empty())
               chain += " -> ";
            chain += orEmpty(walk->name());
         }
         Con::printWarning("  Object %s(%u) %s", objectNameText(methodObject), objectIdOf(methodObject),
                           chain.c_str());
      }
      endWithoutResult();
      restoreThis();
      return nullptr;
   }

   if (entry->mKind == NamespaceEntry::ScriptFunction)
      return entry;
   gStringStack.writeArgumentDigits();

   if ((entry->mMinArgs && callArgc < entry->mMinArgs) || (entry->mMaxArgs && callArgc > entry->mMaxArgs))
   {
      const StringEntry entryNamespace = entry->mNamespace ? entry->mNamespace->name() : nullptr;
      const std::string where = block.fileLine(at);
      Con::printWarningOfType(ConsoleMessageScript, "%s: %s::%s - wrong number of arguments.", where.c_str(),
                              orEmpty(entryNamespace), orEmpty(callName));
      Con::printWarningOfType(ConsoleMessageScript, "%s: usage: %s", where.c_str(), orEmpty(entry->mUsage));
      endWithoutResult();
      restoreThis();
      return nullptr;
   }

   // A native method runs only on an object of its class: a plain call gets
   // it from its first argument, a parent call from the running method.
   if (kind != CallKind::Method && isClassMethod(entry))
   {
      SimObject* target = kind == CallKind::Plain ? (callArgc > 1 ? lookupObject(callArgv[1]) : nullptr)
                                                  : gEvalState.mThisObject;
      if (!objectHasNamespace(target, entry->mNamespace))
      {
         Con::printWarning("%s: Unable to find object: '%s' attempting to call function '%s'", block.fileLine(at),
                           callArgc > 1 ? callArgv[1] : "", orEmpty(callName));
         endWithoutResult();
         return nullptr;
      }
      gEvalState.mThisObject = target;
   }
   // The frame stays open while the routine runs: script it runs (a
   // callback, an eval) writes its texts above the arguments, which stay
   // readable to the end. The routine's call closes it (finishCall).
   return entry;
}

__attribute__((always_inline)) inline void CodeRun::finishCall(NamespaceEntry* entry, U32 at, U32 next)
{
   const StringStack::Position position = gStringStack.position();
   SimObject* const thisObject = gEvalState.mThisObject;
   switch (entry->mKind)
   {
   case NamespaceEntry::StringKind:
   {
      const char* result = entry->mStringRoutine(thisObject, callArgc, callArgv);
      if (gStringStack.endRoutineCall(position, result))
         break;
      // A result in a text lent to this call is left for the loop to place.
      if (!gTextLends.any() || !gTextLends.holdResult(result))
         gStringStack.takeRoutineResult(result);
      break;
   }
   case NamespaceEntry::VoidKind:
      entry->mVoidRoutine(thisObject, callArgc, callArgv);
      gStringStack.endRoutineCall(position);
      if (next != OP_TextToNone)
         Con::printWarning("%s: Call to %s in %s uses result of void function call.", block.fileLine(at),
                           orEmpty(nameOperand(code[at + 1])), functionName);
      gStringStack.setText("");
      break;
   default:
      gStringStack.endRoutineCall(position);
      gStringStack.setText("");
      break;
   }
   restoreThis();
}

__attribute__((noinline)) void CodeRun::runScriptFunction(NamespaceEntry* entry)
{
   const char* result = "";
   if (entry->mFunctionOffset && entry->mCode)
      result = entry->mCode->run(entry->mFunctionOffset, entry->mName, entry->mNamespace, callArgc, callArgv, false,
                                 entry->mPackage, -1, gStringStack.argumentNumbers());
   gStringStack.popFrameWithResult(result);
   restoreThis();
}

NamespaceEntry* CodeRun::plainScriptMethod(U32 at)
{
   // Only lookups run before the answer: the general road, taken instead,
   // finds the same object, route and entry again.
   const U32 first = gStringStack.firstArgument();
   if (noCalls || !gStringStack.argumentCount(first))
      return nullptr;
   const TextNumbers target = *gStringStack.keptNumbers(first);
   if (!target.isCanonical() || target.intValue() < 0 || !Con::hooks.lookupObject)
      return nullptr;
   SimObject* const object = objectById(U32(target.intValue()));
   if (!object)
      return nullptr;
   const StringEntry callName = nameOperand(code[at + 1]);
   S32 route = 0;
   if (Con::hooks.offerToComponents && object->findMethodRoute(callName, route) && route == -2)
      return nullptr;
   Namespace* const methods = objectNamespace(object);
   NamespaceEntry* const entry = methods ? methods->findEntry(callName) : nullptr;
   if (!entry)
      return nullptr;
   if (entry->mKind != NamespaceEntry::ScriptFunction)
   {
      code[at] = withNote(OP_Call, NativeMethodSiteNote);
      return nullptr;
   }
   // What the general road does before it finds the method, in its order.
   markCallSite(at);
   saveThis();
   gEvalState.mThisObject = object;
   return entry;
}

NamespaceEntry* CodeRun::call(U32 at, Opcode opcode, U32 next)
{
   NamespaceEntry* const entry = prepareCall(at, opcode);
   if (!entry || entry->mKind == NamespaceEntry::ScriptFunction || entry->mKind == NamespaceEntry::IntKind ||
       entry->mKind == NamespaceEntry::BoolKind || entry->mKind == NamespaceEntry::FloatKind)
      return entry;
   finishCall(entry, at, next);
   return nullptr;
}
