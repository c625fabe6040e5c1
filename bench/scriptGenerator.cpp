// The benchmark script generator.
#include "scriptGenerator.h"

#include <cstdio>

namespace
{
// Produces script text by appending numbered rounds of one function and one object declaration
// until enough newlines are present. The round number is the only input to the templates, so the
// output is repeatable and names and strings differ between rounds.
U32 countLines(const std::string& text)
{
   U32 lines = 0;
   for (char c : text)
      lines += c == '\n';
   return lines;
}

// Doubled percent signs come out as the single ones of script variables. The arguments follow the
// order of the %u fields: n = 3 gives the limit 103, the delay 96 and the index 3. Text beyond the
// block's size would be cut off, so enlarge it with the template.
void appendFunction(std::string& script, U32 n)
{
   char block[1536];
   std::snprintf(block, sizeof(block),
                 "/// Advances part %u of the game.\n"
                 "function Game::update%u(%%this, %%dt)\n"
                 "{\n"
                 "   %%total = 0;\n"
                 "   for (%%i = 0; %%i < %%this.count; %%i++)\n"
                 "   {\n"
                 "      %%total += %%this.item[%%i].value * %%dt;\n"
                 "      if (%%total > %u)\n"
                 "         break;\n"
                 "   }\n"
                 "   while (%%total > 10 && !%%this.isFrozen)\n"
                 "      %%total = %%total / 2 - (%%dt << 1);\n"
                 "   switch$ (%%this.state)\n"
                 "   {\n"
                 "      case \"idle\" or \"wait\":\n"
                 "         %%this.schedule(%u, \"wake\");\n"
                 "      default:\n"
                 "         $Game::count[%u, %%i]++;\n"
                 "   }\n"
                 "   echo(\"update %u \" @ %%total SPC %%this.getName() NL $Game::lastMessage);\n"
                 "   return %%total $= \"\" ? 0 : %%total;\n"
                 "}\n\n",
                 n, n, 100 + n, 32 * n, n % 7, n);
   script += block;
}

// The remainders keep positions and extents within screen-like ranges however large n grows: n =
// 650 gives position "10 170" and extent "114 32". The button's command calls the function of the
// same round.
void appendObject(std::string& script, U32 n)
{
   char block[2048];
   std::snprintf(block, sizeof(block),
                 "new GuiControl(Panel%u) {\n"
                 "   profile = \"GuiDefaultProfile\";\n"
                 "   position = \"%u %u\";\n"
                 "   extent = \"%u %u\";\n"
                 "   text = \"Panel %u: choose what happens next\";\n"
                 "   tooltip = \"Tip %u \\\"quoted\\\" with \\c1colour\\c0 codes\";\n"
                 "   visible = \"1\";\n"
                 "   new GuiButtonCtrl(Button%u) {\n"
                 "      profile = \"GuiButtonProfile\";\n"
                 "      text = \"Press %u\";\n"
                 "      command = \"Game::update%u(Panel%u, 0.5);\";\n"
                 "      position = \"%u 4\";\n"
                 "   };\n"
                 "   new GuiTextCtrl() {\n"
                 "      text = 'Tagged caption %u';\n"
                 "      extent[0] = %u.%u;\n"
                 "   };\n"
                 "};\n\n",
                 n, n % 640, n % 480, 64 + n % 100, 32 + n % 50, n, n, n, n, n, n, n % 300, n, n, n % 10);
   script += block;
}
} // namespace

std::string generateBenchmarkScript(U32 lineCount)
{
   std::string script = "// Generated for the script benchmarks.\n$Game::lastMessage = \"\";\n\n";
   // The count is checked only between rounds, so the script ends on a complete declaration and
   // may run over. The opening has 3 lines and a round adds 42, so asking for 10000 takes 239
   // rounds and gives 10041.
   for (U32 n = 0; countLines(script) < lineCount; ++n)
   {
      appendFunction(script, n);
      appendObject(script, n);
   }
   return script;
}
