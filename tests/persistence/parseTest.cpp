// Reading XML text: the lenient forms, the error each broken form sets, the
// entities, and errors that stay until they are cleared.
#include "xmlTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The tree is written as dumpTree prints it: name, then attributes in {}, then children in [],
// with siblings parted by ", ". A declaration shows as version|encoding|standalone, so decl"2||"
// has a version and nothing else.
struct ParseCase
{
   const char* text;
   // An index into the descriptions listed in ErrorDescriptions below, with 0 for no error.
   S32 error;
   const char* tree;
};

// Some rules the rows fix: an end tag matches without regard to case, but takes no blank before
// its '>'. A repeated attribute keeps its first place and takes the last value. Text at the top
// level ends the parse without an error, so "<a/>trailing<b/>" loses b. An error inside a child is
// overwritten by its parent: "<b></c>" alone sets 9, but inside an element that element fails to
// read its value, and the document ends with 6.
const ParseCase gParseCases[] = {
   // Accepted forms.
   {"<a></A>", 0, "a"},
   {"<a x=\"1\" x=\"2\"/>", 0, "a{x=\"2\"}"},
   {"<a x=\"1\" y='2' x=3 z=\"4\"/>", 0, "a{x=\"3\" y=\"2\" z=\"4\"}"},
   {"<a x=1/>", 0, "a{x=\"1\"}"},
   {"<a x = \"1\"\t/>", 0, "a{x=\"1\"}"},
   {"<a/><b/>\r\n<c></c>", 0, "a, b, c"},
   {"<!DOCTYPE html><a/>", 0, "unknown\"!DOCTYPE html\", a"},
   {"hello<a/>", 0, ""},
   {"   ", 0, ""},
   {"<a/>trailing<b/>", 0, "a"},
   {"< a/>", 0, "unknown\" a/\""},
   {"<?xml version=\"1.0\" encoding='utf-8' other=\"x\" standalone=yes ?><a/>", 0, "decl\"1.0|utf-8|yes\", a"},
   {"<?XML version=\"1.0\"?>", 0, "unknown\"?XML version=\"1.0\"?\""},
   {"<a>  one   two  </a>", 0, "a[\"one two\"]"},
   {"<a>\n\t<b>1</b>\n\tafter\n</a>", 0, "a[b[\"1\"], \"after\"]"},
   {"<a>   </a>", 0, "a"},
   {"<a><![CDATA[x &amp; y]]></a>", 0, "a[cdata\"x & y\"]"},
   {"<a><![cdata[ kept  as is ]]></a>", 0, "a[cdata\" kept  as is \"]"},
   {"<r><a/><!--c--><b/><c/></r>", 0, "r[a, comment\"c\", b, c]"},
   {"<a><!-- x &lt; y --></a>", 0, "a[comment\" x < y \"]"},
   {"<_a.b-c:d/>", 0, "_a.b-c:d"},
   {"<a><?xml version=\"2\"?></a>", 0, "a[decl\"2||\"]"},
   // Broken forms: the error and what was kept.
   {"", 14, ""},
   {"<a", 5, "a"},
   {"<a ", 7, "a"},
   {"<a x", 4, "a"},
   {"<a x=\"1", 4, "a"},
   {"<a x=\"1\"", 4, "a"},
   {"<a x>", 4, "a"},
   {"<a =\"1\">", 4, "a"},
   {"<a/ >", 8, "a"},
   {"<a></b>", 9, "a"},
   {"<a></a >", 9, "a"},
   {"<a></ab>", 9, "a"},
   {"<a><b/>", 6, "a[b]"},
   {"<a>", 6, "a"},
   {"<a>hello", 6, "a[\"hello\"]"},
   {"<a><b></c></a>", 6, "a[b]"},
   {"<a/><b x></b>", 4, "a, b"},
   {"<a><!--open", 6, "a[comment\"open\"]"},
   {"<a><?xml version=\"1\"", 6, "a[decl\"1||\"]"},
   // Unterminated nodes at the top level keep what was read.
   {"<!--open", 0, "comment\"open\""},
   {"<![CDATA[open", 0, "cdata\"open\""},
   {"<!DOCTYPE open", 0, "unknown\"!DOCTYPE open\""},
   {"<?xml version=\"1.0\" encoding", 0, "decl\"1.0||\""},
   {"<a x='open/>", 4, "a"},
};

