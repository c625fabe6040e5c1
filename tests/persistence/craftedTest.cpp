// Documents made to hurt a reader, each parsed from text and loaded from a
// file: deep nesting, unterminated nodes, zero bytes, entity declarations,
// files at the size bound, elements with very many attributes, and every
// truncation and many random changes of a sample holding every node kind.
#include "xmlTestSupport.h"

#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace
{
// The full length is reserved first, so 100000 copies of "<a>" fill one block of 300000 bytes
// without growing on the way. A count of 0 gives an empty string.
std::string repeated(const std::string& piece, size_t count)
{
   std::string out;
   out.reserve(piece.size() * count);
   for (size_t i = 0; i < count; ++i)
      out += piece;
   return out;
}

// Levels of elements from the first top-level one down its first children.
S32 nestedLevels(const TiXmlDocument& document)
{
   // A loop and not a recursion, so counting the levels of a deep tree takes no stack. Siblings
   // are not looked at: "<a><a></a></a>" counts 2, and so would the same text with more elements
   // beside the inner one.
   S32 levels = 0;
   for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->FirstChildElement())
      ++levels;
   return levels;
}

// A null element counts 0 attributes, so a check on a document without elements fails on the
// number instead of reading through a null pointer.
U32 attributeCount(const TiXmlElement* element)
{
   U32 count = 0;
   for (const TiXmlAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next())
      ++count;
   return count;
}

// One text and the end expected of it. The same values serve the parsed and the loaded document,
// so a case cannot expect different results from the two ways in.
struct CraftedCase
{
   const char* name;
   std::string text;
   // The ErrorId expected after Parse and after LoadFile. 0 also means that LoadFile has to return
   // true; any other value means false.
   S32 error;
   // May be empty, and then the error and the agreement of both trees are all that is tested. It
   // runs on the parsed document; the loaded one is covered by comparing its dump with the parsed
   // one.
   std::function<void(const TiXmlDocument&)> check;
};

std::vector<CraftedCase> craftedCases()
{
   // One element with the attributes a0='0' to a99999='99999'. Name and value hold the same
   // number, so a lookup of any name shows whether it met the right attribute.
   std::string distinct = "<a";
   for (U32 i = 0; i < 100000; ++i)
      distinct += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
   distinct += "/>";
   // The same number of attributes, all called x and without quotes. The last value wins, so a
   // single x="99999" is left of the 100000.
   std::string repeats = "<a";
   for (U32 i = 0; i < 100000; ++i)
      repeats += " x=" + std::to_string(i);
   repeats += "/>";

   // Error 6 is "Error reading Element value." and 4 is "Error parsing Element.". The bound is 256
   // levels: the 257th element is refused with 6 while the 256 above it stay in the tree. "deep"
   // would end in 6 for its missing end tags too, so its level count is what shows the bound at
   // work. An unterminated comment or CDATA gives 6 because an element around it is left open; the
   // declaration and the unknown node stand at the top level, where the end of the text closes
   // them without an error.
   return {
      {"deep", repeated("<a>", 100000), 6, [](const TiXmlDocument& d) { EXPECT_EQ(256, nestedLevels(d)); }},
      {"256 levels", repeated("<a>", 256) + repeated("</a>", 256), 0,
       [](const TiXmlDocument& d) { EXPECT_EQ(256, nestedLevels(d)); }},
      {"257 levels", repeated("<a>", 257) + repeated("</a>", 257), 6,
       [](const TiXmlDocument& d) { EXPECT_EQ(256, nestedLevels(d)); }},
      {"open comment", "<a><!-- never closed", 6, nullptr},
      {"open CDATA", "<a><![CDATA[ never closed", 6, nullptr},
      {"open declaration", "<?xml version='1.0' never closed", 0, nullptr},
      {"open unknown", "<!DOCTYPE never closed", 0, nullptr},
      {"open value", "<a x='never closed", 4, nullptr},
      {"entity declaration", "<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]><r>&x;</r>", 0,
       [](const TiXmlDocument& d) {
          // The unknown node ends at the '>' of the ENTITY declaration. What follows,
          // "]><r>&x;</r>", starts as plain text, which ends a parse at the top level without an
          // error, so there is no r element.
          EXPECT_EQ("unknown\"!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\"\"", dumpTree(d));
       }},
      {"distinct attributes", distinct, 0,
       [](const TiXmlDocument& d) {
          const TiXmlElement* a = d.FirstChildElement();
          // Has to be an ASSERT and come first: it leaves the lambda when the element is missing
          // or short of attributes, before the lines below use the pointers.
          ASSERT_EQ(100000u, attributeCount(a));
          EXPECT_STREQ("a0", a->FirstAttribute()->Name());
          EXPECT_STREQ("a99999", a->LastAttribute()->Name());
          EXPECT_STREQ("54321", a->Attribute("a54321"));
       }},
      {"repeated attribute", repeats, 0,
       [](const TiXmlDocument& d) { EXPECT_EQ("a{x=\"99999\"}", dumpTree(d)); }},
   };
}

