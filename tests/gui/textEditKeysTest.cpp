// The text edit's keys through the canvas without a window: a table of start
// text, fields and keys giving the text, cursor, selection and change
// notifications; the undo and redo of a clear; the history walked with Up and
// Down; the desktop clipboard (a memory clipboard stands in for the desktop);
// Tab completion, Escape and Return callbacks.
#include "console/console.h"
#include "core/unicodeTextBuffer.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/support/windowlessCanvas.h"
#include "dgl/gFont.h"
#include "platform/clipboard.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A key: a code with modifiers, or a typed character (its key code when it
// has one, as the window's merge of key and text events gives it).
struct Key
{
   // Stays 0 for a typed character without a key code here, such as an accented or capital letter.
   U16 code = 0;
   U8 modifier = 0;
   // A UTF-16 unit, or 0 for a key that types nothing, such as Home or a Ctrl combination.
   U16 character = 0;
};

const U8 shift = InputModifier::LeftShift;
const U8 ctrl = InputModifier::LeftControl;

Key key(U16 code, U8 modifier = 0)
{
   return Key{code, modifier, 0};
}

Key ctrlLetter(char letter)
{
   // Takes lower-case letters and counts from KeyCode::A, so 'c' gives A + 2.
   return Key{U16(KeyCode::A + (letter - 'a')), ctrl, 0};
}

std::vector<Key> typed(const char* utf8)
{
   std::vector<Key> keys;
   // Converting first makes one key for each UTF-16 unit rather than for each byte: "d\xC3\xAD"
   // "a" is four bytes but three keys.
   const UnicodeTextBuffer text(utf8);
   for (U32 i = 0; i < text.length(); ++i)
   {
      const UTF16 unit = text.charAt(i);
      U16 code = 0;
      if (unit >= 'a' && unit <= 'z')
         code = U16(KeyCode::A + (unit - 'a'));
      else if (unit >= '0' && unit <= '9')
         code = U16(KeyCode::Digit0 + (unit - '0'));
      else if (unit == '-')
         code = KeyCode::Minus;
      keys.push_back(Key{code, 0, unit});
   }
   return keys;
}

std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more)
{
   // The left operand was taken by value, so the appending changes a copy and the callers' lists
   // stay as they were.
   keys.insert(keys.end(), more.begin(), more.end());
   return keys;
}

// Keeps the text in a string, so a test can both plant clipboard contents and read what the edit
// put there without touching the desktop.
class MemoryClipboard : public Clipboard
{
public:
   std::string readText() override { return mText; }
   bool writeText(const char* text) override
   {
      mText = text;
      return true;
   }

private:
   std::string mText;
};

class TextEditKeysTest : public WindowlessCanvasTest
{
protected:
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      // DigitsProfile inherits the focus and tab settings from EditProfile, so the two differ in
      // numbersOnly alone.
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };"
          "new GuiControlProfile(EditProfile : GuiDefaultProfile) { canKeyFocus = 1; tab = 1; modal = 1; };"
          "new GuiControlProfile(DigitsProfile : EditProfile) { numbersOnly = 1; };");
   }

   // A focused edit in a content of its own; fields in script syntax.
   GuiTextEditCtrl* showEdit(const std::string& fields, const char* text = "", S32 cursor = -1)
   {
      // Deleting the old Form lets a table reuse the names Form and Edit for its next case, and $n
      // starts at 0 for each edit. The caller's fields come after the defaults, so a case that
      // sets Profile replaces EditProfile.
      run(std::string("if (isObject(Form)) Form.delete(); $n = 0;"
                      "new GuiControl(Form) { extent = \"640 480\";"
                      "  new GuiTextEditCtrl(Edit) { position = \"10 10\"; extent = \"200 24\";"
                      "    Profile = \"EditProfile\"; command = \"$n++;\"; ") +
          fields + " }; }; Canvas.setContent(Form);");
      GuiTextEditCtrl* edit = find<GuiTextEditCtrl>("Edit");
      // Setting the text from code doesn't count as a change: the cases that start with "hello"
      // and edit nothing expect $n to be 0.
      edit->setText(text);
      // With the default of -1 the cursor stays where setText left it.
      if (cursor >= 0)
         edit->setCursorPos(cursor);
      edit->setFirstResponder();
      return edit;
   }

   void pressKeys(const std::vector<Key>& keys)
   {
      // Each key goes down and up again before the next one, with the same modifier on both
      // events, so a sequence of Shift+Right presses is several separate strokes and not one held
      // key.
      for (const Key& each : keys)
      {
         InputEvent event{};
         event.deviceType = InputDeviceType::Keyboard;
         event.objType = InputObjectType::Key;
         event.objInst = each.code;
         event.ascii = each.character;
         event.modifier = each.modifier;
         event.action = InputAction::Make;
         event.fValue = 1.0f;
         post(event);
         event.action = InputAction::Break;
         event.fValue = 0.0f;
         post(event);
      }
   }

   MemoryClipboard& useMemoryClipboard()
   {
      auto clipboard = std::make_unique<MemoryClipboard>();
      // The reference outlives the move because the services take over the same object. It must
      // not be used once TearDown has reset mGame.
      MemoryClipboard& held = *clipboard;
      mGame->services().installClipboard(std::move(clipboard));
      return held;
   }
};

