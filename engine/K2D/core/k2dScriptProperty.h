// K2D_SCRIPT_GETTER and K2D_SCRIPT_SETTER: the one-line form of a 2-D script
// method that only reads one property or only writes one, so such a method
// states its name, usage and the property and nothing else.
//
//   K2D_SCRIPT_GETTER(Class, name, Type, "usage", expression)
//      A method of no arguments; its result is expression, which sees object
//      (Class*). Type is the result the script gets: bool, S32, F32 or
//      const char*. The expression is of that type, or a U32 count for S32,
//      or for const char* a Point2F ("%f %f", as every 2-D point reaches
//      scripts) or a std::string (copied into the result). Any other type
//      fails to compile instead of converting unnoticed.
//   K2D_SCRIPT_SETTER(Class, name, Type, "usage", statement)
//      A method of one argument, read as Type into value the way the
//      language reads it (bool, S32, U32 as the S32 the script passes, F32,
//      or const char* for the text itself); then statement runs, seeing
//      object and value.
//
// Both are K2D_SCRIPT_METHODs underneath: the body runs in the same
// deferred-destruction scope, and a call with another argument count is
// refused with the usual message and usage line.
#pragma once

#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dTextElements.h"
#include "console/scriptArgs.h"
#include "console/scriptBinding.h"
#include "math/point2.h"
#include "platform/types.h"

#include <string>

namespace k2dScriptProperty
{
template <class Type>
struct Result;

template <>
struct Result<bool>
{
   static bool from(bool value) { return value; }
   template <class Other>
   static bool from(Other) = delete;
};

template <>
struct Result<S32>
{
   static S32 from(S32 value) { return value; }
   static S32 from(U32 count) { return S32(count); }
   template <class Other>
   static S32 from(Other) = delete;
};

template <>
struct Result<F32>
{
   static F32 from(F32 value) { return value; }
   template <class Other>
   static F32 from(Other) = delete;
};

template <>
struct Result<const char*>
{
   static const char* from(const char* text) { return text; }
   static const char* from(const Point2F& point) { return formatPointResult(point); }
   static const char* from(const std::string& text) { return Con::copyResultText(text.c_str()); }
   template <class Other>
   static const char* from(Other) = delete;
};

template <class Type>
struct Argument;

template <>
struct Argument<bool>
{
   static bool read(const ScriptArgs& args) { return args.getBool(0); }
};

template <>
struct Argument<S32>
{
   static S32 read(const ScriptArgs& args) { return args.getInt(0); }
};

template <>
struct Argument<U32>
{
   static U32 read(const ScriptArgs& args) { return U32(args.getInt(0)); }
};

template <>
struct Argument<F32>
{
   static F32 read(const ScriptArgs& args) { return args.getFloat(0); }
};

template <>
struct Argument<const char*>
{
   static const char* read(const ScriptArgs& args) { return args.text(0); }
};
} // namespace k2dScriptProperty

#define K2D_SCRIPT_GETTER(Class, name, Type, usage, expression)                                               \
   K2D_SCRIPT_METHOD(Class, name, Type, 2, 2, usage)                                                          \
   {                                                                                                          \
      return k2dScriptProperty::Result<Type>::from(expression);                                               \
   }

#define K2D_SCRIPT_SETTER(Class, name, Type, usage, statement)                                                \
   K2D_SCRIPT_METHOD(Class, name, void, 3, 3, usage)                                                          \
   {                                                                                                          \
      const auto value = k2dScriptProperty::Argument<Type>::read(args);                                      \
      statement;                                                                                              \
   }