class XmlCrafted : public ::testing::Test
{
protected:
   // googletest builds a new fixture object for each test, so the tests do not share a
   // ScratchFolder object.
   ScratchFolder mFolder;
};

TEST_F(XmlCrafted, ParsedAndLoadedDocumentsEndAsListed)
{
   // The file named by the entity case really lies beside crafted.xml. A reader that followed the
   // entity would find it, and its text would then show in the tree.
   mFolder.writeFile("secret.txt", "secret text");
   for (const CraftedCase& c : craftedCases())
   {
      TiXmlDocument parsed;
      parsed.Parse(c.text.c_str());
      EXPECT_EQ(c.error, parsed.ErrorId()) << c.name;
      // A case listed with nullptr holds an empty std::function, which tests false here; calling
      // it would throw.
      if (c.check)
         c.check(parsed);

      // The one file is written anew for each case, and both documents are made inside the loop,
      // so neither nodes nor a sticky error pass from one case to the next.
      mFolder.writeFile("crafted.xml", c.text);
      TiXmlDocument loaded;
      EXPECT_EQ(c.error == 0, loaded.LoadFile((mFolder / "crafted.xml").c_str())) << c.name;
      EXPECT_EQ(c.error, loaded.ErrorId()) << c.name;
      EXPECT_EQ(dumpTree(parsed), dumpTree(loaded)) << c.name;
   }
}

TEST_F(XmlCrafted, AZeroByteEndsTheText)
{
   // The length is given because the constructor without it would stop at the zero: 10 bytes for
   // "<a>one</a>", 1 for the zero and 4 for "<b/>" make 15.
   mFolder.writeFile("zero.xml", std::string("<a>one</a>\0<b/>", 15));
   TiXmlDocument document;
   EXPECT_TRUE(document.LoadFile((mFolder / "zero.xml").c_str()));
   // The b element behind the zero is missing from the tree, and the load still counts as a
   // success.
   EXPECT_EQ("a[\"one\"]", dumpTree(document));
}

TEST_F(XmlCrafted, FilesUpToSixteenMebibytesAreRead)
{
   const U32 limit = TiXmlDocument::MaxFileSize;
   // The tags take 3 + 4 = 7 bytes, so limit - 7 letters make a file of exactly the limit, which
   // is still read. The next file, with one letter more, is one byte over.
   mFolder.writeFile("limit.xml", "<a>" + std::string(limit - 7, 'x') + "</a>");
   mFolder.writeFile("over.xml", "<a>" + std::string(limit - 6, 'x') + "</a>");

   TiXmlDocument document;
   ASSERT_TRUE(document.LoadFile((mFolder / "limit.xml").c_str()));
   ASSERT_NE(nullptr, document.FirstChildElement());
   EXPECT_EQ(limit - 7, document.FirstChildElement()->FirstChild()->ValueText().size());

   // One byte more is refused like a file that does not open: the tree and
   // the error state stay as they were.
   document.Parse("");
   // Capturing starts after the first load, so the list compared below holds what the refused load
   // prints and nothing from before it.
   OutputCapture output;
   EXPECT_FALSE(document.LoadFile((mFolder / "over.xml").c_str()));
   EXPECT_EQ(std::vector<std::string>{"XML file " + (mFolder / "over.xml") + " is larger than 16 MiB."},
             output.texts());
   // The 14 comes from the empty Parse above, which left the tree in place. Finding both unchanged
   // shows that the refused load neither set an error of its own nor cleared the old one, nor
   // emptied the document.
   EXPECT_EQ(14, document.ErrorId());
   ASSERT_NE(nullptr, document.FirstChildElement());
   EXPECT_EQ(limit - 7, document.FirstChildElement()->FirstChild()->ValueText().size());
}

