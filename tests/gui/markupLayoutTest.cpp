// Markup laid out on a canvas without a window, against the pinned font's own
// measures: lines, text runs and their x positions, the control's height and
// "onResize", every tag's effect, pictures that text flows round, and the
// bounds on markup from outside (faces, picture names, tag lengths, numbers,
// the fonts one control may load).
#include "console/console.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The tests compare lines(), atoms and extents with values taken from font() and ink(), so no
// glyph width is written down here. They hold only while the profile made in SetUp and the
// defaults of font() name the same face and size.
class MarkupLayoutTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // The colour 1 2 3 appears in no tag below, so a run that has it took it from the profile.
      // Text::onResize leaves its two arguments in $resized as one string, such as "200 17" for a
      // height of 17.
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
          "  fontColor = \"1 2 3 255\"; };"
          "function Text::onResize(%this, %w, %h) { $resized = %w SPC %h; }");
      // Held, so that they outlive each control that lets them go.
      mPictures.emplace_back(
         TextureManager::installBitmap("art/pic", new GBitmap(32, 32, false, GBitmap::RGBA), PlainTexture, false));
      // At 300 pixels this picture is wider than the 200 that show() uses by default, so it cannot
      // fit, while the 32 pixel one leaves 168 for text.
      mPictures.emplace_back(
         TextureManager::installBitmap("art/wide", new GBitmap(300, 10, false, GBitmap::RGBA), PlainTexture, false));
   }

   void TearDown() override
   {
      // Members would otherwise live until the fixture's destructor, which runs after TearDown, so
      // the handles are dropped by hand before the base class takes down its part.
      mPictures.clear();
      mFonts.clear();
      WindowlessCanvasTest::TearDown();
   }

   // The markup laid out at a width, as the next frame does it.
   GuiMLTextCtrl* show(const std::string& markup, S32 width = 200)
   {
      // The old form goes first, so a pointer from an earlier show(), and any reference into its
      // lines, must not be used once show() is called again. The height of 10 is a mere start,
      // which the layout replaces.
      run("if (isObject(Form)) Form.delete();"
          "new GuiControl(Form) { extent = \"640 480\"; new GuiMLTextCtrl(Text) { extent = \"" +
          std::to_string(width) + " 10\"; }; }; Canvas.setContent(Form);");
      auto* text = find<GuiMLTextCtrl>("Text");
      text->setText(markup.c_str(), U32(markup.size()));
      canvas()->preRenderWalk();
      return text;
   }

   // The handle stays in mFonts, which keeps the returned font valid until TearDown. Calling this
   // twice for one size is harmless: it adds a second handle.
   GFont* font(U32 size = 14, const char* face = "DejaVu Sans")
   {
      // This reference is good only until the next emplace_back, which may move the vector's
      // storage. The font pointer returned below refers to the resource and not to the vector, so
      // it survives such a move.
      ResourceRef& ref = mFonts.emplace_back();
      GFont::findOrCreate(ref, face, size, Con::readVariable("$GUI::fontCacheDirectory"), 0);
      return ref.as<GFont>();
   }

   // Lengths are in UTF-16 units, one for each of the ASCII letters measured here.
   static U32 ink(GFont* font, const std::u16string& text)
   {
      return font->inkWidthWideN(reinterpret_cast<const UTF16*>(text.c_str()), U32(text.size()));
   }

   // The characters each run covers, line by line ("|" between runs, "/" between lines).
   static std::string runs(const GuiMLTextCtrl* control)
   {
      std::string out;
      for (const auto& line : control->lines())
      {
         // The slash depends on text already gathered, so empty lines at the start leave no trace:
         // an empty line followed by "a" gives "a", not "/a". Empty lines after some text do add
         // their slash.
         if (!out.empty())
            out += "/";
         for (size_t i = 0; i < line.atoms.size(); ++i)
         {
            const auto& atom = line.atoms[i];
            // The substring comes back as a new array that the caller owns, so it is copied into a
            // string and then freed with delete[].
            char* text = control->textBuffer().newUtf8Substring(atom.textStart, atom.len);
            out += (i ? "|" : "") + std::string(text);
            delete[] text;
         }
      }
      return out;
   }

   std::vector<ResourceRef> mFonts;
   std::vector<TextureRef> mPictures;
};
} // namespace