std::string stateOf(GuiTextEditCtrl* edit)
{
   // Cursor and selection count characters, not bytes: after typing "d\xC3\xAD" "a", four bytes
   // long, the cursor is at 3. An empty selection shows as 0-0 wherever the cursor stands.
   return std::string(edit->getEditText()) + " cursor " + std::to_string(edit->getCursorPos()) + " selection " +
          std::to_string(edit->getSelectionStart()) + "-" + std::to_string(edit->getSelectionEnd());
}
} // namespace

// Each case builds a new edit, presses its keys and compares the whole state in one string, so a
// key that moves the cursor correctly but leaves a stale selection fails as well.
TEST_F(TextEditKeysTest, KeysEditMoveAndSelectAsTheTableSays)
{
   struct Case
   {
      const char* name;
      const char* fields;
      const char* text;
      // A character position, or -1 to leave the cursor where setting the text puts it.
      S32 cursor;
      std::vector<Key> keys;
      const char* state;
      // How often the edit's command ran, as the text of $n. Moving and selecting count nothing.
      const char* notifications;
   };
   // The two kinds of refusal notify differently. With maxLength 3, typing "abcd" keeps "abc" and
   // notifies 4 times. The digits filter drops 'a' and the '-' that isn't at position 0 from
   // "1a-2", which leaves "12" with 2 notifications. In the shift+right case the selection grows
   // from 1-2 to 1-3 and shrinks back to 1-2, because the anchor stays at 1.
   const Case cases[] = {
      {"typing into an empty edit", "", "", -1, typed("abc"), "abc cursor 3 selection 0-0", "3"},
      {"backspace at 0 changes nothing", "", "hello", 0, {key(KeyCode::Backspace)}, "hello cursor 0 selection 0-0", "0"},
      {"backspace before the cursor", "", "hello", 2, {key(KeyCode::Backspace)}, "hllo cursor 1 selection 0-0", "1"},
      {"ctrl+backspace is backspace", "", "hello", 5, {key(KeyCode::Backspace, ctrl)}, "hell cursor 4 selection 0-0",
       "1"},
      {"delete at the cursor", "", "hello", 0, {key(KeyCode::Delete)}, "ello cursor 0 selection 0-0", "1"},
      {"delete at the end", "", "hello", 5, {key(KeyCode::Delete)}, "hello cursor 5 selection 0-0", "0"},
      {"shift+home selects to the start", "", "hello", 3, {key(KeyCode::Home, shift)}, "hello cursor 0 selection 0-3",
       "0"},
      {"shift+end selects to the end", "", "hello", 2, {key(KeyCode::End, shift)}, "hello cursor 5 selection 2-5", "0"},
      {"shift+right twice then shift+left", "", "hello", 1,
       {key(KeyCode::Right, shift), key(KeyCode::Right, shift), key(KeyCode::Left, shift)},
       "hello cursor 2 selection 1-2", "0"},
      {"shift+left twice", "", "hello", 3, {key(KeyCode::Left, shift), key(KeyCode::Left, shift)},
       "hello cursor 1 selection 1-3", "0"},
      {"ctrl+a is home", "", "hello", 3, {ctrlLetter('a')}, "hello cursor 0 selection 0-0", "0"},
      {"ctrl+e is end", "", "hello", 1, {ctrlLetter('e')}, "hello cursor 5 selection 0-0", "0"},
      {"ctrl+b is left", "", "hello", 3, {ctrlLetter('b')}, "hello cursor 2 selection 0-0", "0"},
      {"ctrl+f is right", "", "hello", 3, {ctrlLetter('f')}, "hello cursor 4 selection 0-0", "0"},
      {"ctrl+d is delete", "", "hello", 0, {ctrlLetter('d')}, "ello cursor 0 selection 0-0", "1"},
      {"typing replaces the selection", "", "abcd", 1,
       std::vector<Key>{key(KeyCode::Right, shift), key(KeyCode::Right, shift)} + typed("X"),
       "aXd cursor 2 selection 0-0", "1"},
      {"overwrite in the middle", "", "abcd", 1, std::vector<Key>{key(KeyCode::Insert)} + typed("X"),
       "aXcd cursor 2 selection 0-0", "1"},
      {"overwrite at the end appends", "", "abcd", 4, std::vector<Key>{key(KeyCode::Insert)} + typed("X"),
       "abcdX cursor 5 selection 0-0", "1"},
      {"maxLength refuses but notifies", "maxLength = 3;", "", -1, typed("abcd"), "abc cursor 3 selection 0-0", "4"},
      {"a selection removed before the refusal", "maxLength = 4;", "abcd", 1,
       std::vector<Key>{key(KeyCode::Right, shift), key(KeyCode::Right, shift)} + typed("X"),
       "ad cursor 1 selection 0-0", "1"},
      {"digits only", "Profile = \"DigitsProfile\";", "", -1, typed("1a-2"), "12 cursor 2 selection 0-0", "2"},
      {"digits only: a minus at 0", "Profile = \"DigitsProfile\";", "5", 0, typed("-"), "-5 cursor 1 selection 0-0",
       "1"},
      {"digits only: a second minus", "Profile = \"DigitsProfile\";", "-5", 0, typed("-"),
       "-5 cursor 0 selection 0-0", "0"},
      {"a non-ASCII letter", "", "", -1, typed("d\xC3\xAD" "a"), "d\xC3\xAD" "a cursor 3 selection 0-0", "3"},
      {"ctrl+delete clears", "", "hello", 2, {key(KeyCode::Delete, ctrl)}, " cursor 0 selection 0-0", "1"},
      {"an unknown ctrl key does nothing", "", "hello", 2, {ctrlLetter('q')}, "hello cursor 2 selection 0-0", "0"},
   };
   for (const Case& test : cases)
   {
      GuiTextEditCtrl* edit = showEdit(test.fields, test.text, test.cursor);
      pressKeys(test.keys);
      EXPECT_EQ(test.state, stateOf(edit)) << test.name;
      EXPECT_EQ(test.notifications, eval("$n")) << test.name;
   }
}

