// The script XML document from C++: the bytes its saveFile writes into the
// per-user folder, loading the per-user copy back, and the nesting bound of
// the methods that add elements.
#include "xmlTestSupport.h"

#include "console/console.h"
#include "console/objects/scriptObject.h"
#include "persistence/SimXMLDocument.h"
#include "support/consoleCapture.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

namespace
{
class XmlDocumentObject : public SimTest
{
protected:
   void SetUp() override
   {
      // Set ahead of the base class's SetUp, so start-up already sees the scratch folder as the
      // root for per-user data and the saves of these tests land there.
      mEnvironment.set("XDG_DATA_HOME", mFolder.path());
      SimTest::SetUp();
      mObject = make<SimXMLDocument>();
   }

   // Reads straight from the scratch folder and not through the object under test, so the
   // comparison sees the very bytes on disk, CRLF included.
   std::string userFile(const std::string& name) const
   {
      return mFolder.readFile("Vantorel/Korval Studio/" + name);
   }

   // Members are destroyed in reverse order, so the folder outlives mEnvironment, whose variable
   // holds its path.
   ScratchFolder mFolder;
   ScopedEnvironment mEnvironment;
   SimXMLDocument* mObject = nullptr;
};

TEST_F(XmlDocumentObject, SavesIntoThePerUserFolderWithCrLfAndIndentation)
{
   mObject->addHeader();
   mObject->addComment("made by a test");
   // A pushed element goes under the current one and becomes current itself; popElement goes back
   // to its parent. Attributes, text and data go to the current element, so "after" lands in
   // level, behind the second object.
   mObject->pushNewElement("level");
   mObject->setAttribute("name", "First");
   mObject->pushNewElement("object");
   mObject->setAttribute("id", "1");
   mObject->addText("a \"text\" & more");
   mObject->popElement();
   mObject->pushNewElement("object");
   mObject->addData("x < y");
   mObject->popElement();
   mObject->addText("after");
   ASSERT_TRUE(mObject->saveFile("saves/t.xml"));
   // The CDATA section starts its line without indentation and has its '<' encoded. The text
   // "after" follows the end tag on the same line.
   EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
             "<!--made by a test-->\r\n"
             "<level name=\"First\">\r\n"
             "   <object id=\"1\">a &quot;text&quot; &amp; more</object>\r\n"
             "   <object>\r\n"
             "<![CDATA[x &lt; y]]>\r\n"
             "   </object>after\r\n"
             "</level>\r\n",
             userFile("saves/t.xml"));

   SimXMLDocument* reader = make<SimXMLDocument>();
   ASSERT_TRUE(reader->loadFile("saves/t.xml"));
   // Reading decodes what saving encoded, the "&lt;" inside the CDATA section included, so both
   // trees agree.
   EXPECT_EQ(dumpTree(*mObject->document()), dumpTree(*reader->document()));
}

TEST_F(XmlDocumentObject, AFileThatDoesNotOpenLoadsNothingAndKeepsTheError)
{
   mObject->parse("");
   EXPECT_FALSE(mObject->loadFile("missing.xml"));
   EXPECT_STREQ("Error document empty.", mObject->getErrorDesc());
   mObject->clearError();
   // With no error pending, the failed load still leaves the description empty: the return value
   // alone tells the caller.
   EXPECT_FALSE(mObject->loadFile("missing.xml"));
   EXPECT_STREQ("", mObject->getErrorDesc());
}

TEST_F(XmlDocumentObject, ElementsNestAtMostTheBound)
{
   // Fills the stack to the bound: the current element now stands at level 256, and a child of it
   // would be at 257.
   for (S32 level = 1; level <= TiXmlElement::MaxDepth; ++level)
      mObject->pushNewElement("a");
   // Made before the capture starts, so anything printed while it is made stays out of the list
   // below.
   make<ScriptObject>("Described");

   OutputCapture output;
   mObject->pushNewElement("deeper");
   mObject->setObjectAttributes("Described");
   EXPECT_EQ((std::vector<std::string>{
                "SimXMLDocument::pushNewElement - elements nest deeper than 256 levels.",
                "SimXMLDocument::setObjectAttributes - elements nest deeper than 256 levels.",
             }),
             output.texts());

   // The deepest element got the name but no children.
   EXPECT_STREQ("a", mObject->elementValue());
   EXPECT_STREQ("Described", mObject->attribute("Name"));
   EXPECT_FALSE(mObject->pushFirstChildElement(""));

   // A new element in the top's place stands as deep as the top did: beside
   // it, under the element one level up.
   mObject->addNewElement("b");
   EXPECT_STREQ("b", mObject->elementValue());
   // Still the two messages from before: addNewElement was not refused.
   EXPECT_EQ(2u, output.texts().size());
   const TiXmlElement* above = mObject->document()->FirstChildElement();
   // Starts at level 1 and takes 254 steps down, which ends at level 255, the parent of the
   // deepest elements.
   for (S32 level = 1; level < TiXmlElement::MaxDepth - 1; ++level)
      above = above->FirstChildElement();
   EXPECT_EQ(TiXmlElement::MaxDepth - 1, above->Depth());
   EXPECT_EQ("a[a{Name=\"Described\"}, b]", dumpTree(*above));
}

} // namespace
