// Console types: the converters between a native value and its script text,
// their ids, the registry that finds a type by id, and the two entry points the
// rest of the engine converts through (fields, bound variables, the inspector).
#pragma once

#include "core/tVector.h"
#include "platform/types.h"

// Type ids. The whole numbering is fixed here, once, so a type added by a later
// subsystem takes its reserved slot and nothing is ever renumbered; a type's
// id never depends on the order in which static objects are built.
inline constexpr S32 Typek2dBaseDatablockPtr = 0;
inline constexpr S32 Typek2dImageMapDatablockPtr = 1;
inline constexpr S32 TypePoint2FVector = 2;
inline constexpr S32 TypeAudioEnvironmentPtr = 3;
inline constexpr S32 TypeAudioSampleEnvironmentPtr = 4;
inline constexpr S32 TypeAudioDescriptionPtr = 5;
inline constexpr S32 TypeAudioProfilePtr = 6;
inline constexpr S32 TypeString = 7;
inline constexpr S32 TypeCaseString = 8;
inline constexpr S32 TypeFilename = 9;
inline constexpr S32 TypeS8 = 10;
inline constexpr S32 TypeS32 = 11;
inline constexpr S32 TypeS32Vector = 12;
inline constexpr S32 TypeF32 = 13;
inline constexpr S32 TypeF32Vector = 14;
inline constexpr S32 TypeBool = 15;
inline constexpr S32 TypeBoolVector = 16;
inline constexpr S32 TypeEnum = 17;
inline constexpr S32 TypeFlag = 18;
inline constexpr S32 TypeColorF = 19;
inline constexpr S32 TypeColorI = 20;
inline constexpr S32 TypeSimObjectPtr = 21;
inline constexpr S32 TypeSimObjectName = 22;
inline constexpr S32 TypeGuiProfile = 23;
inline constexpr S32 TypePoint2I = 24;
inline constexpr S32 TypePoint2F = 25;
inline constexpr S32 TypePoint3F = 26;
inline constexpr S32 TypePoint4F = 27;
inline constexpr S32 TypeRectI = 28;
inline constexpr S32 TypeRectF = 29;
inline constexpr S32 TypeMatrixPosition = 30;
inline constexpr S32 TypeMatrixRotation = 31;
inline constexpr S32 TypeBox3F = 32;
inline constexpr S32 ConsoleTypeCount = 33;

// {value, name} pairs through which enumerations cross the script boundary;
// names match without letter case.
struct EnumNameTable
{
   struct Entry
   {
      S32 value;
      const char* name;
   };

   S32 count;
   const Entry* entries;
};

// One console type. Each type is one static instance of its own class; the
// class of the type registered as "TypeX" is ConsoleTypeTypeX.
class ConsoleBaseType
{
public:
   // elementSize is sizeof the native value; registeredName is "Type..." as
   // the documentation lists it.
   ConsoleBaseType(U32 elementSize, S32 typeId, const char* registeredName);
   virtual ~ConsoleBaseType() = default;
   ConsoleBaseType(const ConsoleBaseType&) = delete;
   ConsoleBaseType& operator=(const ConsoleBaseType&) = delete;

   // Stores the argument texts into the native value at data.
   virtual void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable* table, U32 flagMask) = 0;
   // The text of the native value; formatted texts are result texts of the
   // string stack, valid until the next console call.
   virtual const char* formatValue(const void* data, const EnumNameTable* table, U32 flagMask) = 0;
   // The script-facing name ("string", "int", "ColorF" ...).
   virtual const char* getTypeName() const = 0;
   virtual bool isDatablockType() const { return false; }
   // The text a field write offers to the field's setter; a type that rewrites
   // the text writes it into scratch, which grows as needed.
   virtual const char* preprocessValue(const char* text, Vector<char>& scratch) { return text; }

   // The class name of the inspector row that edits values of the type; null
   // until an inspector row class claims the type as its class initialises.
   const char* inspectorFieldType = nullptr;

   S32 typeId() const { return mTypeId; }
   U32 elementSize() const { return mElementSize; }
   const char* registeredName() const { return mRegisteredName; }

   // The type of that id, or null when no type has it.
   static ConsoleBaseType* typeById(S32 id);
   // Builds the table of types by id from every type of the program; a
   // second type claiming an id already taken is a programming error.
   static void buildTable();

private:
   ConsoleBaseType* mNext;
   S32 mTypeId;
   U32 mElementSize;
   const char* mRegisteredName;
};

namespace Con
{
// Parses argc texts into the element at dataAddress + elementIndex * size.
void setTypedValue(S32 typeId, void* dataAddress, U32 elementIndex, S32 argc, const char** argv,
                   const EnumNameTable* table, U32 flagMask);
// The element's text; formatted texts live in a result text of the string stack.
const char* getTypedValue(S32 typeId, const void* dataAddress, U32 elementIndex, const EnumNameTable* table,
                          U32 flagMask);
} // namespace Con
