// Recording a player's input into a journal, and reading back what the
// played-back game printed and took screenshots of.
#include "journalledGame.h"

#include "core/directFileStream.h"
#include "core/fileStream.h"
#include "platform/keyCodes.h"

#include <cstdlib>

// Feeds a player's events to the game while a journal records them, and measures what a
// played-back run leaves behind. Gestures go down to input() or moveTo(), which process their
// event at once, and let time pass through frames(); they belong between startJournal and
// endJournal. playJournalOnGame writes a start script that replays the journal, expectInOrder
// checks a run's output, and the pixel helpers measure areas of the screenshots readShot loads.
void JournalledGame::startJournal(const std::string& journalPath)
{
   mGame.setRunning(true);
   mGame.saveJournal(journalPath.c_str());
}

void JournalledGame::endJournal()
{
   auto* journal = dynamic_cast<DirectFileStream*>(mGame.journalStream());
   // A missing stream, or one of another type, fails the case, but the assertion returns from this
   // method only.
   ASSERT_NE(nullptr, journal);
   journal->closeFile();
}

void JournalledGame::frames(S32 count)
{
   for (S32 i = 0; i < count; ++i)
   {
      // Each time event is processed before the next is posted, so frames(110) is 110 separate
      // steps, 3520 ms of game time.
      mGame.postEvent(makeTimeEvent(32));
      mGame.processEvents();
   }
}

void JournalledGame::input(U16 deviceType, U16 objectType, U16 code, U16 ascii, U8 action, U8 modifiers)
{
   InputEvent event{};
   event.deviceType = deviceType;
   event.objType = objectType;
   event.objInst = code;
   // Only a press carries the character and the value 1; a release sends 0 for both.
   event.ascii = action == InputAction::Make ? ascii : 0;
   event.action = action;
   event.fValue = action == InputAction::Make ? 1.0f : 0.0f;
   event.modifier = modifiers;
   mGame.postInputEvent(event);
   mGame.processEvents();
}

void JournalledGame::key(U16 code, U16 ascii)
{
   input(InputDeviceType::Keyboard, InputObjectType::Key, code, ascii, InputAction::Make);
   // The frame between press and release lets the game run once with the key down.
   frames(1);
   input(InputDeviceType::Keyboard, InputObjectType::Key, code, ascii, InputAction::Break);
   frames(1);
}

void JournalledGame::holdKey(U16 code, S32 frameCount)
{
   input(InputDeviceType::Keyboard, InputObjectType::Key, code, 0, InputAction::Make);
   frames(frameCount);
   input(InputDeviceType::Keyboard, InputObjectType::Key, code, 0, InputAction::Break);
   frames(1);
}

void JournalledGame::skipToTitle()
{
   // With the two frames inside key() this makes 4 + 2 + 110 = 116 frames, 3712 ms.
   frames(4);
   key(KeyCode::Return);
   frames(110);
}

void JournalledGame::beginRecording(const std::string& journalPath)
{
   startJournal(journalPath);
   skipToTitle();
}

void JournalledGame::escape(S32 times)
{
   for (S32 i = 0; i < times; ++i)
   {
      key(KeyCode::Escape);
      frames(4);
   }
}

void JournalledGame::quitAndEndJournal()
{
   typeText("q");
   // These frames have to pass before the journal closes, or the recording would lack them.
   frames(4);
   endJournal();
}

void JournalledGame::typeText(const std::string& letters)
{
   for (char letter : letters)
   {
      // Setting bit 0x20 folds an ASCII capital to its small letter: 'Q' (0x51) becomes 'q'
      // (0x71), 16 after 'a', so the code is A + 16 while the character stays 'Q'. Only letters
      // fit this sum.
      const char lower = char(letter | 0x20);
      key(U16(KeyCode::A + (lower - 'a')), U16(letter));
   }
}

void JournalledGame::moveTo(Point2I at)
{
   MouseMotionEvent motion{at.x, at.y, 0};
   mGame.postMouseMotion(motion);
   mGame.processEvents();
   frames(2);
}

