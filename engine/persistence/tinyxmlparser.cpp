// Reading XML text into the document tree: the lenient rules (end tags in any
// letter case, unquoted and repeated attributes, several top-level elements),
// the five named entities and "&#xNN" byte references, and the error codes
// set where a text breaks them. The text is read up to its terminating zero
// and never past it; nesting is bounded and repeated attribute names are
// found through an index, so no text takes more than linear time.
#include "persistence/tinyxml.h"

#include "platform/platformString.h"

#include <cstring>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

namespace
{
bool isNameCharacter(char c)
{
   return isAlphaNumeric(c) || c == '-' || c == '.' || c == ':' || c == '_';
}

struct NamedEntity
{
   const char* text;
   size_t length;
   char value;
};

const NamedEntity gNamedEntities[] = {
   {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

// Elements with more attributes than this find repeated names through an
// index; below it a walk of the list is quicker.
const U32 IndexedAttributeCount = 16;

// The attributes of the element being parsed by name: an open-addressed
// table in one block, so finding a repeated name takes the same time however
// many attributes the element has.
class AttributeIndex
{
public:
   bool empty() const { return mCount == 0; }

   TiXmlAttribute* find(std::string_view name) const
   {
      if (mSlots.empty())
         return nullptr;
      const U64 hash = hashOf(name);
      for (size_t i = slotOf(hash);; i = (i + 1) & mMask)
      {
         const Slot& slot = mSlots[i];
         if (!slot.attribute)
            return nullptr;
         if (slot.hash == hash && slot.attribute->NameText() == name)
            return slot.attribute;
      }
   }

   // The name must not be in the index yet.
   void add(TiXmlAttribute* attribute)
   {
      if ((mCount + 1) * 2 > mSlots.size())
         grow();
      place(hashOf(attribute->NameText()), attribute);
      ++mCount;
   }

private:
   struct Slot
   {
      U64 hash;
      TiXmlAttribute* attribute;
   };

   // Names are hashed under a key of this process, and slots taken from the
   // high bits of a multiplication, so a file can't be made of names that all
   // fall into one run of slots.
   static U64 hashOf(std::string_view name)
   {
      static const U64 key = (U64(std::random_device()()) << 32) | std::random_device()();
      return (U64(std::hash<std::string_view>()(name)) ^ key) * 0x9E3779B97F4A7C15ull;
   }
   size_t slotOf(U64 hash) const { return size_t(hash >> mShift); }

   void place(U64 hash, TiXmlAttribute* attribute)
   {
      size_t i = slotOf(hash);
      while (mSlots[i].attribute)
         i = (i + 1) & mMask;
      mSlots[i] = {hash, attribute};
   }

   void grow()
   {
      std::vector<Slot> old;
      old.swap(mSlots);
      mSlots.assign(old.empty() ? 64 : old.size() * 2, Slot{0, nullptr});
      mMask = mSlots.size() - 1;
      mShift = 64 - U32(__builtin_ctzll(mSlots.size()));
      for (const Slot& slot : old)
         if (slot.attribute)
            place(slot.hash, slot.attribute);
   }

   std::vector<Slot> mSlots;
   size_t mMask = 0;
   U32 mShift = 64;
   size_t mCount = 0;
};

// Counts the nesting of the element being parsed for as long as it lives.
class NestingLevel
{
public:
   explicit NestingLevel(TiXmlParsingData& data) : mData(data) { ++mData.depth; }
   ~NestingLevel() { --mData.depth; }
   NestingLevel(const NestingLevel&) = delete;
   NestingLevel& operator=(const NestingLevel&) = delete;

private:
   TiXmlParsingData& mData;
};

void setError(TiXmlParsingData& data, S32 code)
{
   if (data.document)
      data.document->SetError(code);
}

// The decoded text between start (after white space) and end, for CDATA
// sections and comments; error when p does not begin with start.
const char* readDelimited(const char* p, const char* start, const char* end, S32 error, TiXmlString& text,
                          TiXmlParsingData& data)
{
   p = TiXmlBase::SkipWhiteSpace(p);
   if (!TiXmlBase::StringEqual(p, start, false))
   {
      setError(data, error);
      return nullptr;
   }
   return TiXmlBase::ReadText(p + std::strlen(start), text, false, end);
}
} // namespace

// ---------------------------------------------------------------------------
// Text rules

bool TiXmlBase::IsWhiteSpace(char c)
{
   return isSpace(c);
}

const char* TiXmlBase::SkipWhiteSpace(const char* p)
{
   while (IsWhiteSpace(*p))
      ++p;
   return p;
}

bool TiXmlBase::StringEqual(const char* p, const char* tag, bool exact)
{
   // A mismatch at p's terminating zero ends the comparison there.
   for (; *tag; ++p, ++tag)
   {
      if (exact ? *p != *tag : toLowerAscii(*p) != toLowerAscii(*tag))
         return false;
   }
   return true;
}

const char* TiXmlBase::ReadName(const char* p, TiXmlString& name)
{
   if (!isAlpha(*p) && *p != '_')
      return nullptr;
   const char* start = p;
   while (isNameCharacter(*p))
      ++p;
   name.assign(start, size_t(p - start));
   return p;
}

const char* TiXmlBase::GetChar(const char* p, char& value)
{
   if (*p != '&')
   {
      value = *p;
      return p + 1;
   }
   if (p[1] == '#' && p[2] == 'x')
   {
      // "&#x" and two hexadecimal digits; the sixth character, normally ';',
      // is taken without being looked at, unless the text ends before it.
      const S32 high = hexDigitValue(p[3]);
      const S32 low = high >= 0 ? hexDigitValue(p[4]) : -1;
      if (low >= 0)
      {
         value = char(high * 16 + low);
         return p[5] ? p + 6 : p + 5;
      }
   }
   else
   {
      for (const NamedEntity& entity : gNamedEntities)
      {
         if (std::strncmp(p, entity.text, entity.length) == 0)
         {
            value = entity.value;
            return p + entity.length;
         }
      }
   }
   // Anything else: the '&' stands for itself.
   value = '&';
   return p + 1;
}

const char* TiXmlBase::ReadText(const char* p, TiXmlString& text, bool trim, const char* endTag)
{
   p = ReadTextUpTo(p, text, trim, endTag);
   return *p ? p + std::strlen(endTag) : p;
}

const char* TiXmlBase::ReadTextUpTo(const char* p, TiXmlString& text, bool trim, const char* endTag)
{
   text.clear();
   const char endFirst = toLowerAscii(endTag[0]);
   // True once white space was passed after the last character taken.
   bool pendingBlank = false;
   if (trim)
      p = SkipWhiteSpace(p);
   while (*p)
   {
      // A run of bytes taken as they are, in one piece.
      const char* run = p;
      while (*p && *p != '&' && toLowerAscii(*p) != endFirst && !(trim && IsWhiteSpace(*p)))
         ++p;
      if (p != run)
      {
         if (pendingBlank)
            text += ' ';
         pendingBlank = false;
         text.append(run, size_t(p - run));
         continue;
      }
      if (StringEqual(p, endTag, false))
         return p;
      if (trim && IsWhiteSpace(*p))
      {
         pendingBlank = true;
         ++p;
         continue;
      }
      char c;
      p = GetChar(p, c);
      if (pendingBlank)
         text += ' ';
      pendingBlank = false;
      text += c;
   }
   return p;
}

// ---------------------------------------------------------------------------
// Node kinds

bool TiXmlNode::StartsElement(const char* p)
{
   return p[0] == '<' && (isAlpha(p[1]) || p[1] == '_');
}

TiXmlNode* TiXmlNode::Identify(const char* p)
{
   p = SkipWhiteSpace(p);
   if (*p != '<')
      return nullptr;
   if (StringEqual(p, "<?xml", true))
      return new TiXmlDeclaration;
   if (StartsElement(p))
      return new TiXmlElement(TiXmlString());
   if (StringEqual(p, "<!--", false))
      return new TiXmlComment;
   if (StringEqual(p, "<![CDATA[", false))
      return new TiXmlData;
   return new TiXmlUnknown;
}

// ---------------------------------------------------------------------------
// Documents

const char* TiXmlDocument::Parse(const char* text)
{
   TiXmlParsingData data{this, 0};
   return Parse(text, data);
}

const char* TiXmlDocument::Parse(const char* p, TiXmlParsingData& data)
{
   if (!p || !*p)
   {
      SetError(TIXML_ERROR_DOCUMENT_EMPTY);
      return nullptr;
   }
   p = SkipWhiteSpace(p);
   while (*p)
   {
      TiXmlNode* node = Identify(p);
      if (!node)
         break;
      // Kept also when it fails: it holds what was read.
      LinkEndChild(node);
      p = node->Parse(p, data);
      if (!p)
         return nullptr;
      p = SkipWhiteSpace(p);
   }
   return p;
}

// ---------------------------------------------------------------------------
// Elements

const char* TiXmlElement::Parse(const char* p, TiXmlParsingData& data)
{
   NestingLevel level(data);
   p = SkipWhiteSpace(p);
   if (*p != '<')
   {
      setError(data, TiXmlDocument::TIXML_ERROR_PARSING_ELEMENT);
      return nullptr;
   }
   p = ReadName(SkipWhiteSpace(p + 1), mValue);
   if (!p || !*p)
   {
      setError(data, TiXmlDocument::TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME);
      return nullptr;
   }

   // Each attribute is read into this one, then stored: a repeated name
   // replaces the earlier value in its place.
   TiXmlAttribute read;
   U32 attributeCount = 0;
   AttributeIndex index;
   while (*p)
   {
      p = SkipWhiteSpace(p);
      if (!*p)
      {
         setError(data, TiXmlDocument::TIXML_ERROR_READING_ATTRIBUTES);
         return nullptr;
      }
      if (*p == '/')
      {
         if (p[1] != '>')
         {
            setError(data, TiXmlDocument::TIXML_ERROR_PARSING_EMPTY);
            return nullptr;
         }
         return p + 2;
      }
      if (*p == '>')
      {
         p = ReadValue(p + 1, data);
         if (!p)
            return nullptr;
         const size_t nameLength = mValue.size();
         if (!StringEqual(p, "</", false) || compareStringNoCaseN(p + 2, mValue.c_str(), nameLength) != 0 ||
             p[2 + nameLength] != '>')
         {
            setError(data, TiXmlDocument::TIXML_ERROR_READING_END_TAG);
            return nullptr;
         }
         return p + 3 + nameLength;
      }

      p = read.Parse(p, data);
      if (!p || !*p)
      {
         setError(data, TiXmlDocument::TIXML_ERROR_PARSING_ELEMENT);
         return nullptr;
      }
      TiXmlAttribute* existing = nullptr;
      if (attributeCount < IndexedAttributeCount)
         existing = mAttributes.Find(read.Name());
      else
      {
         if (index.empty())
            for (TiXmlAttribute* a = FirstAttribute(); a; a = a->Next())
               index.add(a);
         existing = index.find(read.NameText());
      }
      if (existing)
      {
         existing->mValue.swap(read.mValue);
         continue;
      }
      TiXmlAttribute* added = new TiXmlAttribute;
      added->mName.swap(read.mName);
      added->mValue.swap(read.mValue);
      mAttributes.Link(added);
      ++attributeCount;
      if (!index.empty())
         index.add(added);
   }
   return p;
}

const char* TiXmlElement::ReadValue(const char* p, TiXmlParsingData& data)
{
   p = SkipWhiteSpace(p);
   while (*p)
   {
      if (*p != '<')
      {
         TiXmlText* text = new TiXmlText;
         p = text->Parse(p, data);
         if (text->ValueText().empty())
            delete text;
         else
            LinkEndChild(text);
      }
      else if (StringEqual(p, "</", false))
         return p;
      else
      {
         // An element deeper than the bound is never made: the content fails
         // and the tree keeps what was read above it.
         if (StartsElement(p) && data.depth >= MaxDepth)
            break;
         TiXmlNode* node = Identify(p);
         LinkEndChild(node);
         p = node->Parse(p, data);
         if (!p)
            break;
      }
      p = SkipWhiteSpace(p);
   }
   // A child failed, or the text ended before the end tag.
   setError(data, TiXmlDocument::TIXML_ERROR_READING_ELEMENT_VALUE);
   return nullptr;
}

// ---------------------------------------------------------------------------
// Attributes

const char* TiXmlAttribute::Parse(const char* p, TiXmlParsingData& data)
{
   p = ReadName(SkipWhiteSpace(p), mName);
   if (p && *p)
   {
      p = SkipWhiteSpace(p);
      if (*p == '=')
      {
         p = SkipWhiteSpace(p + 1);
         if (*p == '"' || *p == '\'')
         {
            const char quote[2] = {*p, 0};
            return ReadText(p + 1, mValue, false, quote);
         }
         if (*p)
         {
            const char* start = p;
            while (*p && !IsWhiteSpace(*p) && *p != '/' && *p != '>')
               ++p;
            mValue.assign(start, size_t(p - start));
            return p;
         }
      }
   }
   setError(data, TiXmlDocument::TIXML_ERROR_READING_ATTRIBUTES);
   return nullptr;
}

// ---------------------------------------------------------------------------
// Texts, CDATA, comments, unknown nodes and declarations

const char* TiXmlText::Parse(const char* p, TiXmlParsingData&)
{
   // The '<' begins the next node.
   return ReadTextUpTo(p, mValue, true, "<");
}

const char* TiXmlData::Parse(const char* p, TiXmlParsingData& data)
{
   return readDelimited(p, "<![CDATA[", "]]>", TiXmlDocument::TIXML_ERROR_PARSING_CDATA, mValue, data);
}

const char* TiXmlComment::Parse(const char* p, TiXmlParsingData& data)
{
   return readDelimited(p, "<!--", "-->", TiXmlDocument::TIXML_ERROR_PARSING_COMMENT, mValue, data);
}

const char* TiXmlUnknown::Parse(const char* p, TiXmlParsingData& data)
{
   p = SkipWhiteSpace(p);
   if (*p != '<')
   {
      setError(data, TiXmlDocument::TIXML_ERROR_PARSING_UNKNOWN);
      return nullptr;
   }
   const char* start = ++p;
   while (*p && *p != '>')
      ++p;
   mValue.assign(start, size_t(p - start));
   return *p ? p + 1 : p;
}

const char* TiXmlDeclaration::Parse(const char* p, TiXmlParsingData& data)
{
   p = SkipWhiteSpace(p);
   if (!StringEqual(p, "<?xml", true))
   {
      setError(data, TiXmlDocument::TIXML_ERROR_PARSING_DECLARATION);
      return nullptr;
   }
   p += 5;
   mVersion.clear();
   mEncoding.clear();
   mStandalone.clear();
   // The pseudo-attributes report nothing of their own.
   TiXmlParsingData quiet{nullptr, data.depth};
   TiXmlAttribute read;
   while (*p)
   {
      if (*p == '>')
         return p + 1;
      p = SkipWhiteSpace(p);
      TiXmlString* field = StringEqual(p, "version", true)      ? &mVersion
                           : StringEqual(p, "encoding", true)   ? &mEncoding
                           : StringEqual(p, "standalone", true) ? &mStandalone
                                                                : nullptr;
      if (field)
      {
         p = read.Parse(p, quiet);
         if (!p)
            return nullptr;
         *field = read.ValueText();
         continue;
      }
      while (*p && *p != '>' && !IsWhiteSpace(*p))
         ++p;
   }
   // The text ended inside the declaration.
   return nullptr;
}
