// JournalledGame: a whole game played from a journal on the test desktop. A
// case records a player's input through the engine's journal writer (keys,
// pointer moves, clicks, with frames between them), then runs korval on a
// copy of the game's folder, playing the journal back, and checks its
// console lines and the screenshots it took.
#pragma once

#include "displayFixture.h"

#include "dgl/gBitmap.h"
#include "math/color.h"
#include "math/rect.h"
#include "platform/keyCodes.h"
#include "support/gameCopy.h"
#include "support/korvalRun.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <string>
#include <vector>

// The sample game's title screen in the 800 x 600 window: the game's name
// drawn in its colour, the Play button, the fill of the button the keyboard
// has chosen (Play, on the title), and the key its tools bind.
const ColorI gameNameColour(255, 210, 90);
const RectI gameNameArea(200, 80, 400, 80);
const RectI playButton(300, 250, 200, 44);
const ColorI chosenButtonFill(60, 90, 150);
const U16 f9 = U16(KeyCode::F1 + 8);

class JournalledGame : public DisplayFixture
{
protected:
   // Starts recording the journal at the path.
   void startJournal(const std::string& journalPath);
   // Closes the journal.
   void endJournal();

   // Frames of 32 ms each.
   void frames(S32 count);
   void input(U16 deviceType, U16 objectType, U16 code, U16 ascii, U8 action, U8 modifiers = 0);
   // A key pressed and released a frame later.
   void key(U16 code, U16 ascii = 0);
   // A key held down for the frames, then released.
   void holdKey(U16 code, S32 frameCount);
   // The splash skipped with a key, then frames enough for the loading screen
   // to run every script of the game: the recording goes on at the title.
   void skipToTitle();
   // Recording started at the path and taken on to the title.
   void beginRecording(const std::string& journalPath);
   // Escape pressed, with frames for what it brings up to draw; as many times.
   void escape(S32 times = 1);
   // Q on the title, frames for the game to quit on, and the journal closed.
   void quitAndEndJournal();
   void typeText(const std::string& letters);
   void moveTo(Point2I at);
   void click(Point2I at);
   // The left button held down over a point (a drag moves on from there), and
   // let go.
   void press(Point2I at);
   void release();
};

// A run of the copy keeps its per-user folder in the folder's "user" (for the
// environment's life) and plays its sound on OpenAL Soft's null device, so
// music, button sounds and clips all play somewhere.
void useGameFolders(const ScratchFolder& folder, ScopedEnvironment& environment);
// Where the sample game keeps a file it writes by a bare name (its
// screenshots, "screenshots/shot1.png"): its per-user folder, in "user".
std::string sampleGameUserFile(const ScratchFolder& folder, const std::string& name);
// A PNG of the given size.
bool readShot(const std::string& path, GBitmap& shot, U32 width, U32 height);
// How many pixels of the area are within the tolerance of the colour.
U32 countNear(const GBitmap& shot, const RectI& area, const ColorI& colour, S32 tolerance);
// How many pixels of the area differ between two shots of the same size.
U32 countChanged(const GBitmap& before, const GBitmap& after, const RectI& area);
// The mean of the area's channels, 0..255.
double meanLevel(const GBitmap& shot, const RectI& area);
// korval plays the journal back on the game's folder; the setup lines run
// before the game's main.cs.
KorvalRun playJournalOnGame(const ScratchFolder& folder, const std::string& journal, ScopedEnvironment& environment,
                            const std::string& setup = "");
// The lines appear in the output in this order.
void expectInOrder(const std::string& out, const std::vector<std::string>& lines);
