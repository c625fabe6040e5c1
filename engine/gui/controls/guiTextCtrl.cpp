// The label: its text kept whole for scripts and cut only where it is drawn,
// auto-size, the language-table id and the bound variable followed each frame.
#include "gui/controls/guiTextCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "platform/platformString.h"

#include <algorithm>

// Keeps a label's text in step with its sources and draws a bounded part of it. Most changes end
// in setText, which stores the text, fits the control to it, writes the bound variable and asks
// for a redraw. onWake applies the language id first and the bound variable second, so a variable
// has the last word.
DEFINE_SCRIPT_CLASS(GuiTextCtrl);

GuiTextCtrl::GuiTextCtrl() = default;

void GuiTextCtrl::declareFields()
{
   Parent::declareFields();
   // Reading the field gives the present text, not the one the label was created with.
   registerGuardedField("text", TypeCaseString, fieldOffset(&GuiTextCtrl::mInitialText), &setTextField,
                        &readTextField);
   registerField("textID", TypeString, fieldOffset(&GuiTextCtrl::mInitialTextID));
   registerField("maxLength", TypeS32, fieldOffset(&GuiTextCtrl::mMaxLength));
}

bool GuiTextCtrl::setTextField(ConsoleObject* object, const char* data)
{
   static_cast<GuiTextCtrl*>(object)->setText(data);
   return true;
}

const char* GuiTextCtrl::readTextField(ConsoleObject* object, const char*)
{
   return static_cast<GuiTextCtrl*>(object)->getText();
}

bool GuiTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Assigned directly, because setText does nothing while there is no profile.
   mText = mInitialText ? mInitialText : "";
   return true;
}

U32 GuiTextCtrl::displayedLength() const
{
   return wholeUtf8PrefixLength(mText.c_str(), DisplayCapacity);
}

Point2I GuiTextCtrl::autoSizeExtent()
{
   const GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font)
      return mExtent;
   Point2I extent = mExtent;
   if (profile->mAutoSizeWidth)
      extent.x = S32(font->textWidth(std::string(mText, 0, displayedLength()).c_str()));
   // Four pixels are added to the font's height, so a 14-pixel font gives 18.
   if (profile->mAutoSizeHeight)
      extent.y = S32(font->getHeight()) + 4;
   return extent;
}

void GuiTextCtrl::setText(const char* text)
{
   GuiControlProfile* profile = getProfile();
   if (!profile)
      return;
   // After a null the size and the bound variable are still refreshed from the old text.
   if (text)
      mText = text;
   // Held for the call, so that the font is there even while the control sleeps.
   profile->addUser();
   if (profile->getFont())
   {
      if (profile->mAutoSizeWidth || profile->mAutoSizeHeight)
         resize(mPosition, autoSizeExtent());
      writeBoundVariable(mText.c_str());
      invalidate();
   }
   // Pairs with addUser above; a return placed between the two would leave the profile held.
   profile->removeUser();
}

S32 GuiTextCtrl::setTextID(const char* variableName)
{
   // -1 is also the default for a variable without a number, so it can't serve as an id.
   const S32 id = Con::readIntVariable(variableName, -1);
   if (id == -1)
      return -1;
   // Remembered so that the next wake looks the id up again, even if the table has no text for it
   // now.
   mInitialTextID = StringTable::intern(variableName);
   setTextFromLangKey(id);
   return id;
}

const char* GuiTextCtrl::setTextFromLangKey(S32 id)
{
   const char* text = lookupLangString(id);
   if (!text)
      return nullptr;
   setText(text);
   return text;
}

bool GuiTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (mInitialTextID && *mInitialTextID)
      setTextID(mInitialTextID);
   if (mVariable && *mVariable)
   {
      // The value is cut to maxLength bytes (kept within the display
      // capacity) at a whole code point.
      const char* value = Con::readVariable(mVariable);
      // A maxLength of 2000 is held to 1024, and a negative one to 0.
      const U32 limit = U32(std::clamp<S32>(mMaxLength, 0, S32(DisplayCapacity)));
      setValue(std::string(value, wholeUtf8PrefixLength(value, limit)).c_str());
   }
   const Point2I extent = autoSizeExtent();
   if (extent != mExtent)
      resize(mPosition, extent);
   return true;
}

void GuiTextCtrl::onPreRender()
{
   const char* value = readBoundVariable();
   // Tested first so that the resize and the write in setText don't run every frame. An empty
   // variable leaves the label as it is, and a difference in case alone doesn't count.
   if (value && *value && compareStringNoCase(value, mText.c_str()) != 0)
      setText(value);
}

void GuiTextCtrl::onInspectPostApply()
{
   Parent::onInspectPostApply();
   if (mInitialTextID && *mInitialTextID)
      setTextID(mInitialTextID);
   else
      setText(mInitialText ? mInitialText : "");
}

void GuiTextCtrl::renderDisplayedText(const Point2I& offset, const Point2I& extent)
{
   const U32 shown = displayedLength();
   // Copies the text only when it really has to be cut.
   if (shown == mText.size())
      renderJustifiedText(offset, extent, mText.c_str());
   else
      renderJustifiedText(offset, extent, std::string(mText, 0, shown).c_str());
}

void GuiTextCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   DGL::setModulationColor(getProfile()->mFontColor);
   renderDisplayedText(offset, mExtent);
   renderChildren(offset, updateRect);
}