void JournalledGame::press(Point2I at)
{
   // The button event has no position of its own, so the pointer must be there first.
   moveTo(at);
   input(InputDeviceType::Mouse, InputObjectType::Button, KeyCode::MouseLeft, 0, InputAction::Make);
   frames(1);
}

void JournalledGame::release()
{
   // Lets go wherever the last move left the pointer; a drag is press(a), moveTo(b), release().
   input(InputDeviceType::Mouse, InputObjectType::Button, KeyCode::MouseLeft, 0, InputAction::Break);
   frames(2);
}

void JournalledGame::click(Point2I at)
{
   press(at);
   release();
}

void useGameFolders(const ScratchFolder& folder, ScopedEnvironment& environment)
{
   environment.set("XDG_DATA_HOME", folder / "user");
   folder.writeFile("alsoft.conf", "[general]\ndrivers = null\n");
   environment.set("ALSOFT_CONF", folder / "alsoft.conf");
}

KorvalRun playJournalOnGame(const ScratchFolder& folder, const std::string& journal, ScopedEnvironment& environment,
                            const std::string& setup)
{
   // The setup text is joined on as it is, so it must end its own last statement, and the journal
   // path must hold no quotes. Playback is asked for before main.cs runs.
   folder.writeFile("journalRun.cs", setup + "playJournal(\"" + journal + "\", true);\nexec(\"main.cs\");\n");
   useGameFolders(folder, environment);
   return runKorval(folder, "journalRun.cs", "");
}

std::string sampleGameUserFile(const ScratchFolder& folder, const std::string& name)
{
   // The "user" part must match the folder useGameFolders sets.
   return folder / ("user/Korval/Korval Skies/" + name);
}

bool readShot(const std::string& path, GBitmap& shot, U32 width, U32 height)
{
   FileStream stream;
   // The size is checked last, so a false result can leave a picture of another size in the shot.
   return stream.openFile(path.c_str(), File::Read) && shot.readPng(stream) && shot.getWidth() == width &&
          shot.getHeight() == height;
}

namespace
{
bool near(const ColorI& a, const ColorI& b, S32 tolerance)
{
   // The tolerance is inclusive and holds for each channel by itself; alpha takes no part.
   return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
          std::abs(a.blue - b.blue) <= tolerance;
}
} // namespace

U32 countNear(const GBitmap& shot, const RectI& area, const ColorI& colour, S32 tolerance)
{
   U32 count = 0;
   // Right and bottom edges are exclusive: an area (200, 80, 400, 80) covers x 200 to 599 and y 80
   // to 159.
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI pixel;
         if (shot.readPixel(U32(x), U32(y), pixel) && near(pixel, colour, tolerance))
            ++count;
      }
   return count;
}

U32 countChanged(const GBitmap& before, const GBitmap& after, const RectI& area)
{
   U32 changed = 0;
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI a;
         ColorI b;
         before.readPixel(U32(x), U32(y), a);
         after.readPixel(U32(x), U32(y), b);
         // The comparison adds 0 or 1. Reads are not checked here, so the area must lie within
         // both shots.
         changed += a != b;
      }
   return changed;
}

double meanLevel(const GBitmap& shot, const RectI& area)
{
   double sum = 0;
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI pixel;
         shot.readPixel(U32(x), U32(y), pixel);
         sum += (pixel.red + pixel.green + pixel.blue) / 3.0;
      }
   // The area must not be empty, as its size is the divisor. A pixel (255, 210, 90) adds 185 to
   // the sum.
   return sum / (double(area.extent.x) * area.extent.y);
}

void expectInOrder(const std::string& out, const std::vector<std::string>& lines)
{
   size_t at = 0;
   for (const std::string& line : lines)
   {
      const size_t found = out.find(line, at);
      ASSERT_NE(std::string::npos, found) << "missing after offset " << at << ": " << line << "\n" << out;
      // Searching on from the end of the match means that a line listed twice must be printed
      // twice; other text may stand between.
      at = found + line.size();
   }
}
