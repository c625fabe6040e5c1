// The script methods of class "SimXMLDocument".
#include "persistence/SimXMLDocument.h"

#include "console/scriptBinding.h"

// Exposes the XML document to scripts, each method converting its arguments and passing them to
// one method of the object. A script usually loads or parses, pushes its way down to an element,
// reads or changes it there and pops back; to build a file it pushes new elements and saves at the
// end. Text results pass through Con::copyResultText, and calls without a current element give
// empty text or have no effect, so scripts should test what the push methods return.
SCRIPT_METHOD(SimXMLDocument, reset, void, 2, 2, "() Clear the document and the element stack.")
{
   object->reset();
}

// Does the same as "reset"; the document's error is left for clearError.
SCRIPT_METHOD(SimXMLDocument, clear, void, 2, 2, "() Clear the document and the element stack.")
{
   object->reset();
}

SCRIPT_METHOD(SimXMLDocument, loadFile, bool, 3, 3,
              "(string fileName) Load the XML file, its copy in the user's folder first. Returns true when it "
              "opened and read without an error.")
{
   return object->loadFile(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, saveFile, bool, 3, 3,
              "(string fileName) Save the document to that file in the user's folder. Returns true on success.")
{
   return object->saveFile(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, parse, S32, 3, 3,
              "(string txtXML) Clear the document and read it from the XML text; errors show in getErrorDesc.")
{
   object->parse(args.text(0));
   // The result is 1 even for malformed text, so a script has to look at getErrorDesc to learn
   // whether parsing worked.
   return 1;
}

SCRIPT_METHOD(SimXMLDocument, getErrorDesc, const char*, 2, 2,
              "() Get the description of the document's error; empty when there is none.")
{
   // Gives "No document" when the object is not registered.
   return Con::copyResultText(object->getErrorDesc());
}

SCRIPT_METHOD(SimXMLDocument, clearError, void, 2, 2, "() Clear the document's error.")
{
   object->clearError();
}

SCRIPT_METHOD(SimXMLDocument, pushFirstChildElement, bool, 3, 3,
              "(string name) Push the first child element of that name (any name when empty) of the current stack "
              "element onto the stack.")
{
   // When this returns false nothing was pushed, so the script must not pop for it.
   return object->pushFirstChildElement(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, pushChildElement, bool, 3, 3,
              "(int index) Push the child element at that index of the current stack element onto the stack.")
{
   return object->pushChildElement(args.getInt(0));
}

SCRIPT_METHOD(SimXMLDocument, nextSiblingElement, bool, 3, 3,
              "(string name) Replace the current stack element by its next sibling element of that name (any name "
              "when empty).")
{
   // Suits a do-while loop: push the first child, handle it, repeat while this returns true, then
   // pop once. After false the current element is null and reads give empty text until that pop.
   return object->nextSiblingElement(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, elementValue, const char*, 2, 2, "() Get the name of the current stack element.")
{
   return Con::copyResultText(object->elementValue());
}

SCRIPT_METHOD(SimXMLDocument, popElement, void, 2, 2, "() Pop the current element off the stack.")
{
   object->popElement();
}

SCRIPT_METHOD(SimXMLDocument, attribute, const char*, 3, 3,
              "(string attribute) Get the value of that attribute of the current stack element.")
{
   return Con::copyResultText(object->attribute(args.text(0)));
}

SCRIPT_METHOD(SimXMLDocument, attributeF32, F32, 3, 3,
              "(string attribute) Get the value of that attribute of the current stack element as a float.")
{
   // A missing attribute reaches the parser as empty text, so the number can't show whether it was
   // there; ask attributeExists first where that matters.
   return parseFloat(object->attribute(args.text(0)));
}

SCRIPT_METHOD(SimXMLDocument, attributeS32, S32, 3, 3,
              "(string attribute) Get the value of that attribute of the current stack element as an integer.")
{
   return parseInt(object->attribute(args.text(0)));
}

SCRIPT_METHOD(SimXMLDocument, attributeExists, bool, 3, 3,
              "(string attribute) Whether the current stack element has that attribute.")
{
   return object->attributeExists(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, firstAttribute, const char*, 2, 2,
              "() Get the name of the first attribute of the current stack element and make it the current "
              "attribute.")
{
   // Start of an attribute walk: call this, then nextAttribute until it returns an empty name.
   // Pushing an element or moving to a sibling in between ends the walk.
   return Con::copyResultText(object->firstAttribute());
}

SCRIPT_METHOD(SimXMLDocument, lastAttribute, const char*, 2, 2,
              "() Get the name of the last attribute of the current stack element and make it the current "
              "attribute.")
{
   return Con::copyResultText(object->lastAttribute());
}

SCRIPT_METHOD(SimXMLDocument, nextAttribute, const char*, 2, 2,
              "() Move to the attribute after the current attribute and get its name.")
{
   // Returns empty text after the last attribute, and also when no walk was begun.
   return Con::copyResultText(object->nextAttribute());
}

SCRIPT_METHOD(SimXMLDocument, prevAttribute, const char*, 2, 2,
              "() Move to the attribute before the current attribute and get its name.")
{
   return Con::copyResultText(object->prevAttribute());
}

SCRIPT_METHOD(SimXMLDocument, setAttribute, void, 4, 4,
              "(string attributeName, string attributeValue) Set that attribute of the current stack element.")
{
   // An attribute of that name gets the new value in its old place; otherwise it is added at the
   // end.
   object->setAttribute(args.text(0), args.text(1));
}

SCRIPT_METHOD(SimXMLDocument, setObjectAttributes, void, 3, 3,
              "(string objectName) Write the object's name and fields into the current stack element.")
{
   // An unknown object name leaves the element untouched.
   object->setObjectAttributes(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, pushNewElement, void, 3, 3,
              "(string name) Create a new element of that name as a child of the current stack element and push "
              "it onto the stack.")
{
   // Call popElement once the element is filled in, or the next one nests inside it.
   object->pushNewElement(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, addNewElement, void, 3, 3,
              "(string name) Create a new element of that name as a child of the current stack element and push "
              "it onto the stack.")
{
   // With two or more elements on the stack the new one becomes the last child of the top's parent
   // and takes the top's place, so a run of siblings needs no popElement between them.
   object->addNewElement(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, addHeader, void, 2, 2,
              "() Add the XML declaration (version 1.0, utf-8, standalone) to the document.")
{
   object->addHeader();
}

SCRIPT_METHOD(SimXMLDocument, addComment, void, 3, 3,
              "(string comment) Add a comment to the current stack element.")
{
   // Written at document level, after whatever the document already holds.
   object->addComment(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, readComment, const char*, 3, 3,
              "(int index) Get the text of the child node at that index of the current stack element when it is "
              "a comment.")
{
   // An empty result can mean an empty comment, a node of another kind or an index past the end.
   return Con::copyResultText(object->readComment(args.getInt(0)));
}

SCRIPT_METHOD(SimXMLDocument, addText, void, 3, 3, "(string text) Add text to the current stack element.")
{
   // Goes after the children already there, so getText finds it only when it was added first.
   object->addText(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, getText, const char*, 2, 2,
              "() Get the text of the current stack element's first child when it is text.")
{
   return Con::copyResultText(object->getText());
}

SCRIPT_METHOD(SimXMLDocument, removeText, void, 2, 2,
              "() Remove the current stack element's first child when it is text.")
{
   // Removes one node a call; a second text behind it then becomes the first child.
   object->removeText();
}

SCRIPT_METHOD(SimXMLDocument, addData, void, 3, 3,
              "(string text) Add the text as a CDATA section to the current stack element.")
{
   object->addData(args.text(0));
}

SCRIPT_METHOD(SimXMLDocument, getData, const char*, 2, 2,
              "() Get the text of the current stack element's first child when it is a CDATA section.")
{
   // Plain text as the first child gives an empty result here, just as a CDATA section does in
   // getText.
   return Con::copyResultText(object->getData());
}
