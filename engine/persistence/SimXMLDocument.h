// SimXMLDocument: the script object through which scripts read and write XML
// files. It owns one document and a stack of elements whose top is the
// current element; scripts walk a tree by pushing children and popping back.
// Files are named as every script names them (console/scriptFileNames.h).
#pragma once

#include "console/objects/simObject.h"
#include "persistence/tinyxml.h"

#include <memory>
#include <string>
#include <vector>

class SimXMLDocument : public SimObject
{
   DECLARE_SCRIPT_CLASS(SimXMLDocument, SimObject);

public:
   SimXMLDocument();
   ~SimXMLDocument() override;

   // Any arguments are accepted.
   bool processArguments(S32 argc, const char** argv) override;
   bool onAdd() override;
   void onUnregister() override;

   // Null outside the simulation.
   TiXmlDocument* document() const { return mDocument.get(); }

   // Empties the document and the stack; the error state stays.
   void reset();
   // Reads the per-user copy of the file when there is one, else the file.
   // False when it doesn't open; else whether the error flag is clear.
   bool loadFile(const char* fileName);
   // Writes the document to the per-user path of the name.
   bool saveFile(const char* fileName);
   void parse(const char* text);
   // "No document" outside the simulation.
   const char* getErrorDesc() const;
   void clearError();

   bool pushFirstChildElement(const char* name);
   bool pushChildElement(S32 index);
   bool nextSiblingElement(const char* name);
   const char* elementValue() const;
   void popElement();

   const char* attribute(const char* name) const;
   bool attributeExists(const char* name) const;
   const char* firstAttribute();
   const char* lastAttribute();
   const char* nextAttribute();
   const char* prevAttribute();
   void setAttribute(const char* name, const char* value);
   // The object's name and one "Property" child per plain field.
   void setObjectAttributes(const char* objectName);

   void pushNewElement(const char* name);
   void addNewElement(const char* name);
   void addHeader();
   void addComment(const char* text);
   const char* readComment(S32 index);
   void addText(const char* text);
   const char* getText() const;
   void removeText();
   void addData(const char* text);
   const char* getData() const;

private:
   // The current element: null when the stack is empty or its top is null.
   TiXmlElement* top() const;
   // The top when the stack is not empty (null for a null top), else the
   // document.
   TiXmlNode* parentNode() const;
   // Whether an element appended to parent stays within the nesting bound;
   // prints why not for the method when it doesn't.
   bool hasRoomBelow(const TiXmlNode* parent, const char* method) const;
   // The top's first child when it is of that kind.
   TiXmlNode* firstChildOfTop(TiXmlNode::NodeType type) const;
   const char* attributeName(TiXmlAttribute* attribute);

   std::unique_ptr<TiXmlDocument> mDocument;
   std::vector<TiXmlElement*> mElementStack;
   TiXmlAttribute* mCurrentAttribute = nullptr;
};
