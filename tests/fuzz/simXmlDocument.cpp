// Fuzz target: the script XML object (SimXMLDocument). After the operation
// bytes (Fuzz::splitInput) comes an XML file, loaded as a script loads one and
// walked as scripts walk documents: every element depth first through the
// element stack, its attributes forwards and backwards, its text, data and
// comments, children picked by the operations' indexes. Then the object
// writes new elements and its own fields into the document, saves it in the
// per-user folder and loads that file again, which must read.
#include "fuzzEngine.h"

#include "persistence/SimXMLDocument.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
class Walk
{
public:
   Walk(SimXMLDocument& document, const Fuzz::SplitInput& input) : mDocument(document), mInput(input) {}

   // Each child element of the top, depth first; the stack is as it was after.
   void children()
   {
      if (!mDocument.pushFirstChildElement(""))
         return;
      do
      {
         visitTop();
         children();
      } while (mDocument.nextSiblingElement(""));
      mDocument.popElement();
   }

private:
   U8 nextOperation() { return mInput.operationCount ? mInput.operations[mNext++ % mInput.operationCount] : 0; }

   void visitTop()
   {
      mDocument.elementValue();
      for (const char* name = mDocument.firstAttribute(); *name; name = mDocument.nextAttribute())
      {
         if (!mDocument.attributeExists(name))
         {
            std::fprintf(stderr, "attribute \"%s\" listed but not found\n", name);
            std::abort();
         }
         mDocument.attribute(name);
      }
      for (const char* name = mDocument.lastAttribute(); *name; name = mDocument.prevAttribute())
      {
      }
      mDocument.getText();
      mDocument.getData();
      const U8 operation = nextOperation();
      mDocument.readComment(operation & 7);
      if (operation & 8 && mDocument.pushChildElement(operation >> 4))
         mDocument.popElement();
   }

   SimXMLDocument& mDocument;
   const Fuzz::SplitInput& mInput;
   size_t mNext = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   Fuzz::writeScratchFile("input.xml", input.data, input.size);
   SimXMLDocument* document = new SimXMLDocument;
   if (document->addToSimulationWithName("FuzzDocument"))
   {
      const bool loaded = document->loadFile("input.xml");
      Walk(*document, input).children();
      document->getErrorDesc();
      document->clearError();
      if (loaded && document->pushFirstChildElement(""))
      {
         document->pushNewElement("Fuzz");
         document->setObjectAttributes("FuzzDocument");
         document->addText("added");
         document->popElement();
         document->addNewElement("Added");
         document->addData("data");
         document->popElement();
      }
      document->addComment("saved again");
      if (document->saveFile("again.xml"))
      {
         // What the object wrote of a document it read, it reads again.
         if (!document->loadFile("again.xml") && loaded)
         {
            std::fprintf(stderr, "a saved document does not load: %s\n", document->getErrorDesc());
            std::abort();
         }
         Walk(*document, input).children();
      }
   }
   else
      delete document;
   Fuzz::endInput();
   return 0;
}