// The edit holds a single undo copy that Ctrl+Z exchanges with the text, so a second Ctrl+Z works
// as a redo.
TEST_F(TextEditKeysTest, CtrlUClearsAndCtrlZUndoesAndRedoes)
{
   // The bound variable shows that a clear reaches the script side too, not just the control's own
   // text.
   GuiTextEditCtrl* edit = showEdit("variable = \"$bound\";", "hello");
   pressKeys({ctrlLetter('u')});
   EXPECT_STREQ("", edit->getEditText());
   EXPECT_EQ("", eval("$bound"));
   pressKeys({ctrlLetter('z')});
   EXPECT_STREQ("hello", edit->getEditText());
   EXPECT_EQ(5, edit->getCursorPos());
   pressKeys({ctrlLetter('z')});
   EXPECT_STREQ("", edit->getEditText());
   // A Backspace that finds nothing still replaces the undo copy.
   pressKeys({ctrlLetter('z'), key(KeyCode::Home), key(KeyCode::Backspace), ctrlLetter('z')});
   // Ctrl+Z brought "hello" back and left the empty text as the copy. The Backspace at position 0
   // then stored "hello" as the copy, so the last Ctrl+Z exchanges "hello" for itself. Had the
   // copy stayed empty, the edit would be empty here.
   EXPECT_STREQ("hello", edit->getEditText());
}

