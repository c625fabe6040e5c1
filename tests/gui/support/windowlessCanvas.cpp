// The windowless canvas fixture.
#include "gui/support/windowlessCanvas.h"

#include "console/console.h"
#include "core/resManager.h"
#include "dgl/textureManager.h"
#include "input/actionMap.h"
#include "platform/platform.h"
#include "support/inputEvents.h"

namespace
{
// A key or button event whose value is 1 held down, 0 let go.
InputEvent pressEvent(U16 deviceType, U16 objectType, U16 code, U8 action, U8 modifier)
{
   // Break is the one action that gives 0: a Repeat counts as held down, so keyRepeat posts the
   // same value 1 as keyDown and differs from it in the action alone.
   return inputEvent(deviceType, objectType, code, action, action == InputAction::Break ? 0.0f : 1.0f, modifier);
}
} // namespace

InputEvent mouseButtonEvent(U8 action, U8 modifier, U16 button)
{
   return pressEvent(InputDeviceType::Mouse, InputObjectType::Button, button, action, modifier);
}

void WindowlessCanvasTest::SetUp()
{
   SimTest::SetUp();
   ResManager::startUp();
   ResManager::setWritableDirectories(mWritable.path().c_str());
   Con::writeVariable("$GUI::fontCacheDirectory", mWritable.path().c_str());
   TextureManager::resetForTests();
   TextureManager::create();
   Platform::resetVirtualTime();
   mGame = std::make_unique<DemoGame>();
   mGame->setRunning(true);
   ActionMap::createGlobal();
   GuiCanvas* canvas = new GuiCanvas;
   // A failed ASSERT_TRUE returns from SetUp, so mCanvas stays unset and TearDown has to cope with
   // a null canvas().
   ASSERT_TRUE(canvas->addToSimulationWithName("Canvas"));
   mGame->services().setCanvas(canvas);
   mCanvas = canvas;
}

void WindowlessCanvasTest::TearDown()
{
   // The canvas goes while mGame and the simulation still exist. The guard covers a SetUp that
   // stopped early and a canvas that is already gone.
   if (GuiCanvas* held = canvas())
      held->deleteSelf();
   mGame.reset();
   SimTest::TearDown();
   // Fonts write their cache files from their sheet textures as the
   // resource manager lets them go.
   ResManager::closeDown();
   // This has to follow the resource manager's closing: the fonts released there still read their
   // sheet textures.
   TextureManager::destroy();
   TextureManager::resetForTests();
   // The folder goes with the fixture: later tests of the process make their
   // fonts where the game would.
   Con::writeVariable("$GUI::fontCacheDirectory", "");
}

void WindowlessCanvasTest::run(const std::string& script)
{
   Con::evaluateText(script.c_str());
}

std::string WindowlessCanvasTest::eval(const std::string& expression)
{
   // The argument has to be a bare expression without a semicolon, since it is wrapped in a return
   // statement: eval("$n") runs "return $n;".
   return Con::evaluateText(("return " + expression + ";").c_str());
}

std::string WindowlessCanvasTest::takeLog()
{
   const std::string log = eval("$log");
   run("$log = \"\";");
   return log;
}

void WindowlessCanvasTest::post(const InputEvent& event)
{
   // Queueing and dispatching happen in one call, so a test can check the effect on the next line
   // and needs no run loop.
   mGame->postInputEvent(event);
   mGame->processEvents();
}

void WindowlessCanvasTest::moveTo(S32 x, S32 y)
{
   mGame->postMouseMotion(MouseMotionEvent{x, y, 0});
   mGame->processEvents();
}

void WindowlessCanvasTest::press(U16 button)
{
   // The modifier is fixed at 0. A test that clicks with Ctrl, Shift or Alt builds its event with
   // mouseButtonEvent and hands it to post.
   post(mouseButtonEvent(InputAction::Make, 0, button));
}

void WindowlessCanvasTest::release(U16 button)
{
   post(mouseButtonEvent(InputAction::Break, 0, button));
}

void WindowlessCanvasTest::keyDown(U16 code, U8 modifier)
{
   post(pressEvent(InputDeviceType::Keyboard, InputObjectType::Key, code, InputAction::Make, modifier));
}

void WindowlessCanvasTest::keyUp(U16 code, U8 modifier)
{
   post(pressEvent(InputDeviceType::Keyboard, InputObjectType::Key, code, InputAction::Break, modifier));
}

void WindowlessCanvasTest::keyRepeat(U16 code, U8 modifier)
{
   post(pressEvent(InputDeviceType::Keyboard, InputObjectType::Key, code, InputAction::Repeat, modifier));
}
