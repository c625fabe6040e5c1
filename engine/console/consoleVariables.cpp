// Script variables seen from native code: writing and binding globals,
// writing frame locals, and reading globals or object paths with defaults;
// and the settings reader through which the layers below read them.
#include "console/console.h"

#include "console/consoleHooks.h"
#include "console/variableTable.h"
#include "console/namespace.h"
#include "platform/platformString.h"
#include "platform/settings.h"

namespace
{
// The name with its sigil in front, interned.
StringEntry internWithSigil(const char* name, char sigil)
{
   if (name[0] == sigil)
      return StringTable::intern(name, false);
   const size_t length = stringLength(name);
   char inlineBuffer[256];
   char* buffer = length + 2 <= sizeof(inlineBuffer) ? inlineBuffer : new char[length + 2];
   buffer[0] = sigil;
   copyMemory(buffer + 1, name, length + 1);
   StringEntry entry = StringTable::intern(buffer, false);
   if (buffer != inlineBuffer)
      delete[] buffer;
   return entry;
}

const char* readObjectPath(const char* path)
{
   if (!Con::hooks.lookupObject || !Con::hooks.fieldValue)
      return "";
   const size_t length = stringLength(path);
   char* parts = new char[length + 1];
   copyMemory(parts, path, length + 1);

   const char* result = "";
   char* part = parts;
   char* dot = findChar(part, '.');
   *dot = 0;
   SimObject* object = Con::hooks.lookupObject(part);
   while (object)
   {
      part = dot + 1;
      dot = findChar(part, '.');
      if (dot)
         *dot = 0;
      const char* value = Con::hooks.fieldValue(object, StringTable::intern(part, false));
      if (!value || !*value)
         break;
      if (!dot)
      {
         result = value;
         break;
      }
      object = Con::hooks.lookupObject(value);
   }
   delete[] parts;
   return result;
}

// A setting is the script variable of its name, read when it is asked for.
class VariableSettingsReader : public SettingsReader
{
public:
   const char* readText(const char* name) override
   {
      const char* value = Con::readVariable(name);
      return value ? value : "";
   }
   bool readBool(const char* name, bool fallback) override { return Con::readBoolVariable(name, fallback); }
   void writeText(const char* name, const char* value) override { Con::writeVariable(name, value); }
};

// Installed during static initialisation, like the log sink; never destroyed.
const bool gSettingsReaderInstalled = (Settings::install(new VariableSettingsReader), true);
} // namespace

namespace Con
{
StringEntry prependDollar(const char* name)
{
   return internWithSigil(name, '$');
}

StringEntry prependPercent(const char* name)
{
   return internWithSigil(name, '%');
}

void writeVariable(const char* name, const char* value)
{
   gEvalState.mGlobalVars.setVariable(prependDollar(name), value);
}

void writeBoolVariable(const char* name, bool value)
{
   writeVariable(name, value ? "1" : "0");
}

void writeIntVariable(const char* name, S32 value)
{
   char text[32];
   formatString(text, sizeof(text), "%d", value);
   writeVariable(name, text);
}

void writeFloatVariable(const char* name, F32 value)
{
   char text[32];
   formatString(text, sizeof(text), "%g", F64(value));
   writeVariable(name, text);
}

void writeLocalVariable(const char* name, const char* value)
{
   // Outside any script frame there is no local to write.
   if (VariableTable* frame = gEvalState.innermostFrame())
      frame->setVariable(prependPercent(name), value);
}

bool bindVariable(const char* name, S32 typeId, void* address)
{
   gEvalState.mGlobalVars.addBoundVariable(name, typeId, address);
   return true;
}

const char* readVariable(const char* name)
{
   // Assertions read their switch even before the string table exists.
   if (!StringTable::isStarted())
      return "";
   if (name[0] == '$' || !findChar(name, '.') || functionExists(name))
      return gEvalState.mGlobalVars.getVariable(prependDollar(name));
   return readObjectPath(name);
}

const char* readInternedGlobal(StringEntry name)
{
   return gEvalState.mGlobalVars.getVariable(name);
}

bool readBoolVariable(const char* name, bool defaultValue)
{
   const char* text = readVariable(name);
   return *text ? parseBool(text) : defaultValue;
}

S32 readIntVariable(const char* name, S32 defaultValue)
{
   const char* text = readVariable(name);
   return *text ? parseInt(text) : defaultValue;
}

F32 readFloatVariable(const char* name, F32 defaultValue)
{
   const char* text = readVariable(name);
   return *text ? parseFloat(text) : defaultValue;
}
} // namespace Con
