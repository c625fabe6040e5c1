// Fuzz target: markup text (GuiMLTextCtrl: its tags and its layout). After the
// operation bytes (Fuzz::splitInput), which give two widths, come the markup
// bytes: a markup control in a form, with the pinned system font and two
// pictures of the game, takes them as its text and lays them out at one width
// and again at the other, as a window being resized does. Every text run must
// lie within the text, and lines must follow one another down the control.
// The markup is also stripped of its tags, as StripMLControlChars does.
#include "fuzzEngine.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiMLTextCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Pictures the markup's <bitmap:...> tags may name, held for the whole run.
void installPictures()
{
   static std::vector<TextureRef> pictures;
   if (!pictures.empty())
      return;
   pictures.emplace_back(
      TextureManager::installBitmap("art/pic", new GBitmap(32, 32, false, GBitmap::RGBA), PlainTexture, false));
   pictures.emplace_back(
      TextureManager::installBitmap("art/wide", new GBitmap(300, 10, false, GBitmap::RGBA), PlainTexture, false));
}

S32 widthOf(const Fuzz::SplitInput& input, size_t index)
{
   return index < input.operationCount ? 4 * S32(input.operations[index]) : 200;
}

void check(const GuiMLTextCtrl& text)
{
   const U32 length = text.textBuffer().length();
   S32 y = 0;
   for (const GuiMLTextCtrl::MarkupLine& line : text.lines())
   {
      if (line.y < y || line.height < 0)
      {
         std::fprintf(stderr, "a line at %d (height %d) below one ending at %d\n", line.y, line.height, y);
         std::abort();
      }
      y = line.y + line.height;
      for (const GuiMLTextCtrl::MarkupAtom& atom : line.atoms)
         if (atom.textStart > length || atom.len > length - atom.textStart)
         {
            std::fprintf(stderr, "a run of %u characters at %u in a text of %u\n", atom.len, atom.textStart, length);
            std::abort();
         }
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   installPictures();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   Con::evaluateText("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };"
                     "new GuiControl(FuzzForm) { extent = \"1024 768\"; new GuiMLTextCtrl(FuzzText); };");
   GuiControl* form = dynamic_cast<GuiControl*>(Sim::lookupObject("FuzzForm"));
   GuiMLTextCtrl* text = dynamic_cast<GuiMLTextCtrl*>(Sim::lookupObject("FuzzText"));
   if (form && text)
   {
      const std::string markup(reinterpret_cast<const char*>(input.data), input.size);
      text->resize(Point2I(0, 0), Point2I(widthOf(input, 0), 10));
      text->setText(markup.c_str(), U32(markup.size()));
      form->awaken();
      text->forceReflow();
      check(*text);
      text->resize(Point2I(0, 0), Point2I(widthOf(input, 1), 10));
      check(*text);
      form->sleep();
      GuiMLTextCtrl::stripControlChars(markup.c_str());
   }
   Fuzz::endInput();
   return 0;
}