TEST_F(TextEditKeysTest, EscapeTabAndReturnReachTheirScripts)
{
   // Return has two effects, checked apart: it runs altCommand, which reads the text through
   // $ThisControl, and it calls onReturn.
   showEdit("escapeCommand = \"$esc++;\"; altCommand = \"$alt = $ThisControl.getText();\";", "hi");
   // The shift flag is appended to $tab, so the string records both the number and the order of
   // the calls.
   run("$esc = 0; $tab = \"\"; $returned = 0;"
       "function Edit::onTabComplete(%this, %shift) { $tab = $tab @ %shift; }"
       "function Edit::onReturn(%this) { $returned++; }");
   pressKeys({key(KeyCode::Escape), key(KeyCode::Return)});
   EXPECT_EQ("1", eval("$esc"));
   EXPECT_EQ("hi", eval("$alt"));
   EXPECT_EQ("1", eval("$returned"));
   // Without tabComplete Tab is not the edit's.
   pressKeys({key(KeyCode::Tab)});
   EXPECT_EQ("", eval("$tab"));
   run("Edit.tabComplete = 1;");
   pressKeys({key(KeyCode::Tab), key(KeyCode::Tab, shift)});
   // Plain Tab appended 0 and Shift+Tab appended 1. The Tab pressed before tabComplete was set
   // left nothing.
   EXPECT_EQ("01", eval("$tab"));
}

// Lines enter the history through Return, as a user would enter them, and the Up and Down keys
// then walk it from the newest line back.
TEST_F(TextEditKeysTest, TheHistoryKeepsEnteredLinesWithinItsSize)
{
   struct Case
   {
      const char* name;
      const char* fields;
      std::vector<const char*> entered;
      std::vector<Key> keys;
      // The text expected after the key of the same index, so this list needs as many entries as
      // keys.
      std::vector<const char*> shown;
   };
   const Key up = key(KeyCode::Up);
   const Key down = key(KeyCode::Down);
   // In the rotating case size 2 drops "a" when "c" is entered. Up shows "c", then "b", then "b"
   // again because it stops at the oldest line. Down returns to "c", and one more Down past the
   // newest line empties the field.
   const Case cases[] = {
      {"no history: down empties, up does nothing", "historySize = 0;", {"a"}, {down, up}, {"", ""}},
      {"the same line twice is kept once", "historySize = 5;", {"a", "a", "b"}, {up, up, up}, {"b", "a", "a"}},
      {"a full history rotates", "historySize = 2;", {"a", "b", "c"}, {up, up, up, down, down}, {"c", "b", "b", "c", ""}},
      {"a password field keeps nothing", "historySize = 5; password = 1;", {"secret"}, {up}, {""}},
   };
   for (const Case& test : cases)
   {
      GuiTextEditCtrl* edit = showEdit(test.fields);
      for (const char* line : test.entered)
      {
         // Ctrl+Delete empties the field first, so that each entered line holds its own text and
         // not the previous line with more typed behind it.
         pressKeys(std::vector<Key>{key(KeyCode::Delete, ctrl)} + typed(line) + std::vector<Key>{key(KeyCode::Return)});
      }
      // Starts the walk from an empty field, so a text seen below came from the history and isn't
      // the last line left standing.
      pressKeys({key(KeyCode::Delete, ctrl)});
      for (size_t i = 0; i < test.keys.size(); ++i)
      {
         pressKeys({test.keys[i]});
         EXPECT_STREQ(test.shown[i], edit->getEditText()) << test.name << ", key " << i;
      }
   }
}

