// The script XML document: its element stack and attribute cursor over the
// document tree, loading and saving through the per-user folder, and writing
// an object's fields as elements.
#include "persistence/SimXMLDocument.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/scriptEscapes.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"

// Keeps a position inside one XML tree so that scripts can read and edit it step by step. The
// position is a stack of raw element pointers plus an attribute cursor, both borrowed from the
// tree that mDocument owns, so neither may outlive a reset. The push methods add an entry,
// nextSiblingElement overwrites the top and popElement goes back up; text, data and attribute
// calls then act on the top, and do nothing or return an empty string when it is null. The tree
// exists from onAdd until onUnregister.
DEFINE_SCRIPT_CLASS(SimXMLDocument);

SimXMLDocument::SimXMLDocument() = default;

SimXMLDocument::~SimXMLDocument() = default;

bool SimXMLDocument::processArguments(S32, const char**)
{
   return true;
}

bool SimXMLDocument::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!mDocument)
      mDocument.reset(new TiXmlDocument);
   return true;
}

void SimXMLDocument::onUnregister()
{
   // The stack and the cursor point into the tree, so they are emptied before the document is
   // freed.
   mElementStack.clear();
   mCurrentAttribute = nullptr;
   mDocument.reset();
   Parent::onUnregister();
}

TiXmlElement* SimXMLDocument::top() const
{
   return mElementStack.empty() ? nullptr : mElementStack.back();
}

TiXmlNode* SimXMLDocument::parentNode() const
{
   // A null top is returned as null and not replaced by the document, so a walk that ran out of
   // siblings can't start again at the root level.
   if (!mElementStack.empty())
      return mElementStack.back();
   return mDocument.get();
}

bool SimXMLDocument::hasRoomBelow(const TiXmlNode* parent, const char* method) const
{
   const TiXmlElement* element = parent->ToElement();
   // The document is not an element, so root elements always fit. An element at depth MaxDepth - 1
   // may still take a child; one at MaxDepth may not.
   if (!element || element->Depth() < TiXmlElement::MaxDepth)
      return true;
   Con::printError("SimXMLDocument::%s - elements nest deeper than %d levels.", method, TiXmlElement::MaxDepth);
   return false;
}

// ---------------------------------------------------------------------------
// The document

void SimXMLDocument::reset()
{
   mElementStack.clear();
   mCurrentAttribute = nullptr;
   if (mDocument)
      mDocument->Clear();
}

bool SimXMLDocument::loadFile(const char* fileName)
{
   reset();
   if (!mDocument)
      return false;
   const std::string path = scriptFileToRead(fileName);
   // The tree was emptied before the name was resolved, so a file that can't be found leaves an
   // empty document, not the previous one.
   return !path.empty() && mDocument->LoadFile(path.c_str());
}

bool SimXMLDocument::saveFile(const char* fileName)
{
   if (!mDocument)
      return false;
   FileStream stream;
   if (!openScriptFileToWrite(stream, fileName, "SimXMLDocument::saveFile"))
      return false;
   // The flush is part of the result because a write may fail only when buffered bytes are pushed
   // out; it is skipped once SaveFile has failed.
   const bool written = mDocument->SaveFile(stream) && stream.flush();
   stream.closeFile();
   return written;
}

void SimXMLDocument::parse(const char* text)
{
   reset();
   if (mDocument)
      mDocument->Parse(text);
}

const char* SimXMLDocument::getErrorDesc() const
{
   return mDocument ? mDocument->ErrorDesc() : "No document";
}

void SimXMLDocument::clearError()
{
   if (mDocument)
      mDocument->ClearError();
}

// ---------------------------------------------------------------------------
// Walking

bool SimXMLDocument::pushFirstChildElement(const char* name)
{
   // The cursor belongs to the element being left, so it is dropped even when no child is found
   // and the stack stays as it was.
   mCurrentAttribute = nullptr;
   const TiXmlNode* parent = parentNode();
   TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr;
   if (!child)
      return false;
   mElementStack.push_back(child);
   return true;
}

