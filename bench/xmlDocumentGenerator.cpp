// A level-like XML document of a given size, generated from a fixed seed.
#include "xmlDocumentGenerator.h"

#include <random>

namespace
{
// Appends random markup to one string, drawing every choice from a fixed seed, so a given size
// yields the same bytes on each run. Elements are added under one root until the size is reached,
// and each may nest others. These words go in verbatim as text and attribute values, so markup
// characters must already be escaped here. The euro sign's literal is split because its hex escape
// would otherwise swallow the 5.
const char* const gWords[] = {"sprite", "tile", "layer", "scroll", "path", "node", "trigger", "effect",
                              "caf\xC3\xA9", "na\xC3\xAFve", "\xE2\x82\xAC" "5", "&amp;", "&lt;tag&gt;",
                              "&quot;q&quot;", "&#x09;", "&#x0A;", "&#x0D;", "&#xC3;&#xA9;"};
const size_t gWordCount = sizeof(gWords) / sizeof(gWords[0]);

class Generator
{
public:
   explicit Generator(std::string& out) : mOut(out), mRandom(2024) {}

   void element(int depth)
   {
      static const char* const names[] = {"object", "layer", "item", "group", "data", "entry"};
      const char* name = names[mRandom() % 6];
      indent(depth);
      mOut += '<';
      mOut += name;
      // Counting down gives each attribute its own number: a draw of 3 writes a3, a2, a1.
      for (unsigned i = mRandom() % 5; i > 0; --i)
      {
         mOut += " a";
         mOut += std::to_string(i);
         mOut += "=\"";
         words(1 + mRandom() % 3);
         mOut += '"';
      }
      const unsigned kind = mRandom() % 4;
      if (kind == 0)
      {
         mOut += " />\r\n";
         return;
      }
      mOut += '>';
      // Depth 6 forces text, which ends the recursion.
      if (kind == 1 || depth >= 6)
      {
         words(2 + mRandom() % 12);
      }
      else
      {
         mOut += "\r\n";
         for (unsigned i = 1 + mRandom() % 6; i > 0; --i)
            element(depth + 1);
         indent(depth);
      }
      mOut += "</";
      mOut += name;
      mOut += ">\r\n";
   }

private:
   void indent(int depth) { mOut.append(size_t(depth) * 3, ' '); }

   void words(unsigned count)
   {
      for (unsigned i = 0; i < count; ++i)
      {
         if (i)
            mOut += ' ';
         // Plain modulo instead of a standard distribution, whose results may differ between
         // libraries.
         mOut += gWords[mRandom() % gWordCount];
      }
   }

   std::string& mOut;
   std::mt19937 mRandom;
};
} // namespace

std::string generateXmlDocument(size_t size)
{
   std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n<level>\r\n";
   Generator generator(out);
   // Checked only between whole elements, so the result can overshoot size.
   while (out.size() < size)
      generator.element(1);
   out += "</level>\r\n";
   return out;
}

const std::string& benchmarkXmlDocument()
{
   static const std::string text = generateXmlDocument(4u * 1024u * 1024u);
   return text;
}

std::string generateAttributeElement(size_t count)
{
   std::string out = "<a";
   // A count of 2 gives n0="0" n1="1".
   for (size_t i = 0; i < count; ++i)
      out += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
   out += "/>";
   return out;
}