// Covers a plain edit, a password field and one with a length limit. All three share one
// clipboard, so what an earlier part left there has to be overwritten before it can mislead a
// later check.
TEST_F(TextEditKeysTest, CopyCutAndPasteGoThroughTheClipboard)
{
   MemoryClipboard& clipboard = useMemoryClipboard();
   GuiTextEditCtrl* edit = showEdit("", "d\xC3\xAD" "a!", 0);
   // Three Shift+Right from 0 select three characters, which are four bytes in UTF-8. The '!'
   // stays outside, so copying the whole text would be noticed.
   pressKeys({key(KeyCode::Right, shift), key(KeyCode::Right, shift), key(KeyCode::Right, shift), ctrlLetter('c')});
   EXPECT_EQ("d\xC3\xAD" "a", clipboard.readText());
   EXPECT_STREQ("d\xC3\xAD" "a!", edit->getEditText());
   pressKeys({key(KeyCode::Right, shift), key(KeyCode::Right, shift), key(KeyCode::Right, shift)});
   // Home drops the selection left by the keys above, so one Shift+Right selects exactly "d" for
   // the cut.
   pressKeys({key(KeyCode::Home), key(KeyCode::Right, shift), ctrlLetter('x')});
   EXPECT_EQ("d", clipboard.readText());
   EXPECT_EQ("\xC3\xAD" "a! cursor 0 selection 0-0", stateOf(edit));
   pressKeys({key(KeyCode::End), ctrlLetter('v')});
   EXPECT_EQ("\xC3\xAD" "a!d cursor 4 selection 0-0", stateOf(edit));

   // A password field copies and cuts nothing but pastes.
   edit = showEdit("password = 1;", "secret", 0);
   // A known text in the clipboard shows whether the copy or the cut below wrote to it.
   clipboard.writeText("kept");
   pressKeys({key(KeyCode::End, shift), ctrlLetter('c'), ctrlLetter('x')});
   EXPECT_EQ("kept", clipboard.readText());
   EXPECT_STREQ("secret", edit->getEditText());
   // End drops the selection made for the copy and cut. Without it the paste would replace
   // "secret" instead of following it.
   pressKeys({key(KeyCode::End), ctrlLetter('v')});
   EXPECT_STREQ("secretkept", edit->getEditText());

   // A paste longer than the room is cut to maxLength.
   edit = showEdit("maxLength = 6;", "abcd", 2);
   clipboard.writeText("XYZ");
   pressKeys({ctrlLetter('v')});
   // Four of six characters are taken, so two of "XYZ" fit. They go in at cursor 2 and the cursor
   // ends behind them at 4.
   EXPECT_EQ("abXYcd cursor 4 selection 0-0", stateOf(edit));
   // The cut paste is one change, not one for each character. showEdit set $n back to 0
   // beforehand.
   EXPECT_EQ("1", eval("$n"));
}

TEST_F(TextEditKeysTest, TheMousePlacesTheCursorSelectsAndCreepsWhileDragged)
{
   GuiTextEditCtrl* edit = showEdit("", "hello world");
   GFont* font = edit->getProfile()->getFont();
   // Drawn once so that the text has its position.
   edit->drawText(RectI(edit->toGlobalCoords(Point2I(0, 0)), edit->getExtent()), true);
   const S32 textX = edit->getTextX();
   // The edit covers y 10 to 34, so 20 lies inside it.
   const S32 y = 20;
   // On the third character's left half and right half: before it either way.
   const S32 third = textX + S32(font->textWidth("he"));
   // The first and the last pixel of the same letter have to give the same position: a click isn't
   // rounded to the nearer gap between letters.
   for (S32 x : {third + 1, third + S32(font->textWidth("l")) - 1})
   {
      moveTo(x, y);
      press();
      release();
      EXPECT_EQ(2, edit->getCursorPos()) << x;
   }
   // A double click selects all and still places the cursor.
   Platform::advanceVirtualTime(2000);
   moveTo(third + 1, y);
   press();
   release();
   press();
   // Checked while the button is still down: the second press itself selects all 11 characters,
   // and the cursor goes to the clicked place instead of an end of the selection.
   EXPECT_EQ("hello world cursor 2 selection 0-11", stateOf(edit));
   release();

   // A point left of the control gives 0, right of it the length.
   GuiEventInfo outside;
   // The edit spans x 10 to 210, so a press posted at 2 or 300 would land outside it. The handlers
   // are therefore called directly with a made-up event.
   for (const auto& [x, position] : {std::pair<S32, S32>{2, 0}, std::pair<S32, S32>{300, 11}})
   {
      outside.mousePoint = Point2I(x, y);
      outside.mouseClickCount = 1;
      edit->onMouseDown(outside);
      edit->onMouseUp(outside);
      EXPECT_EQ(position, edit->getCursorPos()) << x;
   }

   // A drag from the start past the right edge creeps one character a frame.
   Platform::advanceVirtualTime(2000);
   moveTo(textX, y);
   press();
   moveTo(300, y);
   // Moving the mouse outside doesn't move the cursor by itself. It creeps in the pre-render walk,
   // so its speed depends on frames and not on mouse events.
   EXPECT_EQ(0, edit->getCursorPos());
   for (S32 frame = 1; frame <= 3; ++frame)
   {
      canvas()->preRenderWalk();
      EXPECT_EQ(frame, edit->getCursorPos());
      EXPECT_EQ(0, edit->getSelectionStart());
      EXPECT_EQ(frame, edit->getSelectionEnd());
   }
   release();
   // One more frame after the release shows that the creeping has stopped: the cursor stays at 3.
   canvas()->preRenderWalk();
   EXPECT_EQ(3, edit->getCursorPos());
}