bool SimXMLDocument::pushChildElement(S32 index)
{
   mCurrentAttribute = nullptr;
   const TiXmlNode* parent = parentNode();
   TiXmlElement* child = parent ? parent->FirstChildElement() : nullptr;
   // Only elements are counted, not texts or comments. Index 2 takes two steps to the third
   // element; an index past the end runs to null and pushes nothing; a negative one gives the
   // first.
   for (S32 step = 0; child && step < index; ++step)
      child = child->NextSiblingElement();
   if (!child)
      return false;
   mElementStack.push_back(child);
   return true;
}

bool SimXMLDocument::nextSiblingElement(const char* name)
{
   mCurrentAttribute = nullptr;
   if (mElementStack.empty())
      return false;
   // A reference to the stack slot, so the assignment below replaces the top in place. When no
   // sibling is left the slot holds null and the stack keeps its height, so the push that began
   // the walk still needs its one popElement.
   TiXmlElement*& entry = mElementStack.back();
   if (!entry)
      return false;
   entry = entry->NextSiblingElement(name);
   return entry != nullptr;
}

const char* SimXMLDocument::elementValue() const
{
   const TiXmlElement* element = top();
   return element ? element->Value() : "";
}

void SimXMLDocument::popElement()
{
   if (!mElementStack.empty())
      mElementStack.pop_back();
}

// ---------------------------------------------------------------------------
// Attributes

const char* SimXMLDocument::attribute(const char* name) const
{
   const TiXmlElement* element = top();
   const char* value = element ? element->Attribute(name) : nullptr;
   // A missing attribute and one with an empty value both read as ""; attributeExists tells them
   // apart.
   return value ? value : "";
}

bool SimXMLDocument::attributeExists(const char* name) const
{
   const TiXmlElement* element = top();
   return element && element->Attribute(name);
}

const char* SimXMLDocument::attributeName(TiXmlAttribute* attribute)
{
   // Stepping past either end stores null, after which nextAttribute and prevAttribute return ""
   // until firstAttribute or lastAttribute sets the cursor again.
   mCurrentAttribute = attribute;
   return attribute ? attribute->Name() : "";
}

const char* SimXMLDocument::firstAttribute()
{
   const TiXmlElement* element = top();
   return element ? attributeName(element->FirstAttribute()) : "";
}

const char* SimXMLDocument::lastAttribute()
{
   const TiXmlElement* element = top();
   return element ? attributeName(element->LastAttribute()) : "";
}

const char* SimXMLDocument::nextAttribute()
{
   return mCurrentAttribute ? attributeName(mCurrentAttribute->Next()) : "";
}

const char* SimXMLDocument::prevAttribute()
{
   return mCurrentAttribute ? attributeName(mCurrentAttribute->Previous()) : "";
}

void SimXMLDocument::setAttribute(const char* name, const char* value)
{
   TiXmlElement* element = top();
   if (element)
      element->SetAttribute(name, value);
}

void SimXMLDocument::setObjectAttributes(const char* objectName)
{
   if (!objectName || !*objectName || mElementStack.empty())
      return;
   SimObject* object = Sim::lookupObject(objectName);
   TiXmlElement* element = top();
   if (!object || !element)
      return;

   element->SetAttribute("Name", object->getName() ? object->getName() : "");
   AbstractClassRep* record = object->classRecord();
   // One check serves all the properties, since they become siblings at the same depth. The "Name"
   // attribute is already set by then and stays even when there is no room for children.
   if (!record || !hasRoomBelow(element, "setObjectAttributes"))
      return;
   for (const AbstractClassRep::FieldRecord& field : record->fields())
   {
      // Array fields are left out: a property holds a single value and element 0 is the only one
      // read below.
      if (!field.isValueField() || field.elementCount != 1)
         continue;
      const char* read = Con::getTypedValue(field.type, reinterpret_cast<U8*>(object) + field.offset, 0,
                                            field.table, field.flagMask);
      if (read && field.getter)
         read = field.getter(object, read);
      // Copied at once: the read text lives only until the next console call.
      const std::string text = read ? read : "";
      // The object is asked twice, here with the plain text and below with the escaped text, and
      // either answer can keep the field out.
      if (!read || !object->shouldWriteField(field.name, text.c_str()))
         continue;
      const std::string converted = encodeEscapes(text.c_str());
      if (!object->shouldWriteField(field.name, converted.c_str()))
         continue;
      const ConsoleBaseType* type = ConsoleBaseType::typeById(field.type);
      TiXmlElement* property = new TiXmlElement("Property");
      property->SetAttribute("name", field.name);
      property->SetAttribute("type", type ? type->getTypeName() : "TypeString");
      property->SetAttribute("data", converted);
      // The tree owns the property from here on and frees it with its parent.
      element->LinkEndChild(property);
   }
}