TEST_F(MarkupLayoutTest, EmptyTextIsOneLineOfTheFontHeightAndTheControlTakesIt)
{
   GuiMLTextCtrl* text = show("");
   ASSERT_EQ(1u, text->lines().size());
   const S32 height = S32(font()->getHeight());
   EXPECT_EQ(height, text->lines()[0].height);
   EXPECT_EQ(height, text->getExtent().y);
   EXPECT_EQ("200 " + std::to_string(height), eval("$resized"));
}

TEST_F(MarkupLayoutTest, LinesBreakAtBrAndNewlinesAndRunsAlignOnTheBaseline)
{
   GuiMLTextCtrl* text = show("a<br>b\nc<font:DejaVu Sans:30>D");
   EXPECT_EQ("a/b/c|D", runs(text));
   const auto& lines = text->lines();
   ASSERT_EQ(3u, lines.size());
   EXPECT_EQ(0u, lines[0].textStart);
   EXPECT_EQ(1u, lines[0].len);
   // Offsets count the bytes of the tags too: "a" is at 0, "<br>" takes 1 to 4, and so "b" starts
   // at 5. The length of the first line leaves the tag out.
   EXPECT_EQ(5u, lines[1].textStart);
   GFont* small = font();
   GFont* large = font(30);
   EXPECT_EQ(S32(small->getHeight()), lines[1].y);
   // The height is the greatest rise above the baseline plus the greatest descent, each taken over
   // both fonts. It is not simply the height of the larger font.
   EXPECT_EQ(S32(large->getBaseline() + std::max(small->getDescent(), large->getDescent())), lines[2].height);
   // Baselines meet: the small run sits lower by the difference.
   const auto& last = lines[2].atoms;
   EXPECT_EQ(lines[2].y + S32(large->getBaseline() - small->getBaseline()), last[0].y);
   EXPECT_EQ(lines[2].y, last[1].y);
   EXPECT_EQ(S32(ink(small, u"c")), last[1].x);
   EXPECT_EQ(lines[2].y + lines[2].height, text->getExtent().y);
}

TEST_F(MarkupLayoutTest, LongWordsBreakOnlyFirstInTheirSpanOtherwiseMoveWhole)
{
   GFont* f = font();
   const std::u16string word = u"abcdefghijklmnopqrstuvwxyz";
   // This asks the font itself how many letters go into 60 pixels. The two asserts make sure that
   // the limit falls inside the word, since otherwise the checks below would say nothing about
   // breaking.
   const U32 fit = f->findWrapIndex(reinterpret_cast<const UTF16*>(word.c_str()), U32(word.size()), 60, true);
   ASSERT_GT(fit, 0u);
   ASSERT_LT(fit, word.size());
   GuiMLTextCtrl* broken = show("abcdefghijklmnopqrstuvwxyz", 60);
   EXPECT_EQ(fit, broken->lines()[0].atoms[0].len);
   EXPECT_EQ(ink(f, word.substr(0, fit)), broken->lines()[0].atoms[0].width);

   // After "ab " (another run, as a colour starts one) the word moves whole.
   const std::string word8(word.begin(), word.end());
   // The expected text is 4 + fit + 1 characters long, and the result is cut to that length, so
   // how the remaining letters are divided does not matter. The last slash proves that the moved
   // word, now first on its line, is broken after the same number of letters.
   EXPECT_EQ("ab /" + word8.substr(0, fit) + "/",
             runs(show("ab <color:ff0000>" + word8, 60)).substr(0, 4 + fit + 1));
   // Within one run it breaks after the last space.
   EXPECT_EQ("ab /", runs(show("ab " + word8.substr(2), 60)).substr(0, 4));
}

