// ScriptArgs: a native binding's view of its call: the script's own arguments,
// counted and indexed from the first one (never the function name or the
// object), read as the language reads them, and the usage line for a refusal.
#pragma once

#include "console/consoleHooks.h"
#include "platform/platformString.h"
#include "platform/types.h"

class ScriptArgs
{
public:
   // argv as the binding receives it; first is where the script's arguments
   // start in it (1 for a global function, after its name; 2 for a method,
   // after the object's id). className is null for a global function.
   ScriptArgs(S32 argc, const char** argv, S32 first, const char* className, const char* name, const char* usage)
      : mArgv(argv), mClassName(className), mName(name), mUsage(usage), mArgc(argc), mFirst(first)
   {
   }

   S32 count() const { return mArgc > mFirst ? mArgc - mFirst : 0; }
   bool has(S32 index) const { return index >= 0 && index < count(); }
   const char* text(S32 index, const char* fallback = "") const { return has(index) ? at(index) : fallback; }

   // The language's own conversions: a text without a number reads 0 (and
   // false). The fallback stands for an argument the call did not pass.
   S32 getInt(S32 index, S32 fallback = 0) const { return has(index) ? parseInt(at(index)) : fallback; }
   F32 getFloat(S32 index, F32 fallback = 0.0f) const { return has(index) ? parseFloat(at(index)) : fallback; }
   bool getBool(S32 index, bool fallback = false) const { return has(index) ? parseBool(at(index)) : fallback; }

   // The object the argument names (name, id or path) when it is a T; null
   // when there is none, it is of another class or the argument is missing.
   // Silent: for bindings that answer a miss with their own message or result.
   template <class T>
   T* findObject(S32 index) const
   {
      if (!has(index) || !Con::hooks.lookupObject)
         return nullptr;
      return dynamic_cast<T*>(Con::hooks.lookupObject(at(index)));
   }
   // The same, but a miss prints the usage line (see printUsage).
   template <class T>
   T* getObject(S32 index) const
   {
      T* object = findObject<T>(index);
      if (!object)
         printBadArgument(index, "an object of class", T::ownClassRep()->className());
      return object;
   }

   // The argument's number when the whole text is one (blanks around it
   // allowed): a decimal whole number within S32 for readInt; a decimal
   // number, with or without fraction and exponent, whose value is finite as
   // an F32 for readFloat. Otherwise false, value untouched, and the usage
   // line is printed.
   bool readInt(S32 index, S32& value) const;
   bool readFloat(S32 index, F32& value) const;

   // Two script warnings, as the argument-count check prints them:
   // "<Class>::<name> - <problem>" ("(null)" for a global function's class)
   // and "usage: <usage>".
   void printUsage(const char* problem) const;

   // The script's arguments in order, count() of them; for bindings that join
   // them or hand them on.
   const char** texts() const { return mArgv + mFirst; }
   // argc and argv as the binding received them, for forwarding the whole call.
   S32 callCount() const { return mArgc; }
   const char** callVector() const { return mArgv; }

private:
   const char* at(S32 index) const { return mArgv[mFirst + index]; }
   // "argument <index + 1> ("<text>") is not <expected>[ <className>]."
   void printBadArgument(S32 index, const char* expected, const char* className = nullptr) const;

   const char** mArgv;
   const char* mClassName;
   const char* mName;
   const char* mUsage;
   S32 mArgc;
   S32 mFirst;
};