TEST_F(XmlCrafted, FilesThatDoNotOpenOrReadWholeLeaveTheDocumentAlone)
{
   TiXmlDocument document;
   document.Parse("<kept/>");
   // A marker, code 9, that stands for an error from earlier work. It is looked for again after
   // both failed loads.
   document.SetError(TiXmlDocument::TIXML_ERROR_READING_END_TAG);
   EXPECT_FALSE(document.LoadFile((mFolder / "missing.xml").c_str()));
   // The document's value becomes the path even though the load failed; tree and error are what
   // stays.
   EXPECT_STREQ((mFolder / "missing.xml").c_str(), document.Value());

   // Claims 10 bytes more than the base class reports, so reading the promised number of bytes
   // comes up short although the stream itself opens and holds a valid document.
   class ShortStream : public StringStream
   {
   public:
      using StringStream::StringStream;
      U32 totalSize() override { return StringStream::totalSize() + 10; }
   };
   ShortStream shortStream("<other/>");
   EXPECT_FALSE(document.LoadFile(shortStream));

   EXPECT_EQ(9, document.ErrorId());
   EXPECT_EQ("kept", dumpTree(document));

   // A file that reads whole but holds an error replaces the tree.
   mFolder.writeFile("broken.xml", "<b>");
   // Takes the marker away, so the load below starts without an error and the 6 is its own.
   document.ClearError();
   EXPECT_FALSE(document.LoadFile((mFolder / "broken.xml").c_str()));
   EXPECT_EQ(6, document.ErrorId());
   EXPECT_EQ("b", dumpTree(document));
}

// The sample holds every node kind; each of its truncations, and the sample
// with a few bytes changed, ends in a tree or an error. A tree read without
// an error always writes out as text that reads again without one.
const char gSample[] =
   "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\r\n"
   "<!DOCTYPE level SYSTEM \"level.dtd\">\r\n"
   "<!-- A level with its objects &amp; notes -->\r\n"
   "<level name=\"First &quot;steps&quot;\" version=2 author='A. N. Other'>\r\n"
   "   <objects count=\"3\">\r\n"
   "      <object id=\"1\" type=sprite pos=\"10 20\" />\r\n"
   "      <object id=\"2\" type=\"tile\"><![CDATA[raw <data> &amp; more]]></object>\r\n"
   "      <object id=\"3\">Text with   runs of  blanks &#xC3;&#xA9; and &lt;marks&gt;</object>\r\n"
   "      <!-- a comment between objects -->\r\n"
   "      <Nested><Deeper><Deepest x='1' y='2'>end</DEEPEST></deeper></nested>\r\n"
   "   </objects>\r\n"
   "   <notes>first line&#x0A;second line&#x09;tabbed</notes>\r\n"
   "   <?xml version=\"1.1\"?>\r\n"
   "   <empty/>\r\n"
   "   <script><![CDATA[function f() { return 1 < 2 && 3 > 2; }]]></script>\r\n"
   "   <unknown><!weird stuff here></unknown>\r\n"
   "   <values a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' i='9' j='10' k='11' l='12' m='13' n='14'\r\n"
   "           o='15' p='16' q='17' r='18' s='19' t='20' a='again' />\r\n"
   "   <text>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut\r\n"
   "      labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris\r\n"
   "      nisi ut aliquip ex ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit\r\n"
   "      esse cillum dolore eu fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt\r\n"
   "      in culpa qui officia deserunt mollit anim id est laborum. &#x41;&#x42;&#x43; &amp;&apos;&quot;</text>\r\n"
   "   <list><item>1</item><item>2</item><item>3</item><item>4</item><item>5</item><item>6</item></list>\r\n"
   "   <list><item>7</item><item>8</item><item>9</item><item>10</item><item>11</item><item>12</item></list>\r\n"
   "   <mixed>before<b/>between<!--c-->after<![CDATA[d]]>last</mixed>\r\n"
   "   <deep><a><b><c><d><e><f><g><h><i><j>bottom</j></i></h></g></f></e></d></c></b></a></deep>\r\n"
   "   <attrs single='it&apos;s' double=\"say &quot;hi&quot;\" bare=value empty=\"\" amp='&amp;&#x26;' />\r\n"
   "   <!-- closing comment with -- dashes - and > signs -->\r\n"
   "   <padding>0123456789 0123456789 0123456789 0123456789 0123456789 0123456789 0123456789</padding>\r\n"
   "   <padding>0123456789 0123456789 0123456789 0123456789 0123456789 0123456789 0123456789</padding>\r\n"
   "   <padding>0123456789 0123456789 0123456789 0123456789 0123456789 0123456789 0123456789</padding>\r\n"
   "</level>\r\n"
   "<second-root/>\r\n";

