// The XML document model: a document tree of elements with their attribute
// sets, texts, CDATA sections, comments, declarations and unknown nodes, read
// by a lenient parser (tinyxmlparser.cpp) and written to an engine stream with
// three blanks of indent per level and CR LF line ends. Elements nest at most
// TiXmlElement::MaxDepth levels, so every walk of a tree is bounded.
#pragma once

#include "persistence/tinystr.h"
#include "platform/types.h"

class Stream;
class TiXmlAttribute;
class TiXmlDocument;
class TiXmlElement;
class TiXmlPrinter;

// Where a parse stands: the document that takes its errors (none while a
// declaration reads its pseudo-attributes) and the nesting level of the
// element whose content is being read (0 at the top level).
struct TiXmlParsingData
{
   TiXmlDocument* document;
   S32 depth;
};

class TiXmlBase
{
public:
   virtual ~TiXmlBase() = default;

   // Writes this at the indentation of depth.
   virtual void Print(TiXmlPrinter& out, S32 depth) const = 0;
   // Reads this from p; the position after what was read, or null when the
   // text does not hold one (the error, where there is one, goes to the
   // document of data).
   virtual const char* Parse(const char* p, TiXmlParsingData& data) = 0;

   // Blank, tab, line feed, vertical tab, form feed and carriage return.
   static bool IsWhiteSpace(char c);
   static const char* SkipWhiteSpace(const char* p);
   // Whether p starts with tag: byte for byte when exact, else ignoring the
   // letter case of every byte. Never reads past the end of p.
   static bool StringEqual(const char* p, const char* tag, bool exact);
   // A name: an ASCII letter or '_', then ASCII letters, digits, '-', '.',
   // ':' and '_'. The position after it, or null when p holds no name.
   static const char* ReadName(const char* p, TiXmlString& name);
   // One character, with the five named entities and "&#xNN" decoded into
   // their byte; the position after what was read.
   static const char* GetChar(const char* p, char& value);
   // The characters up to endTag (found ignoring letter case) decoded into
   // text, which is replaced. With trim, leading white space is skipped, each
   // run of white space between other characters becomes one blank and white
   // space before endTag is dropped. The position after endTag, or the end of
   // the text when it does not hold endTag.
   static const char* ReadText(const char* p, TiXmlString& text, bool trim, const char* endTag);
   // The same, but the position of endTag itself.
   static const char* ReadTextUpTo(const char* p, TiXmlString& text, bool trim, const char* endTag);
   // Appends text to out so that reading gives it back: markup characters
   // and every byte outside printable ASCII become references, and only a
   // complete "&#xNN;" passes as it stands.
   static void PutString(const TiXmlString& text, TiXmlString& out);
};

class TiXmlNode : public TiXmlBase
{
public:
   enum NodeType : S32
   {
      DOCUMENT = 0,
      ELEMENT = 1,
      COMMENT = 2,
      UNKNOWN = 3,
      TEXT = 4,
      CDATA = 5,
      DECLARATION = 6
   };

   // Deletes the children with the node.
   ~TiXmlNode() override;
   TiXmlNode(const TiXmlNode&) = delete;
   TiXmlNode& operator=(const TiXmlNode&) = delete;

   NodeType Type() const { return mType; }
   // The document's file name, the element's tag name, or the node's text.
   const char* Value() const { return mValue.c_str(); }
   const TiXmlString& ValueText() const { return mValue; }
   void SetValue(const TiXmlString& value) { mValue = value; }

   TiXmlNode* Parent() const { return mParent; }
   TiXmlNode* FirstChild() const { return mFirstChild; }
   TiXmlNode* LastChild() const { return mLastChild; }
   TiXmlNode* PreviousSibling() const { return mPrev; }
   TiXmlNode* NextSibling() const { return mNext; }
   // The first child (following sibling) whose value is name; the first at
   // all when name is null or empty.
   TiXmlNode* FirstChild(const char* name) const;
   TiXmlNode* NextSibling(const char* name) const;
   // The first element among those.
   TiXmlElement* FirstChildElement(const char* name = nullptr) const;
   TiXmlElement* NextSiblingElement(const char* name = nullptr) const;

   // Appends the node itself, taking ownership; returns it.
   TiXmlNode* LinkEndChild(TiXmlNode* node);
   // Appends a copy of the node; returns the copy.
   TiXmlNode* InsertEndChild(const TiXmlNode& node);
   // Unlinks and deletes a child; a node that is no child is a broken
   // invariant and nothing is removed.
   bool RemoveChild(TiXmlNode* node);
   // Deletes every child.
   void Clear();
   // The document the node belongs to, or null.
   TiXmlDocument* GetDocument() const;

   // A deep copy without parent and siblings.
   virtual TiXmlNode* Clone() const = 0;

   void* GetUserData() const { return mUserData; }
   void SetUserData(void* data) { mUserData = data; }

   TiXmlElement* ToElement();
   const TiXmlElement* ToElement() const;

