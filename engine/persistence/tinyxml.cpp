// The XML document tree: linking, searching and copying nodes, attribute
// sets, documents with their error state, loading whole files and writing
// trees to a stream.
#include "persistence/tinyxml.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/stream.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"

#include <cstring>
#include <memory>

namespace
{
// Stores an XML document as a tree of nodes and turns it back into text. Each node owns its
// children through a doubly linked list, so deleting a node frees everything below it, while an
// element's attributes sit in a ring closed by a sentinel. Loading reads the rest of a stream into
// memory and passes it to Parse, then takes the result from the document's error flag. Saving runs
// the Print methods down the tree; they append to the buffer of one TiXmlPrinter, whose Finish
// sends the remainder and tells whether a write failed.
const char* const gErrorDescriptions[TiXmlDocument::TIXML_ERROR_STRING_COUNT] = {
   "No error",
   "Error",
   "Failed to open file",
   "Memory allocation failed.",
   "Error parsing Element.",
   "Failed to read Element name",
   "Error reading Element value.",
   "Error reading Attributes.",
   "Error: empty tag.",
   "Error reading end tag.",
   "Error parsing Unknown.",
   "Error parsing Comment.",
   "Error parsing CDATA.",
   "Error parsing Declaration.",
   "Error document empty.",
};

// Text is handed to the stream once this much is buffered.
const size_t SpillSize = 64 * 1024;

// A null or empty name matches every node; any other must equal the node's value exactly, case
// included.
bool matchesName(const TiXmlNode* node, const char* name)
{
   return !name || !*name || node->ValueText() == name;
}
} // namespace

// ---------------------------------------------------------------------------
// Nodes

TiXmlNode::~TiXmlNode()
{
   Clear();
}

TiXmlNode* TiXmlNode::FirstChild(const char* name) const
{
   TiXmlNode* child = mFirstChild;
   while (child && !matchesName(child, name))
      child = child->mNext;
   return child;
}

TiXmlNode* TiXmlNode::NextSibling(const char* name) const
{
   TiXmlNode* sibling = mNext;
   while (sibling && !matchesName(sibling, name))
      sibling = sibling->mNext;
   return sibling;
}

TiXmlElement* TiXmlNode::FirstChildElement(const char* name) const
{
   TiXmlNode* child = FirstChild(name);
   // The name is compared with the value of any kind of node, so a text reading "item" matches the
   // name "item" too; the type test skips it.
   while (child && child->Type() != ELEMENT)
      child = child->NextSibling(name);
   return static_cast<TiXmlElement*>(child);
}

TiXmlElement* TiXmlNode::NextSiblingElement(const char* name) const
{
   TiXmlNode* sibling = NextSibling(name);
   while (sibling && sibling->Type() != ELEMENT)
      sibling = sibling->NextSibling(name);
   return static_cast<TiXmlElement*>(sibling);
}

TiXmlNode* TiXmlNode::LinkEndChild(TiXmlNode* node)
{
   // Takes ownership of the node. Its old links are overwritten without being undone, so it must
   // not be in another list at this point.
   node->mParent = this;
   node->mPrev = mLastChild;
   node->mNext = nullptr;
   if (mLastChild)
      mLastChild->mNext = node;
   else
      mFirstChild = node;
   mLastChild = node;
   return node;
}

TiXmlNode* TiXmlNode::InsertEndChild(const TiXmlNode& node)
{
   // Links a deep copy, so the caller keeps the node passed in.
   return LinkEndChild(node.Clone());
}

bool TiXmlNode::RemoveChild(TiXmlNode* node)
{
   // Unlinking a node of another parent would damage both lists, so it is refused before any link
   // changes.
   if (!node || node->mParent != this)
   {
      AssertFatal(false, "TiXmlNode::RemoveChild - the node is not a child of this one");
      return false;
   }
   if (node->mPrev)
      node->mPrev->mNext = node->mNext;
   else
      mFirstChild = node->mNext;
   if (node->mNext)
      node->mNext->mPrev = node->mPrev;
   else
      mLastChild = node->mPrev;
   // The node goes with its whole subtree; pointers to anything in it are invalid after this call.
   delete node;
   return true;
}

void TiXmlNode::Clear()
{
   TiXmlNode* child = mFirstChild;
   while (child)
   {
      // Read before the delete, since the link is gone with the child.
      TiXmlNode* next = child->mNext;
      delete child;
      child = next;
   }
   mFirstChild = nullptr;
   mLastChild = nullptr;
}