TEST_F(MarkupLayoutTest, JustificationMarginsClippingAndTabStops)
{
   GFont* f = font();
   struct Case
   {
      const char* markup;
      S32 width;
      std::u16string shownText;
      S32 expectedX;
   };
   const U32 wordInk = ink(f, u"word");
   // Percentages are of the control's width, so 10 gives 20 and 50 gives 100. The right margin is
   // a position counted from the left edge: with 120, the word is centred in 120 pixels and not in
   // the remaining 80.
   const Case cases[] = {
      {"<just:center>word", 200, u"word", S32(200 - wordInk) / 2},
      {"<just:right>word", 200, u"word", S32(200 - wordInk)},
      {"<lmargin:20>word", 200, u"word", 20},
      {"<lmargin%:10>word", 200, u"word", 20},
      {"<rmargin%:50><just:right>word", 200, u"word", S32(100 - wordInk)},
      {"<rmargin:120><just:center>word", 200, u"word", S32(120 - wordInk) / 2},
   };
   for (const Case& test : cases)
   {
      // The reference stays good for this pass because the control lives until the next show().
      // With at(0), a line without runs throws and fails the test instead of reading past the end.
      const auto& atom = show(test.markup, test.width)->lines()[0].atoms.at(0);
      EXPECT_EQ(test.expectedX, atom.x) << test.markup;
      EXPECT_EQ(ink(f, test.shownText), atom.width) << test.markup;
   }

   // A right margin at half the width wraps there.
   GuiMLTextCtrl* halved = show("<rmargin%:50>aaaa bbbb cccc dddd eeee", 200);
   for (const auto& line : halved->lines())
      for (const auto& atom : line.atoms)
         EXPECT_LE(atom.x + S32(atom.width), 100);

   // Clipped: the run keeps what fits before "..." and takes the whole span.
   GuiMLTextCtrl* clipped = show("<clip:40>abcdefghijklmnopqrstuvwxyz</clip>", 200);
   const auto& cut = clipped->lines()[0].atoms.at(0);
   EXPECT_TRUE(cut.isClipped);
   EXPECT_EQ(40u, cut.width);
   // The room for letters is the 40 pixels less the width of the three dots. The last argument is
   // false here, unlike in the word-breaking test, and the letter count has to match for that
   // setting.
   EXPECT_EQ(f->findWrapIndex(reinterpret_cast<const UTF16*>(u"abcdefghijklmnopqrstuvwxyz"), 26,
                              40 - ink(f, u"..."), false),
             cut.len);
   EXPECT_EQ(1u, clipped->lines().size()) << "the hidden rest is not laid out";

   GuiMLTextCtrl* tabbed = show("<tab:50,100>a\tb\tc\td");
   const auto& atoms = tabbed->lines()[0].atoms;
   // The tab characters make no runs of their own: four letters and three tabs give four atoms,
   // and the tabs show only in where the next letter starts.
   ASSERT_EQ(4u, atoms.size());
   EXPECT_EQ(0, atoms[0].x);
   EXPECT_EQ(50, atoms[1].x);
   EXPECT_EQ(100, atoms[2].x);
   EXPECT_EQ(100 + S32(ink(f, u"c")), atoms[3].x) << "a tab past the stops moves nothing";
}

TEST_F(MarkupLayoutTest, TagsThatChangeStyleOrAreMalformed)
{
   struct Case
   {
      const char* markup;
      const char* runs;  // what shows as text
   };
   // A refused tag shows as plain text, joined to the letters after it in one run. Sizes 1 and up
   // to 64 are the limits probed by 0, 64 and 65, and "ff00" has four digits where six or eight
   // are taken. In the link with two colons the opening tag is shown, yet its closing tag still
   // vanishes.
   const Case cases[] = {
      {"<font:DejaVu Sans:64>x", "x"},
      {"<font:DejaVu Sans:65>x", "<font:DejaVu Sans:65>x"},
      {"<font:DejaVu Sans:0>x", "<font:DejaVu Sans:0>x"},
      {"<color:ff0000>x", "x"},
      {"<COLOR:FF000080>x", "x"},
      {"<color:ff00>x", "<color:ff00>x"},
      {"<spop>x", "x"},
      {"<a:x:y>x</a>", "<a:x:y>x"},
      {"<a:x>x</a>y", "x|y"},
      {"<just:middle>x", "<just:middle>x"},
      {"<shadow:2:3><shadowcolor:00ff00><linkcolor:0000ff><linkcolorhl:00ffff>x", "x"},
   };
   for (const Case& test : cases)
      EXPECT_EQ(test.runs, runs(show(test.markup))) << test.markup;

   GFont* largest = font(64);
   // The run text alone would not tell an applied tag from one that was swallowed, so the line
   // height confirms that size 64 was really used.
   EXPECT_EQ(S32(largest->getBaseline() + largest->getDescent()), show("<font:DejaVu Sans:64>x")->lines()[0].height);
   // The lambda returns the colour by value, so the result outlives the control that the next
   // show() deletes.
   const auto colourOf = [&](const char* markup) { return show(markup)->lines()[0].atoms.at(0).style->color; };
   EXPECT_EQ(ColorI(255, 0, 0, 255), colourOf("<color:ff0000>x"));
   // The last two digits are the alpha, hexadecimal 80 being 128. With six digits it is 255.
   EXPECT_EQ(ColorI(255, 0, 0, 128), colourOf("<color:FF000080>x"));
   EXPECT_EQ(ColorI(1, 2, 3, 255), colourOf("<spop>x"));
   EXPECT_EQ(ColorI(1, 2, 3, 255), colourOf("<spush><color:ff0000><spop>x"));

   // Earlier text keeps its look when the style changes after it.
   const auto& atoms = show("a<color:00ff00>b<shadow:2:3>c")->lines()[0].atoms;
   ASSERT_EQ(3u, atoms.size());
   EXPECT_EQ(ColorI(1, 2, 3, 255), atoms[0].style->color);
   EXPECT_EQ(ColorI(0, 255, 0, 255), atoms[1].style->color);
   // If the shadow tag altered the current style in place, "b" would get the offset 2, 3 as well.
   // A style already used by a run must therefore stay as it is.
   EXPECT_EQ(Point2I(0, 0), atoms[1].style->shadowOffset);
   EXPECT_EQ(Point2I(2, 3), atoms[2].style->shadowOffset);

   const auto& linked = show("<a:gamelink_1>go</a> <a:x>other</a>")->lines()[0].atoms;
   ASSERT_EQ(3u, linked.size());
   // Both links are checked before they are followed below. The middle atom is the blank between
   // the two closing and opening tags, which belongs to neither link.
   ASSERT_TRUE(linked[0].link && linked[2].link);
   EXPECT_TRUE(linked[0].link->noUnderline);
   EXPECT_EQ("gamelink_1", linked[0].link->target);
   EXPECT_FALSE(linked[2].link->noUnderline);
   EXPECT_EQ(nullptr, linked[1].link);
}