// Holds one text to the rule above. The second parse is checked for errors alone; the two trees
// are not compared.
void expectTreeOrError(const std::string& text, const std::string& what)
{
   TiXmlDocument document;
   document.Parse(text.c_str());
   if (document.Error())
      return;
   const std::string written = writtenBytes(document);
   TiXmlDocument again;
   again.Parse(written.c_str());
   // A text of blanks gives an empty tree without an error, which writes out as nothing, and
   // parsing nothing sets error 14. That one failure is allowed, so an empty output passes.
   EXPECT_TRUE(!again.Error() || written.empty()) << what << "\nwritten:\n" << written;
}

TEST(XmlSample, HoldsEveryNodeKindAndReadsWhole)
{
   // Keeps the sample from shrinking below 2 KiB, counting its terminating zero.
   EXPECT_GE(sizeof(gSample), 2048u);
   TiXmlDocument document;
   document.Parse(gSample);
   EXPECT_FALSE(document.Error()) << document.ErrorDesc();
   // The last element of the text is the last node of the tree, so parsing did not stop quietly at
   // some text between top-level nodes.
   EXPECT_EQ("second-root", dumpTree(*document.LastChild()));
   const std::string tree = dumpTree(document);
   // These are the marks the dump gives each kind: a word and a quote for the first four, and a
   // quote right after '[' for a text that is the first child of its element.
   for (const char* kind : {"decl\"", "unknown\"", "comment\"", "cdata\"", "[\""})
      EXPECT_NE(std::string::npos, tree.find(kind)) << kind;
}

TEST(XmlSample, EveryTruncationEndsInATreeOrAnError)
{
   const std::string sample = gSample;
   // Both ends are included: length 0 is the empty text, which sets an error, and the last round
   // is the whole sample.
   for (size_t length = 0; length <= sample.size(); ++length)
      expectTreeOrError(sample.substr(0, length), "length " + std::to_string(length));
}

TEST(XmlSample, ChangedBytesEndInATreeOrAnError)
{
   const std::string sample = gSample;
   // A fixed seed, so every run draws the same numbers and a failing round can be run again.
   std::mt19937 random(33);
   for (U32 round = 0; round < 10000; ++round)
   {
      std::string text = sample;
      // The number of changes, 1 to 4, is drawn once per round. Two of them may hit the same
      // place.
      for (U32 changes = 1 + random() % 4; changes > 0; --changes)
         text[random() % text.size()] = char(1 + random() % 255);
      expectTreeOrError(text, "round " + std::to_string(round));
   }
}
} // namespace
