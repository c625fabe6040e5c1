// The tree dump, the written form and the string stream of the XML tests.
#include "xmlTestSupport.h"

#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
::testing::Environment* const gXmlTestSupportEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// The text goes in unescaped, so a quote inside it shows up as a bare quote in the dump.
std::string quoted(const char* kind, const std::string& text)
{
   return std::string(kind) + "\"" + text + "\"";
}

// Calls dumpTree() for each child, which comes back here for the children of an element, so the
// two walk the tree by recursion. A node without children gives an empty string.
std::string childList(const TiXmlNode& node)
{
   std::string out;
   for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling())
   {
      if (!out.empty())
         out += ", ";
      out += dumpTree(*child);
   }
   return out;
}
} // namespace

// For example, <a x="1"><b/>t</a> gives a{x="1"}[b, "t"].
std::string dumpTree(const TiXmlNode& node)
{
   switch (node.Type())
   {
   case TiXmlNode::DOCUMENT:
      return childList(node);
   case TiXmlNode::ELEMENT:
   {
      const TiXmlElement& element = *node.ToElement();
      std::string out = element.ValueText();
      if (element.FirstAttribute())
      {
         out += '{';
         // Comparing with the first attribute puts a blank before every attribute but the first.
         for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
            out += (a == element.FirstAttribute() ? "" : " ") + a->NameText() + "=\"" + a->ValueText() + "\"";
         out += '}';
      }
      if (node.FirstChild())
         out += "[" + childList(node) + "]";
      return out;
   }
   case TiXmlNode::TEXT:
      return quoted("", node.ValueText());
   case TiXmlNode::CDATA:
      return quoted("cdata", node.ValueText());
   case TiXmlNode::COMMENT:
      return quoted("comment", node.ValueText());
   case TiXmlNode::UNKNOWN:
      return quoted("unknown", node.ValueText());
   case TiXmlNode::DECLARATION:
   {
      const TiXmlDeclaration& declaration = static_cast<const TiXmlDeclaration&>(node);
      return quoted("decl", std::string(declaration.Version()) + "|" + declaration.Encoding() + "|" +
                               declaration.Standalone());
   }
   }
   // Reached only by a node type that has no case above.
   return "?";
}

ParseResult parseText(const std::string& text)
{
   TiXmlDocument document;
   document.Parse(text.c_str());
   // The dump is taken while the document still lives, and also after a parse error, so a test can
   // check what was built up to then.
   return {document.ErrorId(), dumpTree(document)};
}

std::string writtenBytes(const TiXmlNode& node)
{
   // A failed write is reported as a test failure, but the bytes collected so far are still
   // returned.
   StringStream stream;
   if (node.Type() == TiXmlNode::DOCUMENT)
      EXPECT_TRUE(static_cast<const TiXmlDocument&>(node).SaveFile(stream));
   else
      EXPECT_TRUE(node.PrintToStream(stream, 0));
   return stream.data();
}

StringStream::StringStream(std::string data, size_t writeLimit) : mData(std::move(data)), mWriteLimit(writeLimit)
{
}

bool StringStream::readRaw(U32 size, void* destination)
{
   // All or nothing: a read that would pass the end copies nothing and leaves the position where
   // it was.
   if (mPosition + size > mData.size())
      return false;
   std::memcpy(destination, mData.data() + mPosition, size);
   mPosition += size;
   return true;
}

bool StringStream::writeRaw(U32 size, const void* source)
{
   // The limit applies to the position where the write would end, not to the bytes written in
   // total. With a limit of 4 and the position at 2, two bytes pass, while three fail and store
   // nothing.
   if (mWriteLimit != std::string::npos && mPosition + size > mWriteLimit)
      return false;
   // Overwrites what lies under the position and extends the data by the rest: four bytes written
   // at 4 into six bytes replace two and leave eight. The position must not lie past the end, or
   // replace() throws.
   mData.replace(mPosition, std::min<size_t>(size, mData.size() - mPosition), static_cast<const char*>(source), size);
   mPosition += size;
   return true;
}

bool StringStream::supports(U32)
{
   return true;
}

bool StringStream::seek(U32 position)
{
   // The end itself is allowed, so that writing can go on there. Refusing anything beyond keeps
   // the position within the data, as writeRaw() needs.
   if (position > mData.size())
      return false;
   mPosition = position;
   return true;
}