TEST_F(MarkupLayoutTest, DuplicateTagsWarnOnceAndKeepTheFirst)
{
   OutputCapture capture;
   GuiMLTextCtrl* text = show("<tag:5>a<br><tag:5>b<br><tag:6>c");
   ASSERT_EQ(2u, text->tags().size());
   EXPECT_EQ(0, text->tags()[0].y);
   // The repeated 5 stands on the second line and leaves no entry, so index 1 is the tag 6 on the
   // third line, two line heights down.
   EXPECT_EQ(2 * S32(font()->getHeight()), text->tags()[1].y);
   int warnings = 0;
   for (const std::string& line : capture.texts())
      warnings += line == "GuiMLTextCtrl - can't add duplicate line tags!";
   EXPECT_EQ(1, warnings);
}

TEST_F(MarkupLayoutTest, TextFlowsRoundPicturesAndBreaksBelowThem)
{
   GFont* f = font();
   GuiMLTextCtrl* text = show("<bitmap:art/pic>beside<sbreak>below", 200);
   ASSERT_EQ(1u, text->bitmapPlacements().size());
   EXPECT_EQ(0, text->bitmapPlacements()[0].x);
   const auto& lines = text->lines();
   EXPECT_EQ(32, lines.front().atoms.at(0).x) << "text to the right of the picture";
   const auto& below = lines.back();
   // The picture ends at 32, and the break has to bring the next line to that height or lower,
   // back at the left margin.
   EXPECT_GE(below.y, 32);
   EXPECT_EQ(0, below.atoms.at(0).x);
   EXPECT_EQ(below.y + below.height, text->getExtent().y);

   GuiMLTextCtrl* kept = show("<bitmap:art/pic><bitmapk:art/pic>x", 200);
   ASSERT_EQ(2u, kept->bitmapPlacements().size());
   // A second picture set next to the first would have x 32. This tag puts it at the left edge
   // under the first one instead.
   EXPECT_EQ(0, kept->bitmapPlacements()[1].x);
   EXPECT_GE(kept->bitmapPlacements()[1].y, 32);

   GuiMLTextCtrl* right = show("<just:right><bitmap:art/pic>", 200);
   EXPECT_EQ(200 - 32, right->bitmapPlacements().at(0).x);

   EXPECT_TRUE(show("<bitmap:art/wide>x", 200)->bitmapPlacements().empty()) << "wider than the margins";
   // The picture that does not fit takes no height either: the control is as high as the one line
   // holding "x".
   EXPECT_EQ(S32(f->getHeight()), show("<bitmap:art/wide>x", 200)->getExtent().y);
}

