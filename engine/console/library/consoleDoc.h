// The documentation dump: the whole script interface printed to the console
// as pseudo-source declarations (classes with their parents, methods and
// fields, and the global functions) that a source documentation generator
// reads. The text is the same on every run of the same program.
#pragma once

namespace ConsoleDoc
{
// Every named namespace, parents before children. dumpScript selects what
// scripts declared, dumpEngine what native code registered.
void dumpClasses(bool dumpScript, bool dumpEngine);
// The global functions, in "namespace Global".
void dumpFunctions(bool dumpScript, bool dumpEngine);
} // namespace ConsoleDoc
