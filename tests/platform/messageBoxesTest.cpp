// Message boxes: the script names, the SDL form of each box (buttons, result
// ids, Return and Escape, icon) and the answers nobody gives.
#include "platform/messageBoxes.h"
#include "platformLinux/sdlMessageBoxData.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const Uint32 returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
const Uint32 escapeKey = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

// "label id flags" of each button, left to right.
std::string describeButtons(const SdlMessageBoxData& data)
{
   // Each button becomes one entry closed by a semicolon, so a single string comparison checks
   // labels, ids, key flags, count and order. A lone button with id 1 that answers both keys reads
   // "OK 1 return escape;".
   std::string text;
   for (int i = 0; i < data.box.numbuttons; ++i)
   {
      const SDL_MessageBoxButtonData& button = data.box.buttons[i];
      text += std::string(button.text) + " " + std::to_string(button.buttonid) +
              ((button.flags & returnKey) ? " return" : "") + ((button.flags & escapeKey) ? " escape" : "") + ";";
   }
   return text;
}
} // namespace

TEST(MessageBoxes, EachButtonsNameGivesItsSdlButtons)
{
   struct Case
   {
      const char* name;
      const char* buttons;
      // Equals the id of the button holding Escape in each row but SaveDontSave, where Escape
      // means No (4) and the unattended answer is 1.
      S32 unattended;
   };
   // The mixed letter case shows that names match regardless of case. An unknown name and a null
   // one both fall back to OK and Cancel.
   const Case cases[] = {
      {"Ok", "OK 1 return escape;", 1},
      {"okcancel", "OK 1 return;Cancel 2 escape;", 2},
      {"RetryCancel", "Retry 3 return;Cancel 2 escape;", 2},
      {"SaveDontSave", "Yes 1 return;No 4 escape;", 1},
      {"SAVEDONTSAVECANCEL", "Yes 1 return;No 4;Cancel 2 escape;", 2},
      {"Maybe", "OK 1 return;Cancel 2 escape;", 2},
      {nullptr, "OK 1 return;Cancel 2 escape;", 2},
   };
   for (const Case& c : cases)
   {
      const MessageBoxButtons buttons = messageBoxButtonsNamed(c.name);
      const SdlMessageBoxData data("T", "M", buttons, MessageBoxIcon::Information, nullptr);
      EXPECT_EQ(c.buttons, describeButtons(data)) << (c.name ? c.name : "absent");
      EXPECT_EQ(c.unattended, unattendedAnswer(buttons)) << (c.name ? c.name : "absent");
      EXPECT_STREQ("T", data.box.title);
      EXPECT_STREQ("M", data.box.message);
   }
}

TEST(MessageBoxes, EachIconNameGivesItsSdlIcon)
{
   struct Case
   {
      const char* name;
      Uint32 flag;
   };
   // Question shares the information icon, and so do unknown and absent names.
   const Case cases[] = {
      {"Warning", SDL_MESSAGEBOX_WARNING},     {"stop", SDL_MESSAGEBOX_ERROR},
      {"Information", SDL_MESSAGEBOX_INFORMATION}, {"Question", SDL_MESSAGEBOX_INFORMATION},
      {"Smile", SDL_MESSAGEBOX_INFORMATION},   {nullptr, SDL_MESSAGEBOX_INFORMATION},
   };
   // The mask drops flags that have nothing to do with the icon, yet keeps all three icon bits, so
   // a box carrying two icons at once would fail the comparison.
   const Uint32 iconFlags = SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_INFORMATION;
   for (const Case& c : cases)
   {
      const SdlMessageBoxData data("T", "M", MessageBoxButtons::Ok, messageBoxIconNamed(c.name), nullptr);
      EXPECT_EQ(c.flag, data.box.flags & iconFlags) << (c.name ? c.name : "absent");
   }
}

TEST(MessageBoxes, PrintedBoxesTakeTheUnattendedAnswer)
{
   PrintedMessageBoxes printed;
   EXPECT_FALSE(printed.confirm("T", "M"));
   EXPECT_FALSE(printed.askRetry("T", "M"));
   // Without a Cancel button the answer is MessageBoxOk, even though Escape would pick No; the set
   // with a Cancel button below gives MessageBoxCancel.
   EXPECT_EQ(MessageBoxOk, printed.show("T", "M", MessageBoxButtons::SaveDontSave, MessageBoxIcon::Stop));
   EXPECT_EQ(MessageBoxCancel, printed.show("T", "M", MessageBoxButtons::SaveDontSaveCancel, MessageBoxIcon::Stop));
}