TEST_F(MarkupLayoutTest, OutsideMarkupIsBounded)
{
   // A face with a non-ASCII letter: the scan goes on right after its tag.
   EXPECT_EQ("abc/xyz", runs(show("<font:\xC3\x84rial:12>abc<br>xyz")));
   // An unfinished tag at the very end is text, read to the end and no further.
   EXPECT_EQ("<a:\xC3\xA9", runs(show("<a:\xC3\xA9")));

   for (const char* face : {"../../x", "a/b"})
   {
      GuiMLTextCtrl* text = show(std::string("<font:") + face + ":12>z");
      EXPECT_EQ("z", runs(text)) << face;
      // The count of one is the profile's own font, so the refused face added none and the text is
      // still shown.
      EXPECT_EQ(1u, text->fontCount()) << face;
   }
   // Looks through the writable folder and its subfolders for a file name holding the size 12,
   // which the tags of this test ask for and no other font here uses.
   for (const auto& entry : std::filesystem::recursive_directory_iterator(mWritable.path()))
      EXPECT_EQ(std::string::npos, entry.path().filename().string().find(" 12 ")) << entry.path();

   std::string pictures;
   // The plain name art/pic is installed, so a placement would appear if one of the first three
   // were resolved to it. The fourth is refused at 300 letters.
   for (const std::string& name : {std::string("/art/pic"), std::string("../art/pic"), std::string("art/../art/pic"),
                                   std::string(300, 'p')})
      pictures += "<bitmap:" + name + ">";
   EXPECT_TRUE(show(pictures)->bitmapPlacements().empty());

   std::string stops = "<tab:";
   // Five bytes plus 1,665 stops of three bytes make exactly 5,000. The final stop has no comma
   // after it, so the list is well formed and its length is the one thing against it.
   while (stops.size() < 5000)
      stops += "10,";
   stops += "10>x";
   EXPECT_EQ(stops.substr(0, 5), runs(show(stops)).substr(0, 5)) << "a 5,000-byte tag is text";

   // No positions are expected for these numbers, just that the layout ends and yields at least
   // one line.
   for (const char* huge : {"<lmargin:99999999>x", "<shadow:99999999:1>x", "<rmargin:-99999999>x",
                            "<clip:99999999>x", "<tab:99999999,-99999999>\tx\tx"})
      EXPECT_FALSE(show(huge)->lines().empty()) << huge;
}

TEST_F(MarkupLayoutTest, PictureNamesAreNormalisedAndAFailedOneIsSoughtOnceUntilTheTextChanges)
{
   // One control is kept for the whole test, because show() would build a new one that remembers
   // no failed names.
   GuiMLTextCtrl* text = show("");
   OutputCapture capture;
   const auto layOut = [text](const std::string& markup) {
      text->setText(markup.c_str(), U32(markup.size()));
      text->reflow();
   };
   // "." segments go; an empty segment is refused without a search (each '/'
   // would be one more folder to search up through).
   layOut("<bitmap:./art/pic><bitmap:art/./pic><bitmap:art//pic><bitmap:art/pic/><bitmap:a" + std::string(250, '/') +
          "b>");
   // The two names with "." segments are placed. The doubled slash, the trailing slash and the 250
   // slashes each hold an empty segment, and they are refused without a console message.
   EXPECT_EQ(2u, text->bitmapPlacements().size());
   EXPECT_TRUE(capture.lines().empty());

   // Each reflow meets the missing name again: it is sought and reported once.
   const std::string missing = "<bitmap:art/none>x<bitmap:art/none>";
   layOut(missing);
   text->reflow();
   text->reflow();
   const std::vector<std::string> reported{"Could not locate texture: art/none"};
   // Two tags over three reflows meet the missing name six times, for a single report.
   EXPECT_EQ(reported, capture.texts());
   // A new text, even the same one, is searched again; so is added text.
   capture.clear();
   layOut(missing);
   text->addText(" ", 1, true);
   text->reflow();
   text->reflow();
   // Setting the same text again gives one report and adding the blank gives the other. The last
   // reflow follows no change of text and adds none.
   EXPECT_EQ(std::vector<std::string>(2, reported[0]), capture.texts());
}

TEST_F(MarkupLayoutTest, OneControlLoadsAtMost32FontsUntilItSleeps)
{
   std::string markup;
   for (int size = 10; size < 50; ++size)
      markup += "<font:DejaVu Sans:" + std::to_string(size) + ">w<br>";
   GuiMLTextCtrl* text = show(markup, 400);
   const auto& lines = text->lines();
   ASSERT_GE(lines.size(), 40u);
   for (int i = 0; i < 40; ++i)
   {
      GFont* expected = font(U32(i < 32 ? 10 + i : 41));
      EXPECT_EQ(S32(expected->getBaseline() + expected->getDescent()), lines[size_t(i)].height) << "line " << i;
   }
}