// ---------------------------------------------------------------------------
// Building

void SimXMLDocument::pushNewElement(const char* name)
{
   TiXmlNode* parent = parentNode();
   // On refusal nothing is created and the stack is unchanged.
   if (!parent || !hasRoomBelow(parent, "pushNewElement"))
      return;
   TiXmlElement* element = new TiXmlElement(name);
   parent->LinkEndChild(element);
   mElementStack.push_back(element);
}

void SimXMLDocument::addNewElement(const char* name)
{
   if (!mDocument)
      return;
   // With one entry or none, the element goes to the root level and is pushed on top: a stack of
   // [a] becomes [a, b], with b after a in the document and not inside it.
   if (mElementStack.size() < 2)
   {
      TiXmlElement* element = new TiXmlElement(name);
      mDocument->LinkEndChild(element);
      mElementStack.push_back(element);
      return;
   }
   // The new element takes the top's place, as deep as the top was (or its
   // sibling, when the top is null), so it never nests deeper than the bound.
   TiXmlElement* parent = mElementStack[mElementStack.size() - 2];
   // The entry below the top is null when an element was added while the only entry was null, as
   // after a root element ran out of siblings.
   if (!parent)
      return;
   TiXmlElement* element = new TiXmlElement(name);
   parent->LinkEndChild(element);
   mElementStack.back() = element;
}

void SimXMLDocument::addHeader()
{
   // Appended like any other node, so this must be called before the first element or comment for
   // the declaration to come first.
   if (mDocument)
      mDocument->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
}

void SimXMLDocument::addComment(const char* text)
{
   // The comment goes to the end of the document, whatever the current element is.
   if (mDocument)
      mDocument->LinkEndChild(new TiXmlComment(text));
}

const char* SimXMLDocument::readComment(S32 index)
{
   mCurrentAttribute = nullptr;
   const TiXmlNode* parent = parentNode();
   const TiXmlNode* node = parent ? parent->FirstChild() : nullptr;
   // Nodes of every kind count here, unlike in pushChildElement. In an element holding a text and
   // then a comment, the comment has index 1 and index 0 gives "".
   for (S32 step = 0; node && step < index; ++step)
      node = node->NextSibling();
   return node && node->Type() == TiXmlNode::COMMENT ? node->Value() : "";
}

void SimXMLDocument::addText(const char* text)
{
   TiXmlElement* element = top();
   if (element)
      element->LinkEndChild(new TiXmlText(text));
}

TiXmlNode* SimXMLDocument::firstChildOfTop(TiXmlNode::NodeType type) const
{
   const TiXmlElement* element = top();
   TiXmlNode* child = element ? element->FirstChild() : nullptr;
   // Only the first child is looked at, so a text that follows a comment or an element is not
   // found.
   return child && child->Type() == type ? child : nullptr;
}

const char* SimXMLDocument::getText() const
{
   const TiXmlNode* text = firstChildOfTop(TiXmlNode::TEXT);
   return text ? text->Value() : "";
}

void SimXMLDocument::removeText()
{
   TiXmlNode* text = firstChildOfTop(TiXmlNode::TEXT);
   // RemoveChild deletes the node, so a pointer obtained from getText before this call is dead
   // afterwards.
   if (text)
      top()->RemoveChild(text);
}

void SimXMLDocument::addData(const char* text)
{
   TiXmlElement* element = top();
   if (element)
      element->LinkEndChild(new TiXmlData(text));
}

const char* SimXMLDocument::getData() const
{
   const TiXmlNode* data = firstChildOfTop(TiXmlNode::CDATA);
   return data ? data->Value() : "";
}
