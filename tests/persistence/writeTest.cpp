// Writing trees: the exact bytes of each node kind and of the layout, the
// encoding of texts (only a complete "&#xNN;" passes as it stands), and
// random trees that read back as they were written.
#include "xmlTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The parent takes over the new node, so the tests never delete it. LinkEndChild hands back the
// node it was given, which makes the cast to TiXmlElement valid.
TiXmlElement* addElement(TiXmlNode& parent, const char* name)
{
   return static_cast<TiXmlElement*>(parent.LinkEndChild(new TiXmlElement(name)));
}

// The document holding one element with one text child, as written.
std::string writtenText(const std::string& text)
{
   TiXmlDocument document;
   addElement(document, "a")->LinkEndChild(new TiXmlText(text));
   return writtenBytes(document);
}

TEST(XmlWrite, ElementsIndentThreeBlanksAndEndLinesWithCrLf)
{
   TiXmlDocument document;
   TiXmlElement* a = addElement(document, "a");
   addElement(*a, "b");
   a->LinkEndChild(new TiXmlText("x"));
   // An element child gets a line of its own, indented by three blanks per level. A text child is
   // written right where the output stands, here behind "<b />".
   EXPECT_EQ("<a>\r\n   <b />x\r\n</a>\r\n", writtenBytes(document));

   TiXmlElement* c = addElement(*addElement(*a, "deep"), "c");
   c->SetAttribute("k", "v");
   // As the one child of c, the text keeps the element on a single line.
   c->LinkEndChild(new TiXmlText("one two"));
   addElement(document, "second");
   EXPECT_EQ("<a>\r\n   <b />x\r\n   <deep>\r\n      <c k=\"v\">one two</c>\r\n   </deep>\r\n</a>\r\n<second />\r\n",
             writtenBytes(document));
}

TEST(XmlWrite, EachNodeKindHasItsForm)
{
   TiXmlDocument document;
   document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
   document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
   document.LinkEndChild(new TiXmlComment("top & <raw>"));
   // Parse adds to the nodes already in the document, so the unknown node takes its place behind
   // the comment.
   document.Parse("<!DOCTYPE html>");
   TiXmlElement* a = addElement(document, "a");
   a->SetAttribute("q", "say \"hi\"");
   a->SetAttribute("s", "it's");
   a->LinkEndChild(new TiXmlData("x & y ]]>"));
   a->LinkEndChild(new TiXmlComment("inner"));
   a->LinkEndChild(new TiXmlText("t"));
   // An empty encoding or standalone is left out. A value holding a double quote is written
   // between single quotes, and quotes of both kinds are encoded in any case. In the CDATA section
   // "]]>" becomes "]]&gt;", so it cannot end the section, while the comment keeps its '&' and
   // "<raw>" unchanged.
   EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
             "<?xml version=\"1.0\" ?>\r\n"
             "<!--top & <raw>-->\r\n"
             "<!DOCTYPE html>\r\n"
             "<a q='say &quot;hi&quot;' s=\"it&apos;s\">\r\n"
             "<![CDATA[x &amp; y ]]&gt;]]>\r\n"
             "   <!--inner-->t\r\n"
             "</a>\r\n",
             writtenBytes(document));
}

TEST(XmlWrite, BytesOutsidePrintableAsciiBecomeReferences)
{
   EXPECT_EQ("<a>&#x09;&#x0D;&#x0A;&#x7F;&#x80;&#xC3;&#xA9;&#x01;&#xFF;</a>\r\n",
             writtenText("\t\r\n\x7f\x80\xC3\xA9\x01\xff"));
   // The blank and '~' are the two ends of the printable range, and both are written as they are.
   EXPECT_EQ("<a>&amp;&lt;&gt;&quot;&apos; ~</a>\r\n", writtenText("&<>\"' ~"));
}

TEST(XmlWrite, OnlyACompleteReferencePassesAsItStands)
{
   struct EncodeCase
   {
      const char* text;
      const char* written;
   };
   // Complete means exactly two hex digits and then the ';', with digits of either case kept as
   // given. In all other rows the '&' is encoded like any other, so "&#x412;" with its three
   // digits becomes "&amp;#x412;" and reads back as the same seven characters.
   const EncodeCase cases[] = {
      {"&#x41;", "&#x41;"},
      {"&#xc3;&#xA9;", "&#xc3;&#xA9;"},
      {"&#xZZ;", "&amp;#xZZ;"},
      {"&#x4;", "&amp;#x4;"},
      {"&#x41", "&amp;#x41"},
      {"&#x412;", "&amp;#x412;"},
      {"&#x<b/>;", "&amp;#x&lt;b/&gt;;"},
      {"&#x", "&amp;#x"},
   };
   for (const EncodeCase& c : cases)
   {
      TiXmlString out;
      TiXmlBase::PutString(c.text, out);
      EXPECT_EQ(c.written, out) << c.text;
   }
}

