// Listing an object: its member fields, its tagged fields and its methods,
// each sorted by name.
#include "componentTestSupport.h"

#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST_F(ObjectTest, DumpListsFieldsTaggedFieldsAndMethods)
{
   // The script sets zeta before Alpha, so the expected order comes from sorting without regard to
   // letter case. The quote and the tab in the values must be printed as escapes again.
   const std::vector<std::string> lines =
      printed(R"(function Dumped::wave(%this) {} new ScriptObject(Dumped) { internalName = "in\"ner"; zeta = "z";
                 Alpha = "a\tb"; }; Dumped.dump();)");
   const std::vector<std::string> fields = {
      "Member Fields:",
      "  canSaveDynamicFields = \"1\"",
      "  class = \"\"",
      "  internalName = \"in\\\"ner\"",
      "  parentGroup = \"RootGroup\"",
      "  superclass = \"\"",
      "Tagged Fields:",
      "  Alpha = \"a\\tb\"",
      "  zeta = \"z\"",
      "Methods:",
   };
   // Stops the test when there are too few lines, because the iterators below would otherwise run
   // past the end.
   ASSERT_LT(fields.size(), lines.size());
   EXPECT_EQ(fields, std::vector<std::string>(lines.begin(), lines.begin() + long(fields.size())));

   const std::vector<std::string> methods(lines.begin() + long(fields.size()), lines.end());
   EXPECT_NE(methods.end(), std::find(methods.begin(), methods.end(), "  getId() - () The object's id."));
   EXPECT_NE(methods.end(), std::find(methods.begin(), methods.end(), "  wave() - "));
   for (size_t i = 1; i < methods.size(); ++i)
   {
      // Strictly less also rules out a method listed twice, for instance once for the object and
      // once for a parent class.
      EXPECT_LT(compareStringNoCase(methods[i - 1].c_str(), methods[i].c_str()), 0) << methods[i];
      EXPECT_NE(std::string::npos, methods[i].find("() - ")) << methods[i];
   }
}
