// Fuzz target: the readers of the script file objects. After the operation
// bytes (see Fuzz::splitInput) the input is a file. A FileObject reads it
// line by line to its end; then each operation byte makes one call of the
// FileObject or FileStreamObject script methods on it (lines, 8-bit and
// 32-bit length-prefixed strings, positions, copies), as a script would.
#include "fuzzEngine.h"

#include "console/console.h"
#include "console/library/fileObject.h"
#include "console/library/streamObject.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

#include <string>

namespace
{
// Registered and placed in the root group, as a script's "new" makes it.
SimObject* made(SimObject* object)
{
   if (!object->addToSimulation())
   {
      delete object;
      return nullptr;
   }
   Sim::rootGroup()->addObject(object);
   return object;
}

const char* call(SimObject* object, const char* method, const char* argument = nullptr,
                 const char* second = nullptr)
{
   if (second)
      return Con::callScriptMethod(object, 3, method, argument, second);
   if (argument)
      return Con::callScriptMethod(object, 2, method, argument);
   return Con::callScriptMethod(object, 1, method);
}

void readAllLines(SimObject* file, size_t size)
{
   if (*call(file, "openForRead", "input.txt") != '1')
      return;
   // No more lines than bytes, and one more for a text without a line break.
   for (size_t line = 0; line <= size && *call(file, "isEOF") != '1'; ++line)
      call(file, "readLine");
}

void runOperation(U8 operation, SimObject* file, SimObject* stream, SimObject* copy)
{
   const U32 argument = operation / 12;
   const std::string number = std::to_string(argument * 7);
   switch (operation % 12)
   {
   case 0: call(file, "openForRead", "input.txt"); break;
   case 1: call(file, "readLine"); break;
   case 2: call(file, "peekLine"); break;
   case 3: call(stream, "open", "input.txt", "Read"); break;
   case 4: call(stream, "readLine"); break;
   case 5: call(stream, "readString"); break;
   case 6: call(stream, "readLongString", std::to_string(argument * 64 + 1).c_str()); break;
   case 7: call(stream, "readSTString", argument & 1 ? "1" : "0"); break;
   case 8: call(stream, "setPosition", number.c_str()); break;
   case 9:
      call(stream, "getStatus");
      call(stream, "isEOS");
      call(stream, "getPosition");
      call(stream, "getStreamSize");
      break;
   case 10:
      call(copy, "open", "copy.bin", "Write");
      call(copy, "copyFrom", std::to_string(stream->getId()).c_str());
      call(copy, "close");
      break;
   case 11: call(stream, "close"); break;
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   Fuzz::writeScratchFile("input.txt", input.data, input.size);
   SimObject* file = made(new FileObject);
   SimObject* stream = made(new FileStreamObject);
   SimObject* copy = made(new FileStreamObject);
   if (file && stream && copy)
   {
      readAllLines(file, input.size);
      for (size_t i = 0; i < input.operationCount; ++i)
         runOperation(input.operations[i], file, stream, copy);
   }
   Fuzz::endInput();
   return 0;
}