   // Writes the node at depth through a buffer; false when the stream
   // refused a write.
   bool PrintToStream(Stream& stream, S32 depth) const;

protected:
   explicit TiXmlNode(NodeType type) : mType(type) {}
   // Gives target the value and the user data; returns it.
   TiXmlNode* CopyTo(TiXmlNode* target) const;
   // The kind of node that starts at p (after white space); null when it is
   // none (text or the end).
   static TiXmlNode* Identify(const char* p);
   static bool StartsElement(const char* p);

   TiXmlString mValue;

private:
   TiXmlNode* mParent = nullptr;
   NodeType mType;
   TiXmlNode* mFirstChild = nullptr;
   TiXmlNode* mLastChild = nullptr;
   TiXmlNode* mPrev = nullptr;
   TiXmlNode* mNext = nullptr;
   void* mUserData = nullptr;
};

class TiXmlAttribute : public TiXmlBase
{
public:
   TiXmlAttribute() = default;
   TiXmlAttribute(const TiXmlString& name, const TiXmlString& value) : mName(name), mValue(value) {}
   TiXmlAttribute(const TiXmlAttribute&) = delete;
   TiXmlAttribute& operator=(const TiXmlAttribute&) = delete;

   const char* Name() const { return mName.c_str(); }
   const char* Value() const { return mValue.c_str(); }
   const TiXmlString& NameText() const { return mName; }
   const TiXmlString& ValueText() const { return mValue; }
   void SetName(const TiXmlString& name) { mName = name; }
   void SetValue(const TiXmlString& value) { mValue = value; }

   // The next (previous) attribute of the element, or null after the last
   // (before the first).
   TiXmlAttribute* Next() const;
   TiXmlAttribute* Previous() const;

   void Print(TiXmlPrinter& out, S32 depth) const override;
   // name, '=', then a quoted value (decoded) or an unquoted one (every byte
   // up to white space, '/' or '>', as it stands).
   const char* Parse(const char* p, TiXmlParsingData& data) override;

private:
   friend class TiXmlAttributeSet;
   friend class TiXmlElement;

   TiXmlString mName;
   TiXmlString mValue;
   TiXmlAttribute* mPrev = nullptr;
   TiXmlAttribute* mNext = nullptr;
   // The sentinel of the set the attribute is in, which ends the walks.
   const TiXmlAttribute* mSentinel = nullptr;
};

// The attributes of an element in their order, names unique: a circular
// list through a sentinel. The set owns its attributes.
class TiXmlAttributeSet
{
public:
   TiXmlAttributeSet();
   ~TiXmlAttributeSet();
   TiXmlAttributeSet(const TiXmlAttributeSet&) = delete;
   TiXmlAttributeSet& operator=(const TiXmlAttributeSet&) = delete;

   // Appends; a name already present is a broken invariant.
   void Add(TiXmlAttribute* attribute);
   // Unlinks (the caller then owns it).
   void Remove(TiXmlAttribute* attribute);
   TiXmlAttribute* Find(const char* name) const;
   TiXmlAttribute* First() const;
   TiXmlAttribute* Last() const;

private:
   friend class TiXmlElement;
   void Link(TiXmlAttribute* attribute);

   TiXmlAttribute mSentinel;
};

class TiXmlElement : public TiXmlNode
{
public:
   // The deepest nesting of elements: a top-level element is at level 1.
   static constexpr S32 MaxDepth = 256;

   explicit TiXmlElement(const TiXmlString& name) : TiXmlNode(ELEMENT) { mValue = name; }

   // The value, or null when the element has no such attribute.
   const char* Attribute(const char* name) const;
   // Replaces the value of an attribute of that name in its place, or
   // appends a new attribute.
   void SetAttribute(const TiXmlString& name, const TiXmlString& value);
   TiXmlAttribute* FirstAttribute() const { return mAttributes.First(); }
   TiXmlAttribute* LastAttribute() const { return mAttributes.Last(); }

   // The nesting level: 1 at the top level of a document, or of a tree with
   // no document above it.
   S32 Depth() const;

   TiXmlNode* Clone() const override;
   void Print(TiXmlPrinter& out, S32 depth) const override;
   const char* Parse(const char* p, TiXmlParsingData& data) override;

private:
   // The content after the start tag, up to its end tag ("</", which is
   // left unread); null on failure.
   const char* ReadValue(const char* p, TiXmlParsingData& data);

   TiXmlAttributeSet mAttributes;
};

class TiXmlText : public TiXmlNode
{
public:
   explicit TiXmlText(const TiXmlString& text = TiXmlString()) : TiXmlNode(TEXT) { mValue = text; }

   TiXmlNode* Clone() const override;
   void Print(TiXmlPrinter& out, S32 depth) const override;
   // Up to the next '<', which stays unread; white space condensed.
   const char* Parse(const char* p, TiXmlParsingData& data) override;
};

// A CDATA section: its text is decoded when read and encoded when written.
class TiXmlData : public TiXmlNode
{
public:
   explicit TiXmlData(const TiXmlString& text = TiXmlString()) : TiXmlNode(CDATA) { mValue = text; }