TiXmlDocument* TiXmlNode::GetDocument() const
{
   // The search begins at the node itself, so a document finds itself, and a tree not yet linked
   // into one gives null.
   for (const TiXmlNode* node = this; node; node = node->mParent)
      if (node->mType == DOCUMENT)
         return static_cast<TiXmlDocument*>(const_cast<TiXmlNode*>(node));
   return nullptr;
}

TiXmlElement* TiXmlNode::ToElement()
{
   return mType == ELEMENT ? static_cast<TiXmlElement*>(this) : nullptr;
}

const TiXmlElement* TiXmlNode::ToElement() const
{
   return mType == ELEMENT ? static_cast<const TiXmlElement*>(this) : nullptr;
}

bool TiXmlNode::PrintToStream(Stream& stream, S32 depth) const
{
   TiXmlPrinter out(stream);
   Print(out, depth);
   // Finish must come last: it sends the text still buffered and reports failures of earlier
   // writes as well.
   return out.Finish();
}

TiXmlNode* TiXmlNode::CopyTo(TiXmlNode* target) const
{
   // Only the value and the user data are copied. Parent and sibling links stay those of the
   // target, and each Clone adds what else its kind holds.
   target->mValue = mValue;
   target->mUserData = mUserData;
   return target;
}

// ---------------------------------------------------------------------------
// Attributes

TiXmlAttribute* TiXmlAttribute::Next() const
{
   // The sentinel stands for the end of the list and is never handed out. After Remove both
   // pointers are null, so a removed attribute has no neighbours either.
   return mNext == mSentinel ? nullptr : mNext;
}

TiXmlAttribute* TiXmlAttribute::Previous() const
{
   return mPrev == mSentinel ? nullptr : mPrev;
}

TiXmlAttributeSet::TiXmlAttributeSet()
{
   // An empty set is a ring of the sentinel alone, which spares Link and Remove any special case
   // for the first or last attribute.
   mSentinel.mNext = &mSentinel;
   mSentinel.mPrev = &mSentinel;
}

TiXmlAttributeSet::~TiXmlAttributeSet()
{
   TiXmlAttribute* attribute = mSentinel.mNext;
   while (attribute != &mSentinel)
   {
      TiXmlAttribute* next = attribute->mNext;
      delete attribute;
      attribute = next;
   }
}

void TiXmlAttributeSet::Add(TiXmlAttribute* attribute)
{
   // Names in a set are meant to be unique; the search runs in the assertion only, and callers
   // such as SetAttribute look the name up first.
   AssertFatal(!Find(attribute->Name()), "!Find( addMe->Name() )");
   Link(attribute);
}

void TiXmlAttributeSet::Link(TiXmlAttribute* attribute)
{
   attribute->mSentinel = &mSentinel;
   attribute->mNext = &mSentinel;
   attribute->mPrev = mSentinel.mPrev;
   // The old last attribute is reached through mSentinel.mPrev, so this has to happen before the
   // next line overwrites that pointer. On an empty set it is the sentinel itself, which then
   // points to the new attribute as first.
   mSentinel.mPrev->mNext = attribute;
   mSentinel.mPrev = attribute;
}

void TiXmlAttributeSet::Remove(TiXmlAttribute* attribute)
{
   // An attribute of another set, or one already removed, is ignored. Removing doesn't delete: the
   // caller owns the attribute afterwards.
   if (attribute->mSentinel != &mSentinel)
      return;
   attribute->mPrev->mNext = attribute->mNext;
   attribute->mNext->mPrev = attribute->mPrev;
   attribute->mPrev = nullptr;
   attribute->mNext = nullptr;
   attribute->mSentinel = nullptr;
}

TiXmlAttribute* TiXmlAttributeSet::Find(const char* name) const
{
   for (TiXmlAttribute* attribute = mSentinel.mNext; attribute != &mSentinel; attribute = attribute->mNext)
      if (attribute->mName == name)
         return attribute;
   return nullptr;
}

TiXmlAttribute* TiXmlAttributeSet::First() const
{
   return mSentinel.mNext == &mSentinel ? nullptr : mSentinel.mNext;
}