TEST(XmlParse, EachTextGivesItsErrorAndTree)
{
   for (const ParseCase& c : gParseCases)
   {
      const ParseResult result = parseText(c.text);
      // Both results are tested with EXPECT, so a failing row shows its error and its tree in one
      // run.
      EXPECT_EQ(c.error, result.error) << c.text;
      EXPECT_EQ(c.tree, result.tree) << c.text;
   }
}

TEST(XmlParse, ErrorsStayUntilCleared)
{
   TiXmlDocument document;
   EXPECT_EQ(nullptr, document.Parse(""));
   EXPECT_TRUE(document.Error());
   EXPECT_EQ(14, document.ErrorId());
   EXPECT_STREQ("Error document empty.", document.ErrorDesc());

   // The return value tells about this parse, while the error state still tells about the earlier
   // one. A caller that tests Error() after a good parse has to clear the old error first.
   EXPECT_NE(nullptr, document.Parse("<a/>"));
   EXPECT_EQ(14, document.ErrorId());
   EXPECT_STREQ("Error document empty.", document.ErrorDesc());
   EXPECT_EQ("a", dumpTree(document));

   // Sticky does not mean first: a newer error takes the place of the 14.
   document.Parse("<b></c>");
   EXPECT_STREQ("Error reading end tag.", document.ErrorDesc());

   document.ClearError();
   EXPECT_FALSE(document.Error());
   EXPECT_EQ(0, document.ErrorId());
   EXPECT_STREQ("", document.ErrorDesc());
}

TEST(XmlParse, ErrorDescriptions)
{
   // The position is the error code, and the null fills slot 0, which the loop skips. The loop
   // runs up to TIXML_ERROR_STRING_COUNT, so a new code needs its text here at the same index, or
   // the loop reads past the end.
   const char* const descriptions[] = {
      nullptr,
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
   TiXmlDocument document;
   for (S32 code = 1; code < TiXmlDocument::TIXML_ERROR_STRING_COUNT; ++code)
   {
      document.SetError(code);
      EXPECT_EQ(code, document.ErrorId());
      EXPECT_STREQ(descriptions[code], document.ErrorDesc());
   }
}

// Each kind, parsed by itself from text that does not start it, sets its own
// error (identification never hands a node such text).
TEST(XmlParse, NodesGivenTextOfAnotherKindSetTheirErrors)
{
   TiXmlDocument document;
   // The nodes below are never linked into the document; this carries the pointer through which
   // their errors reach it.
   TiXmlParsingData data{&document, 0};
   struct KindCase
   {
      TiXmlNode* node;
      S32 error;
   };
   // Raw nodes that belong to this test. The loop deletes each one, and its checks are EXPECTs,
   // which do not return early and so cannot skip the delete.
   const KindCase cases[] = {
      {new TiXmlElement(""), 4},
      {new TiXmlUnknown, 10},
      {new TiXmlComment, 11},
      {new TiXmlData, 12},
      {new TiXmlDeclaration, 13},
   };
   for (const KindCase& c : cases)
   {
      // Without this a kind that set no error would show the code of the kind before it.
      document.ClearError();
      EXPECT_EQ(nullptr, c.node->Parse("text", data));
      EXPECT_EQ(c.error, document.ErrorId());
      delete c.node;
   }
}

TEST(XmlParse, EntitiesDecodeIntoBytes)
{
   struct EntityCase
   {
      const char* text;
      const char* bytes;
   };
   // The five names count in lower case only, and a numeric reference needs a small x and two hex
   // digits: "&#x41;" is 0x41, 'A'. It stands for one byte and not for a character, so a two-byte
   // UTF-8 character takes two references. Whatever fits neither form passes through unchanged,
   // its '&' included.
   const EntityCase cases[] = {
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"&#x41;&#x4a;", "AJ"},
      {"&#xC3;&#xA9;", "\xC3\xA9"},
      {"&#x0A;&#x09;", "\n\t"},
      {"&#65;", "&#65;"},
      {"&foo;", "&foo;"},
      {"&AMP;", "&AMP;"},
      {"&#X41;", "&#X41;"},
      {"&#xZZ;", "&#xZZ;"},
      {"&#x4Z;", "&#x4Z;"},
      {"& x", "& x"},
      // A reference without its ';' takes the character after its digits.
      {"&#x41X!", "A!"},
      // At the end of the text: no reading past it.
      {"&#x41", "A"},
      {"&#x4", "&#x4"},
      {"&#x", "&#x"},
      {"&", "&"},
      {"&am", "&am"},
   };
   for (const EntityCase& c : cases)
   {
      TiXmlString text;
      // None of the texts holds the end mark "<", so reading runs to the terminating zero, and the
      // returned pointer has to stand exactly on it.
      const char* end = TiXmlBase::ReadText(c.text, text, false, "<");
      EXPECT_EQ(std::string(c.bytes), text) << c.text;
      EXPECT_EQ('\0', *end) << c.text;
   }
}