// Text that once copied "&#x" up to the next ';' unencoded: written now, it
// reads back as the one text and the one attribute it was.
TEST(XmlWrite, TextsCannotChangeTheStructureOfTheFile)
{
   TiXmlDocument document;
   TiXmlElement* a = addElement(document, "a");
   // The double quote makes the writer use single quotes around the value, so the apostrophes
   // inside are the ones that could end it. They come out as &apos;, and b='1;' stays part of v.
   a->SetAttribute("v", "\" &#x' b='1;");
   TiXmlElement* name = addElement(*a, "name");
   name->LinkEndChild(new TiXmlText("&#x<admin/>;"));
   addElement(*a, "other")->LinkEndChild(new TiXmlText("&#xZZ;"));
   const std::string written = writtenBytes(document);
   EXPECT_EQ("<a v='&quot; &amp;#x&apos; b=&apos;1;'>\r\n"
             "   <name>&amp;#x&lt;admin/&gt;;</name>\r\n"
             "   <other>&amp;#xZZ;</other>\r\n"
             "</a>\r\n",
             written);

   const ParseResult reread = parseText(written);
   EXPECT_EQ(0, reread.error);
   EXPECT_EQ("a{v=\"\" &#x' b='1;\"}[name[\"&#x<admin/>;\"], other[\"&#xZZ;\"]]", reread.tree);
}

TEST(XmlWrite, CommentAndDeclarationTextsCannotEndTheirNodeEarly)
{
   TiXmlDocument document;
   // The quote, the '<' and the '>' are all encoded, so neither the value nor the declaration can
   // end inside the text.
   document.LinkEndChild(new TiXmlDeclaration("1\"?><evil/>", "", ""));
   // Only the '>' of "-->" has to change to keep the comment open; the tags behind it are harmless
   // there and stay raw.
   document.LinkEndChild(new TiXmlComment("a --><evil/><!-- b"));
   const std::string written = writtenBytes(document);
   EXPECT_EQ("<?xml version=\"1&quot;?&gt;&lt;evil/&gt;\" ?>\r\n<!--a --&gt;<evil/><!-- b-->\r\n", written);
   EXPECT_EQ("decl\"1\"?><evil/>||\", comment\"a --><evil/><!-- b\"", parseText(written).tree);
}

TEST(XmlWrite, AStreamThatRefusesWritesFailsTheSave)
{
   TiXmlDocument document;
   addElement(document, "a")->LinkEndChild(new TiXmlText(std::string(100000, 'x')));
   StringStream small(std::string(), 10);
   EXPECT_FALSE(document.SaveFile(small));
   StringStream roomy;
   EXPECT_TRUE(document.SaveFile(roomy));
   // Besides the 100000 letters there are 3 bytes for "<a>", 4 for "</a>" and 2 for the line end.
   EXPECT_EQ(100000u + 9u, roomy.data().size());
}

TEST(XmlWrite, ClonesCopyTheWholeTree)
{
   TiXmlDocument document;
   document.Parse("<?xml version='1'?><a x='1' y='2'><!--c--><b>t</b><![CDATA[d]]><!DOCTYPE u></a>");
   TiXmlElement* a = document.FirstChildElement();
   // Any pointer would do: it is only compared, to show that a clone carries the user data along.
   a->SetUserData(&document);
   TiXmlDocument copy;
   // InsertEndChild links a copy and returns it, so a stays in its own document, unlike with
   // LinkEndChild, which links the node it is given.
   TiXmlNode* cloned = copy.InsertEndChild(*a);
   EXPECT_NE(a, cloned);
   EXPECT_EQ(&document, cloned->GetUserData());
   EXPECT_EQ(&copy, cloned->GetDocument());
   EXPECT_EQ(dumpTree(*a), dumpTree(*cloned));
   copy.InsertEndChild(*document.FirstChild());
   EXPECT_EQ("a{x=\"1\" y=\"2\"}[comment\"c\", b[\"t\"], cdata\"d\", unknown\"!DOCTYPE u\"], decl\"1||\"",
             dumpTree(copy));

   // Removes the comment from the original. The clone still has its own, which is why its b is
   // found one sibling further on.
   EXPECT_TRUE(a->RemoveChild(a->FirstChild()));
   EXPECT_EQ("a{x=\"1\" y=\"2\"}[b[\"t\"], cdata\"d\", unknown\"!DOCTYPE u\"]", dumpTree(*a));
   EXPECT_EQ("b[\"t\"]", dumpTree(*cloned->FirstChild()->NextSibling()));
}

// Random trees whose texts hold any bytes from 1 to 255 read back as they
// were written. Texts hold no leading, trailing or repeated blanks (the one
// white space written as it is, and condensed on reading), no complete
// "&#xNN;" (which passes through as it stands) and no two texts stand side
// by side (they read back as one).
class RandomTree
{
public:
   // The seed settles all the draws, so the seed printed with a failure is enough to build that
   // tree again.
   explicit RandomTree(U32 seed) : mRandom(seed) {}