TiXmlAttribute* TiXmlAttributeSet::Last() const
{
   return mSentinel.mPrev == &mSentinel ? nullptr : mSentinel.mPrev;
}

// ---------------------------------------------------------------------------
// Elements and the other kinds

const char* TiXmlElement::Attribute(const char* name) const
{
   const TiXmlAttribute* attribute = mAttributes.Find(name);
   return attribute ? attribute->Value() : nullptr;
}

void TiXmlElement::SetAttribute(const TiXmlString& name, const TiXmlString& value)
{
   // An existing attribute keeps its place in the order; only its value changes.
   TiXmlAttribute* attribute = mAttributes.Find(name.c_str());
   if (attribute)
      attribute->SetValue(value);
   else
      mAttributes.Add(new TiXmlAttribute(name, value));
}

S32 TiXmlElement::Depth() const
{
   // A root element has depth 1, and the document above it isn't counted: in a/b/c, c has depth 3.
   S32 depth = 1;
   for (const TiXmlNode* node = Parent(); node && node->Type() == ELEMENT; node = node->Parent())
      ++depth;
   return depth;
}

TiXmlNode* TiXmlElement::Clone() const
{
   TiXmlElement* copy = new TiXmlElement(mValue);
   CopyTo(copy);
   // Link is used because the list is taken over as it stands, in order, without a search for each
   // name.
   for (const TiXmlAttribute* attribute = FirstAttribute(); attribute; attribute = attribute->Next())
      copy->mAttributes.Link(new TiXmlAttribute(attribute->NameText(), attribute->ValueText()));
   for (const TiXmlNode* child = FirstChild(); child; child = child->NextSibling())
      copy->LinkEndChild(child->Clone());
   return copy;
}

TiXmlNode* TiXmlText::Clone() const
{
   return CopyTo(new TiXmlText);
}

TiXmlNode* TiXmlData::Clone() const
{
   return CopyTo(new TiXmlData);
}

TiXmlNode* TiXmlComment::Clone() const
{
   return CopyTo(new TiXmlComment);
}

TiXmlNode* TiXmlUnknown::Clone() const
{
   return CopyTo(new TiXmlUnknown);
}

TiXmlNode* TiXmlDeclaration::Clone() const
{
   // The three declaration fields go through the constructor, as CopyTo doesn't know them.
   return CopyTo(new TiXmlDeclaration(mVersion, mEncoding, mStandalone));
}

TiXmlNode* TiXmlDocument::Clone() const
{
   TiXmlDocument* copy = new TiXmlDocument;
   CopyTo(copy);
   // The copy also reports the same error as its source.
   copy->mError = mError;
   copy->mErrorId = mErrorId;
   copy->mErrorDesc = mErrorDesc;
   for (const TiXmlNode* child = FirstChild(); child; child = child->NextSibling())
      copy->LinkEndChild(child->Clone());
   return copy;
}

// ---------------------------------------------------------------------------
// Documents

void TiXmlDocument::SetError(S32 code)
{
   AssertFatal(code > 0 && code < TIXML_ERROR_STRING_COUNT, "err > 0 && err < TIXML_ERROR_STRING_COUNT");
   // Tested again so that a bad code can't index outside the table where the assertion doesn't
   // stop the program.
   if (code <= 0 || code >= TIXML_ERROR_STRING_COUNT)
      return;
   mError = true;
   mErrorId = code;
   // The code is the index, so the table's order must follow the error codes.
   mErrorDesc = gErrorDescriptions[code];
}

void TiXmlDocument::ClearError()
{
   mError = false;
   mErrorId = TIXML_NO_ERROR;
   // Without an error the description is empty, not the table's "No error".
   mErrorDesc.clear();
}

bool TiXmlDocument::LoadFile(const char* fileName)
{
   // The file name becomes the document's value, even if opening fails; the size message below
   // prints it.
   mValue = fileName ? fileName : "";
   FileStream file;
   if (!fileName || !file.openFile(fileName, File::Read))
      return false;
   return LoadFile(file);
}