TEST(XmlParse, OnlyTheTextsOwnWhiteSpaceIsCondensed)
{
   // The line break and blank at the start and the break at the end go, and three blanks become
   // one. The tab and the line feed that came from references stay, even next to a blank.
   EXPECT_EQ("a[\"one\ttwo \nthree\"]", parseText("<a>\n one&#x09;two   &#x0A;three\r\n</a>").tree);
   // Attribute values are not condensed at all.
   EXPECT_EQ("a{v=\"  two  blanks \"}", parseText("<a v='  two  blanks '/>").tree);
}

TEST(XmlParse, DoctypeDeclarationsAreNeverInterpreted)
{
   // Nothing names a file to read: the internal subset ends the unknown node
   // at its first '>', and the rest of the text is no markup.
   const ParseResult withEntity = parseText("<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]><r>&x;</r>");
   EXPECT_EQ(0, withEntity.error);
   EXPECT_EQ("unknown\"!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\"\"", withEntity.tree);
   // An entity with an unknown name stays in the text as it was written.
   EXPECT_EQ("r[\"&x;\"]", parseText("<r>&x;</r>").tree);
}

TEST(XmlParse, SearchesTakeAnEmptyNameForAnyName)
{
   TiXmlDocument document;
   document.Parse("<r><a/><!--c--><b/>text<b x='2'/><c/></r>");
   const TiXmlElement* root = document.FirstChildElement();
   ASSERT_NE(nullptr, root);
   EXPECT_STREQ("a", root->FirstChild()->Value());
   EXPECT_STREQ("a", root->FirstChild("")->Value());
   // The comment's value is "c" as well and it stands before the element c, so a search over all
   // nodes meets it first. The search over elements passes it by.
   EXPECT_STREQ("c", root->FirstChild("c")->Value());
   EXPECT_EQ(TiXmlNode::COMMENT, root->FirstChild("c")->Type());
   EXPECT_EQ(TiXmlNode::ELEMENT, root->FirstChildElement("c")->Type());
   EXPECT_EQ(nullptr, root->FirstChildElement("zz"));

   const TiXmlElement* b = root->FirstChildElement("b");
   ASSERT_NE(nullptr, b);
   EXPECT_EQ(nullptr, b->Attribute("x"));
   // Skips the text node between the two b elements.
   const TiXmlElement* secondB = b->NextSiblingElement("b");
   ASSERT_NE(nullptr, secondB);
   EXPECT_STREQ("2", secondB->Attribute("x"));
   EXPECT_STREQ("c", secondB->NextSiblingElement()->Value());
   EXPECT_EQ(nullptr, secondB->NextSiblingElement("b"));
}
} // namespace