   TiXmlNode* Clone() const override;
   void Print(TiXmlPrinter& out, S32 depth) const override;
   const char* Parse(const char* p, TiXmlParsingData& data) override;
};

class TiXmlComment : public TiXmlNode
{
public:
   explicit TiXmlComment(const TiXmlString& text = TiXmlString()) : TiXmlNode(COMMENT) { mValue = text; }

   TiXmlNode* Clone() const override;
   void Print(TiXmlPrinter& out, S32 depth) const override;
   const char* Parse(const char* p, TiXmlParsingData& data) override;
};

// Anything else in angle brackets ("<!DOCTYPE ...>"): its text is kept as it
// stood and never interpreted.
class TiXmlUnknown : public TiXmlNode
{
public:
   TiXmlUnknown() : TiXmlNode(UNKNOWN) {}

   TiXmlNode* Clone() const override;
   void Print(TiXmlPrinter& out, S32 depth) const override;
   const char* Parse(const char* p, TiXmlParsingData& data) override;
};

class TiXmlDeclaration : public TiXmlNode
{
public:
   TiXmlDeclaration() : TiXmlNode(DECLARATION) {}
   TiXmlDeclaration(const TiXmlString& version, const TiXmlString& encoding, const TiXmlString& standalone)
      : TiXmlNode(DECLARATION), mVersion(version), mEncoding(encoding), mStandalone(standalone)
   {
   }

   const char* Version() const { return mVersion.c_str(); }
   const char* Encoding() const { return mEncoding.c_str(); }
   const char* Standalone() const { return mStandalone.c_str(); }

   TiXmlNode* Clone() const override;
   void Print(TiXmlPrinter& out, S32 depth) const override;
   const char* Parse(const char* p, TiXmlParsingData& data) override;

private:
   TiXmlString mVersion;
   TiXmlString mEncoding;
   TiXmlString mStandalone;
};

class TiXmlDocument : public TiXmlNode
{
public:
   enum ErrorCode : S32
   {
      TIXML_NO_ERROR = 0,
      TIXML_ERROR,
      TIXML_ERROR_OPENING_FILE,
      TIXML_ERROR_OUT_OF_MEMORY,
      TIXML_ERROR_PARSING_ELEMENT,
      TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME,
      TIXML_ERROR_READING_ELEMENT_VALUE,
      TIXML_ERROR_READING_ATTRIBUTES,
      TIXML_ERROR_PARSING_EMPTY,
      TIXML_ERROR_READING_END_TAG,
      TIXML_ERROR_PARSING_UNKNOWN,
      TIXML_ERROR_PARSING_COMMENT,
      TIXML_ERROR_PARSING_CDATA,
      TIXML_ERROR_PARSING_DECLARATION,
      TIXML_ERROR_DOCUMENT_EMPTY,
      TIXML_ERROR_STRING_COUNT
   };

   // The largest file LoadFile reads.
   static constexpr U32 MaxFileSize = 16 * 1024 * 1024;

   TiXmlDocument() : TiXmlNode(DOCUMENT) {}

   // Keeps the name as the value and reads the platform file (never an
   // archive entry). False, with the error state as it was, when the file
   // does not open, is larger than MaxFileSize or cannot be read whole;
   // otherwise whether the parse left the error flag clear.
   bool LoadFile(const char* fileName);
   // The rest of the stream, as above.
   bool LoadFile(Stream& stream);
   // Appends the nodes of text; stops without an error at text outside the
   // markup. An error stays until ClearError. Null on failure.
   const char* Parse(const char* text);
   // Writes every top-level node, each followed by a line end; false when
   // the stream refused a write.
   bool SaveFile(Stream& stream) const;

   bool Error() const { return mError; }
   S32 ErrorId() const { return mErrorId; }
   const char* ErrorDesc() const { return mErrorDesc.c_str(); }
   // Replaces any earlier error; codes outside 1 to 14 are a broken invariant.
   void SetError(S32 code);
   void ClearError();

   TiXmlNode* Clone() const override;
   void Print(TiXmlPrinter& out, S32 depth) const override;
   const char* Parse(const char* p, TiXmlParsingData& data) override;

private:
   bool mError = false;
   S32 mErrorId = 0;
   TiXmlString mErrorDesc;
};

// Collects written text and hands it to a stream in large pieces.
class TiXmlPrinter
{
public:
   explicit TiXmlPrinter(Stream& stream);
   TiXmlPrinter(const TiXmlPrinter&) = delete;
   TiXmlPrinter& operator=(const TiXmlPrinter&) = delete;

   void Write(const char* text);
   void Write(const TiXmlString& text) { mBuffer += text; Spill(); }
   void Put(char c) { mBuffer += c; }
   // The text encoded (TiXmlBase::PutString).
   void WriteEncoded(const TiXmlString& text);
   void Indent(S32 depth);
   void LineEnd();
   // Writes out what is buffered; false when any write was refused.
   bool Finish();

private:
   void Spill();

   Stream& mStream;
   TiXmlString mBuffer;
   bool mFailed = false;
};