bool TiXmlDocument::LoadFile(Stream& stream)
{
   const U32 total = stream.totalSize();
   const U32 position = stream.tell();
   // Reading starts at the stream's current position. The comparison keeps the unsigned difference
   // from wrapping: total 10 and position 12 give 0, not 4294967294.
   const U32 size = total > position ? total - position : 0;
   if (size > MaxFileSize)
   {
      Con::printError("XML file %s is larger than 16 MiB.", Value());
      return false;
   }
   // One terminating zero: the parser reads the text up to it and never past.
   std::unique_ptr<char[]> text(new char[size + 1]);
   // A failed read returns before Clear, so the tree held until now survives it. An empty stream
   // skips the read and parses "".
   if (size && !stream.readRaw(size, text.get()))
      return false;
   text[size] = 0;
   Clear();
   Parse(text.get());
   return !mError;
}

bool TiXmlDocument::SaveFile(Stream& stream) const
{
   return PrintToStream(stream, 0);
}

// ---------------------------------------------------------------------------
// Writing

namespace
{
// Whether text holds "&#x", two hexadecimal digits and ';' at i: the one
// reference that is written as it stands (reading gives its byte).
bool isCompleteReference(const TiXmlString& text, size_t i)
{
   // The length test comes first and covers every index after it: "&#x41;" has 6 characters, so 0
   // + 5 < 6 passes, while "&#x41" without its semicolon fails at 5 < 5.
   return i + 5 < text.size() && text[i + 1] == '#' && text[i + 2] == 'x' && hexDigitValue(text[i + 3]) >= 0 &&
          hexDigitValue(text[i + 4]) >= 0 && text[i + 5] == ';';
}

bool isPlainByte(char c)
{
   // Compared as unsigned, because char may be signed and bytes from 0x80 up would then be
   // negative. Tabs, line ends and non-ASCII bytes are not plain.
   const U8 byte = U8(c);
   return byte >= 0x20 && byte <= 0x7E && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}
} // namespace

void TiXmlBase::PutString(const TiXmlString& text, TiXmlString& out)
{
   static const char hexDigits[] = "0123456789ABCDEF";
   const size_t length = text.size();
   size_t i = 0;
   while (i < length)
   {
      const size_t run = i;
      // Plain bytes are copied as one run, and the byte that stops the run is handled by the
      // switch: "a<b" gives "a", "&lt;", then "b".
      while (i < length && isPlainByte(text[i]))
         ++i;
      out.append(text, run, i - run);
      if (i == length)
         break;
      const char c = text[i];
      switch (c)
      {
      case '&':
         if (isCompleteReference(text, i))
         {
            out.append(text, i, 6);
            i += 6;
            // Goes on with the outer loop, past the ++i at its end, since all 6 characters have
            // been consumed.
            continue;
         }
         out += "&amp;";
         break;
      case '<':
         out += "&lt;";
         break;
      case '>':
         out += "&gt;";
         break;
      case '"':
         out += "&quot;";
         break;
      case '\'':
         out += "&apos;";
         break;
      default:
      {
         // One reference for each byte, high digit first: a line feed, 0x0A, becomes "&#x0A;", and
         // the UTF-8 pair C3 A9 becomes "&#xC3;&#xA9;".
         const U8 byte = U8(c);
         const char reference[] = {'&', '#', 'x', hexDigits[byte >> 4], hexDigits[byte & 15], ';'};
         out.append(reference, sizeof(reference));
         break;
      }
      }
      ++i;
   }
}

TiXmlPrinter::TiXmlPrinter(Stream& stream) : mStream(stream)
{
}

void TiXmlPrinter::Write(const char* text)
{
   mBuffer += text;
   Spill();
}

void TiXmlPrinter::WriteEncoded(const TiXmlString& text)
{
   TiXmlBase::PutString(text, mBuffer);
   Spill();
}

void TiXmlPrinter::Indent(S32 depth)
{
   // Three spaces a level, so depth 2 gives 6. A negative depth counts as 0; converted to size_t
   // it would ask for a huge string.
   mBuffer.append(size_t(depth > 0 ? depth : 0) * 3, ' ');
}

void TiXmlPrinter::LineEnd()
{
   mBuffer += "\r\n";
}

void TiXmlPrinter::Spill()
{
   // Keeps the buffer near SpillSize however large the tree is. Indent and LineEnd don't call
   // this, so their text waits for the next write.
   if (mBuffer.size() >= SpillSize)
      Finish();
}

bool TiXmlPrinter::Finish()
{
   if (!mBuffer.empty())
   {
      // A failure is remembered and stops later writes. The buffer is emptied all the same, so the
      // rest of the printing can't pile up in memory.
      if (!mFailed && !mStream.writeRaw(U32(mBuffer.size()), mBuffer.data()))
         mFailed = true;
      mBuffer.clear();
   }
   return !mFailed;
}