   void fill(TiXmlDocument& document)
   {
      if (chance(3))
         document.LinkEndChild(new TiXmlDeclaration(anyBytes(6), anyBytes(6), anyBytes(3)));
      // One to three top-level elements. Texts are never put at this level, where they would end
      // the parse.
      const S32 count = 1 + pick(3);
      for (S32 i = 0; i < count; ++i)
      {
         if (chance(4))
            document.LinkEndChild(new TiXmlComment(commentText()));
         fillElement(*static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement(name()))), 1);
      }
   }

private:
   // Gives 0 to count - 1. The count has to be at least 1, because 0 would divide by zero.
   S32 pick(S32 count) { return S32(mRandom() % U32(count)); }
   bool chance(S32 oneIn) { return pick(oneIn) == 0; }

   std::string name()
   {
      static const char first[] = "abcXYZ_";
      static const char rest[] = "abcXYZ_09-.:";
      // sizeof counts the terminating zero of the array, so 1 is taken off to keep it from being
      // drawn. A name has 1 to 6 characters; digits, '-', '.' and ':' come after the first one
      // only.
      std::string out(1, first[pick(sizeof(first) - 1)]);
      for (S32 i = pick(6); i > 0; --i)
         out += rest[pick(sizeof(rest) - 1)];
      return out;
   }

   char anyByte() { return char(1 + pick(255)); }

   // Any bytes, with no complete reference in them.
   std::string anyBytes(S32 maxLength)
   {
      std::string out;
      for (S32 i = pick(maxLength + 1); i > 0; --i)
      {
         // Puts in the start of a reference in one round of eight, which chance alone would hardly
         // produce. It comes on top of the round's byte, so the result can be longer than
         // maxLength: up to 50 bytes for 10.
         if (chance(8))
            out += "&#x4";
         out += anyByte();
      }
      // In a complete reference the ';' stands 5 places after the '&', and turning it into ':'
      // breaks the form: "&#x41;" becomes "&#x41:". The two characters between are not tested, so
      // some harmless texts are changed too.
      for (size_t at = out.find("&#x"); at != std::string::npos; at = out.find("&#x", at + 1))
         if (at + 5 < out.size() && out[at + 5] == ';')
            out[at + 5] = ':';
      return out;
   }

   std::string textBytes()
   {
      std::string out;
      for (char c : anyBytes(12))
      {
         // Drops a blank at the start or after another blank. Tabs and line breaks may stay, since
         // they are written as references and so are not condensed.
         if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
         out += c;
      }
      while (!out.empty() && out.back() == ' ')
         out.pop_back();
      // An empty text would leave nothing in the file to read back as a node, so it becomes "t".
      return out.empty() ? "t" : out;
   }

   // Read back as written, with every "-->" kept inside the comment.
   std::string commentText()
   {
      // There is no '&' here: comments keep it raw on writing but are decoded on reading, so a
      // chance "&lt;" would come back as '<'.
      static const char bytes[] = "ab <>-!?\"'\t\r\n";
      std::string out;
      for (S32 i = pick(12); i > 0; --i)
         out += chance(6) ? std::string("-->") : std::string(1, bytes[pick(sizeof(bytes) - 1)]);
      return out;
   }

   void fillElement(TiXmlElement& element, S32 depth)
   {
      for (S32 i = pick(4); i > 0; --i)
         element.SetAttribute(name(), anyBytes(10));
      bool lastWasText = false;
      // Elements at depth 5 get no children, which ends the recursion.
      for (S32 i = depth < 5 ? pick(5) : 0; i > 0; --i)
      {
         // Right after a text the draw is 0 to 2 and cannot reach the default branch, so two texts
         // never stand side by side.
         switch (pick(lastWasText ? 3 : 4))
         {
         case 0:
            fillElement(*static_cast<TiXmlElement*>(element.LinkEndChild(new TiXmlElement(name()))), depth + 1);
            lastWasText = false;
            break;
         case 1:
            element.LinkEndChild(new TiXmlData(anyBytes(10)));
            lastWasText = false;
            break;
         case 2:
            element.LinkEndChild(new TiXmlComment(commentText()));
            lastWasText = false;
            break;
         default:
            element.LinkEndChild(new TiXmlText(textBytes()));
            lastWasText = true;
            break;
         }
      }
   }

   // One stream of numbers feeds all the draws, so an added or dropped draw changes everything
   // built after it for the same seed.
   std::mt19937 mRandom;
};

TEST(XmlWrite, RandomTreesReadBackAsWritten)
{
   for (U32 seed = 1; seed <= 500; ++seed)
   {
      TiXmlDocument document;
      RandomTree(seed).fill(document);
      const std::string written = writtenBytes(document);
      const ParseResult reread = parseText(written);
      // ASSERT stops at the first failing seed, and its message holds the whole written text.
      ASSERT_EQ(0, reread.error) << "seed " << seed << ": " << written;
      ASSERT_EQ(dumpTree(document), reread.tree) << "seed " << seed << ": " << written;
   }
}
} // namespace