// Records the frames at which the caret changes and compares the distances between them, so the
// test doesn't depend on the phase the caret starts in.
TEST_F(TextEditKeysTest, TheCaretTogglesAfterHalfASecondAndThreeFrames)
{
   GuiTextEditCtrl* edit = showEdit("", "abc");
   std::vector<S32> toggles;
   bool visible = edit->isCaretVisible();
   for (S32 frame = 1; frame <= 20; ++frame)
   {
      Platform::advanceVirtualTime(100);
      canvas()->preRenderWalk();
      if (edit->isCaretVisible() != visible)
      {
         toggles.push_back(frame);
         visible = edit->isCaretVisible();
      }
   }
   // An ASSERT, because the lines below index up to toggles[2].
   ASSERT_GE(toggles.size(), 3u);
   // At 100 ms a frame, five frames make exactly 500 ms and the sixth is the first one past half a
   // second. The three-frame minimum has long been met by then.
   EXPECT_EQ(6, toggles[1] - toggles[0]);
   EXPECT_EQ(6, toggles[2] - toggles[1]);
}

TEST_F(TextEditKeysTest, TheCaretStaysInsideANarrowFieldAsTextGrows)
{
   GuiTextEditCtrl* edit = showEdit("", "");
   edit->resize(Point2I(10, 10), Point2I(120, 24));
   GFont* font = edit->getProfile()->getFont();
   const RectI rect(edit->toGlobalCoords(Point2I(0, 0)), edit->getExtent());
   std::string typedText;
   // 200 wide letters outgrow the 120 pixel field many times over, so the text has to scroll for
   // most of the loop.
   for (S32 i = 0; i < 200; ++i)
   {
      pressKeys(typed("m"));
      typedText += "m";
      edit->drawText(rect, true);
      // The cursor stands behind the last letter, so the caret is at the text's origin plus the
      // width of what was typed. Drawing updates the origin, which is why drawText comes first.
      const S32 caretX = edit->getTextX() + S32(font->textWidth(typedText.c_str()));
      ASSERT_GE(caretX, rect.point.x) << i;
      ASSERT_LE(caretX, rect.point.x + rect.extent.x) << i;
   }
   // Home brings the start back into view.
   pressKeys({key(KeyCode::Home)});
   edit->drawText(rect, true);
   EXPECT_LE(edit->getTextX(), rect.point.x + 3);
   EXPECT_GE(edit->getTextX(), rect.point.x);
}

// The number of awake edits is shared by the whole process, so it is compared with its value at
// the start and not with fixed numbers.
TEST_F(TextEditKeysTest, AKeyStillReachesTheFocusAfterTheLastEditSleeps)
{
   const S32 before = GuiTextEditCtrl::awakeCount();
   showEdit("", "x");
   EXPECT_EQ(before + 1, GuiTextEditCtrl::awakeCount());
   run("Form.delete();"
       "new GuiControl(Other) { extent = \"640 480\";"
       "  new GuiTextEditCtrl(Second) { extent = \"200 24\"; Profile = \"EditProfile\"; }; };");
   // Second exists by now but its form isn't the canvas's content yet, so it doesn't count as
   // awake. This is the moment at which the last edit has gone to sleep.
   EXPECT_EQ(before, GuiTextEditCtrl::awakeCount());
   run("Canvas.setContent(Other); Second.makeFirstResponder(true);");
   pressKeys(typed("q"));
   // The key arrives although the count fell back in between, so waking another edit restores
   // whatever typing depends on.
   EXPECT_STREQ("q", find<GuiTextEditCtrl>("Second")->getEditText());
}
