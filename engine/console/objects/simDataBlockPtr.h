// SimDataBlockPtr<T>: a field that points to a datablock of class T, and
// SimDataBlockPtrType<T>, the console type of such fields: a field names its
// datablock by name or id and reads back as the id ("" for none). The pointer
// is a safe pointer, so a field whose datablock is deleted reads as null
// instead of dangling.
#pragma once

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "console/objects/simManager.h"
#include "console/objects/simObject.h"
#include "platform/platformString.h"

template <class T>
class SimDataBlockPtr
{
public:
   SimDataBlockPtr() = default;

   T* get() const { return static_cast<T*>(mObject.get()); }
   T* operator->() const { return get(); }
   explicit operator bool() const { return mObject.get() != nullptr; }
   SimDataBlockPtr& operator=(T* object)
   {
      mObject.set(object);
      return *this;
   }

private:
   SafeObjectPtr mObject;
};

template <class T>
class SimDataBlockPtrType : public ConsoleBaseType
{
public:
   // className is the type's script-facing name and the class the messages name.
   SimDataBlockPtrType(S32 typeId, const char* registeredName, const char* className)
      : ConsoleBaseType(sizeof(SimDataBlockPtr<T>), typeId, registeredName), mClassName(className)
   {
   }

   // Exactly one text; "" sets null silently, a name that finds no T sets
   // null with a message.
   void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32) override
   {
      if (argc != 1)
      {
         Con::printNormal("Cannot set multiple args to a single pointer.");
         return;
      }
      SimDataBlockPtr<T>& field = *static_cast<SimDataBlockPtr<T>*>(data);
      field = nullptr;
      if (!*argv[0])
         return;
      if (T* block = dynamic_cast<T*>(Sim::lookupObject(argv[0])))
         field = block;
      else
         Con::printNormal("Object '%s' is not a member of the '%s' data block class", argv[0], mClassName);
   }

   const char* formatValue(const void* data, const EnumNameTable*, U32) override
   {
      const T* block = static_cast<const SimDataBlockPtr<T>*>(data)->get();
      if (!block)
         return "";
      char* text = Con::reserveResultText(16);
      formatString(text, 16, "%d", S32(block->getId()));
      return text;
   }

   const char* getTypeName() const override { return mClassName; }
   bool isDatablockType() const override { return true; }

private:
   const char* mClassName;
};