void TiXmlDocument::Print(TiXmlPrinter& out, S32 depth) const
{
   for (const TiXmlNode* child = FirstChild(); child; child = child->NextSibling())
   {
      child->Print(out, depth);
      out.LineEnd();
   }
}

void TiXmlElement::Print(TiXmlPrinter& out, S32 depth) const
{
   out.Indent(depth);
   out.Put('<');
   out.Write(mValue);
   for (const TiXmlAttribute* attribute = FirstAttribute(); attribute; attribute = attribute->Next())
   {
      out.Put(' ');
      attribute->Print(out, depth);
   }
   const TiXmlNode* first = FirstChild();
   if (!first)
   {
      out.Write(" />");
      return;
   }
   out.Put('>');
   // A lone text stays on the tag's line, as in <a>text</a>, so that reading it back finds no
   // added line ends or spaces around it.
   if (first == LastChild() && first->Type() == TEXT)
      first->Print(out, depth + 1);
   else
   {
      for (const TiXmlNode* child = first; child; child = child->NextSibling())
      {
         // A text follows directly on what precedes it; any other child starts a new line, and the
         // end tag gets its own line below.
         if (child->Type() != TEXT)
            out.LineEnd();
         child->Print(out, depth + 1);
      }
      out.LineEnd();
      out.Indent(depth);
   }
   out.Write("</");
   out.Write(mValue);
   out.Put('>');
}

void TiXmlAttribute::Print(TiXmlPrinter& out, S32) const
{
   // The value is encoded, so a quote inside it never ends it; the
   // apostrophes only mark that it holds one.
   const char quote = mValue.find('"') == TiXmlString::npos ? '"' : '\'';
   out.WriteEncoded(mName);
   out.Put('=');
   out.Put(quote);
   out.WriteEncoded(mValue);
   out.Put(quote);
}

void TiXmlText::Print(TiXmlPrinter& out, S32) const
{
   out.WriteEncoded(mValue);
}

void TiXmlData::Print(TiXmlPrinter& out, S32) const
{
   out.Write("<![CDATA[");
   // Encoding turns the '>' of a "]]>" in the text into "&gt;", so the text can't end the section
   // early.
   out.WriteEncoded(mValue);
   out.Write("]]>");
}

void TiXmlComment::Print(TiXmlPrinter& out, S32 depth) const
{
   out.Indent(depth);
   out.Write("<!--");
   // The text stands as it is, except that a "-->" inside it would end the
   // comment early: its '>' is written as the reference that reading turns
   // back into '>'.
   size_t start = 0;
   for (size_t end = mValue.find("-->"); end != TiXmlString::npos; end = mValue.find("-->", start))
   {
      // Writes up to and including the two dashes. For "a-->b", end is 1, so 3 characters, "a--",
      // are written, then "&gt;"; start becomes 4 and "b" follows after the loop.
      out.Write(mValue.substr(start, end + 2 - start));
      out.Write("&gt;");
      start = end + 3;
   }
   out.Write(mValue.substr(start));
   out.Write("-->");
}

void TiXmlUnknown::Print(TiXmlPrinter& out, S32 depth) const
{
   out.Indent(depth);
   out.Put('<');
   // Written as stored, without encoding, since it is the raw inside of a tag.
   out.Write(mValue);
   out.Put('>');
}

void TiXmlDeclaration::Print(TiXmlPrinter& out, S32) const
{
   out.Write("<?xml ");
   const struct
   {
      const char* name;
      const TiXmlString& value;
   } fields[] = {{"version", mVersion}, {"encoding", mEncoding}, {"standalone", mStandalone}};
   for (const auto& field : fields)
   {
      // Empty fields are left out whole. With "1.0", "utf-8" and "yes" the result is <?xml
      // version="1.0" encoding="utf-8" standalone="yes" ?>, the last space coming from the field's
      // own ending.
      if (field.value.empty())
         continue;
      out.Write(field.name);
      out.Write("=\"");
      // Encoded like attribute values, which is how they are read: a quote or
      // '>' in them can't end the declaration.
      out.WriteEncoded(field.value);
      out.Write("\" ");
   }
   out.Write("?>");
}
