// The control base below the scripts: profile look-up by class name, wake and
// sleep with counted profile users, the built-in fallback profile, objects
// deleted while the tree calls into script, Tab walks and keyboard focus,
// commands, and bitmap arrays cut from generated pictures. Trees are built
// from script text.
#include "gui/core/guiControl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "dgl/textureManager.h"
#include "gui/support/bitmapArrayPicture.h"
#include "gui/support/texturedSimTest.h"
#include "i18n/lang.h"
#include "support/consoleCapture.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Test classes for the profile look-up; GuiProbeCtrl can refuse to wake.
class GuiProbeCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiProbeCtrl, GuiControl);

public:
   static void declareFields()
   {
      Parent::declareFields();
      // Scripts can set the flag inside an object block, as in "{ failWake = 1; }", before the
      // control is ever woken.
      registerField("failWake", TypeBool, fieldOffset(&GuiProbeCtrl::mFailWake));
   }
   // The flag is tested first, so a control told to fail returns false without running the base
   // wake at all.
   bool onWake() override { return !mFailWake && Parent::onWake(); }

   bool mFailWake = false;
};
DEFINE_SCRIPT_CLASS(GuiProbeCtrl);

// There is no "Ctrl" in this name, so the look-up keeps all of it and appends "Profile":
// GuiProbeThingProfile.
class GuiProbeThing : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiProbeThing, GuiControl);
};
DEFINE_SCRIPT_CLASS(GuiProbeThing);

// The name begins with "Ctrl", so the cut leaves nothing in front of it. It stands for classes
// that have no profile name of their own.
class CtrlProbe : public GuiControl
{
   DECLARE_SCRIPT_CLASS(CtrlProbe, GuiControl);
};
DEFINE_SCRIPT_CLASS(CtrlProbe);

namespace
{
::testing::Environment* const gGuiControlTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// Fixture for tests that build their tree from script text and then reach the objects by name. The
// helpers turn profiles and console output into plain strings, so a failed expectation prints
// something readable.
class GuiTest : public TexturedSimTest
{
protected:

   // The result of the evaluation is dropped; a test sees what a script did through the objects
   // and variables it leaves behind.
   static void run(const std::string& script) { Con::evaluateText(script.c_str()); }

   // Gives null both when no object has the name and when the object is of another type. Tests use
   // the null to show that an object is gone; elsewhere they dereference the result directly, so
   // the name must exist there.
   template <class T = GuiControl>
   static T* find(const char* name)
   {
      return dynamic_cast<T*>(Sim::lookupObject(name));
   }

   // Null has to be ruled out before the profile is asked anything. The two bracketed texts keep
   // "no profile" and "built-in profile" apart from each other and from named script profiles.
   static std::string profileName(GuiControl* control)
   {
      GuiControlProfile* profile = control->getProfile();
      if (!profile)
         return "(none)";
      if (profile->isFallback())
         return "(fallback)";
      return profile->getName();
   }

   // The errors printed, but those of profiles that find no font or bitmap
   // (the test profiles name neither).
   static std::vector<std::string> errorTexts(const OutputCapture& capture)
   {
      std::vector<std::string> texts;
      // With a start position of 0, rfind can match only at the very beginning, so both conditions
      // are prefix tests. A line that has "GFont::" further along is still reported.
      for (const CapturedLine& line : capture.lines())
         if (line.level == ConsoleLogError && line.text.rfind("Failed to load", 0) != 0 &&
             line.text.rfind("GFont::", 0) != 0)
            texts.push_back(line.text);
      return texts;
   }
};
} // namespace

TEST(GuiProfileName, IsTheClassNameCutBeforeItsFirstCtrl)
{
   struct Case
   {
      const char* className;
      const char* profile;
   };
   // GuiProbeCtrl is cut to "GuiProbe" and gains "Profile". GuiCtrlInCtrl is cut at the first of
   // its two matches, leaving "Gui" and so GuiProfile. CtrlProbe gives an empty string, not a bare
   // "Profile".
   const Case cases[] = {
      {"GuiProbeCtrl", "GuiProbeProfile"},
      {"GuiProbeThing", "GuiProbeThingProfile"},
      {"CtrlProbe", ""},
      {"GuiCanvas", "GuiCanvasProfile"},
      {"GuiCtrlInCtrl", "GuiProfile"},
   };
   for (const Case& test : cases)
   {
      char name[256];
      GuiControl::classProfileName(test.className, name, sizeof(name));
      EXPECT_STREQ(test.profile, name) << test.className;
   }
}

TEST_F(GuiTest, AWakingControlTakesItsClassProfileElseTheDefault)
{
   // Only the default profile exists at this point, so the class look-ups find nothing and all
   // three children must end up on it.
   run("new GuiControlProfile(GuiDefaultProfile);"
       "new GuiControl(Root) {"
       "   new GuiProbeCtrl(Probe);"
       "   new GuiProbeThing(Thing);"
       "   new CtrlProbe(Odd);"
       "};");
   GuiControl* root = find("Root");
   root->awaken();
   EXPECT_EQ("GuiDefaultProfile", profileName(find("Probe")));
   EXPECT_EQ("GuiDefaultProfile", profileName(find("Thing")));
   EXPECT_EQ("GuiDefaultProfile", profileName(find("Odd")));
   root->sleep();

   // Each class's own profile wins once it exists; a class name starting
   // with "Ctrl" looks nothing up.
   run("new GuiControlProfile(GuiProbeProfile);"
       "new GuiControlProfile(GuiProbeThingProfile);"
       "new GuiControlProfile(Profile);"
       "Probe.setProfile(0); Thing.Profile = \"\";");
   // Clearing the profile taken during the first wake leaves the control with none, so the next
   // awaken has to look one up again and can find the newly made class profiles.
   find("Probe")->setProfile(nullptr);
   find("Thing")->setProfile(nullptr);
   find("Odd")->setProfile(nullptr);
   root->awaken();
   EXPECT_EQ("GuiProbeProfile", profileName(find("Probe")));
   EXPECT_EQ("GuiProbeThingProfile", profileName(find("Thing")));
   // A profile named plainly "Profile" now exists as a trap: if the empty cut were joined with the
   // suffix, Odd would pick it up instead of the default.
   EXPECT_EQ("GuiDefaultProfile", profileName(find("Odd")));
}

TEST_F(GuiTest, WakingRunsBottomUpInheritsTheLayerAndCountsProfileUsers)
{
   // SPC puts a space between the old text and the new name, so the recorded order starts with a
   // space. A leading "-" marks a sleep.
   run("$order = \"\";"
       "function Ordered::onWake(%this) { $order = $order SPC %this.getName(); }"
       "function Ordered::onSleep(%this) { $order = $order SPC \"-\" @ %this.getName(); }"
       "new GuiControlProfile(GuiDefaultProfile) { bitmap = \"\"; };"
       "new GuiControl(Grove) { class = Ordered;"
       "   new GuiControl(Aspen) { class = Ordered; new GuiControl(Aspen1) { class = Ordered; }; };"
       "   new GuiControl(Beech) { class = Ordered; };"
       "};");
   GuiControl* root = find("Grove");
   root->setLayer(3);
   GuiControlProfile* profile = find<GuiControlProfile>("GuiDefaultProfile");
   root->awaken();
   EXPECT_STREQ(" Aspen1 Aspen Beech Grove", Con::readVariable("$order"));
   // Children wake before their parent: a grandchild takes its parent's
   // layer as it was, and the root's on the next wake.
   EXPECT_EQ(3, find("Aspen")->getLayer());
   EXPECT_EQ(3, find("Beech")->getLayer());
   // Aspen1 woke while Aspen still had layer 0 and copied that; only afterwards did Aspen take 3
   // from Grove.
   EXPECT_EQ(0, find("Aspen1")->getLayer());
   // Each of the four awake controls counts as one user of the shared profile.
   EXPECT_EQ(4, profile->getUserCount());

   // The same profile set again keeps the count; another one takes a user away.
   find("Beech")->setProfile(profile);
   EXPECT_EQ(4, profile->getUserCount());
   run("new GuiControlProfile(Other);");
   GuiControlProfile* other = find<GuiControlProfile>("Other");
   // Changing the profile of an awake control moves its count at once: the default drops from 4 to
   // 3 and the other goes from 0 to 1.
   find("Beech")->setProfile(other);
   EXPECT_EQ(3, profile->getUserCount());
   EXPECT_EQ(1, other->getUserCount());

   // The wake order is wiped so that the next comparison sees the sleep calls alone.
   Con::writeVariable("$order", "");
   root->sleep();
   // Sleep visits the tree in the same bottom-up order as waking, children before their parent.
   EXPECT_STREQ(" -Aspen1 -Aspen -Beech -Grove", Con::readVariable("$order"));
   EXPECT_EQ(0, profile->getUserCount());
   EXPECT_EQ(0, other->getUserCount());
   root->awaken();
   // Aspen kept layer 3 through the sleep, so this time Aspen1 finds 3 to copy.
   EXPECT_EQ(3, find("Aspen1")->getLayer());
}

TEST_F(GuiTest, AProfileHoldsItsBitmapWhileUsedAndCutsItsArrayOnce)
{
   // One band of three pieces, 5x5, 6x5 and 5x5, with magenta as the separator colour.
   BitmapArrayPicture picture = makeBitmapArrayPicture({{{5, 5}, {6, 5}, {5, 5}}}, ColorI(255, 0, 255));
   // release() gives up the picture's hold on the bitmap, so the picture will not delete it and
   // its bitmap pointer is empty from here on.
   TextureManager::installBitmap("gui/border", picture.bitmap.release(), KeepBitmapTexture, false);
   run("new GuiControlProfile(GuiDefaultProfile) { border = -1; bitmap = \"gui/border\"; };"
       "new GuiControl(Root) { new GuiControl(Child); };");
   GuiControlProfile* profile = find<GuiControlProfile>("GuiDefaultProfile");
   find("Root")->awaken();
   ASSERT_TRUE(bool(profile->getTexture()));
   EXPECT_EQ(2, profile->getUserCount());
   // Two controls use the profile, yet the texture is referenced once: the profile holds it on
   // behalf of all its users.
   EXPECT_EQ(1, profile->getTexture().entry()->refCount);
   // The test has not called buildBitmapArray itself, so these three rectangles were cut as part
   // of waking.
   EXPECT_EQ(3u, profile->bitmapArrayRects().count());
   find("Root")->sleep();
   EXPECT_FALSE(bool(profile->getTexture()));
   // The rectangles stay, and a later user does not cut them again.
   EXPECT_EQ(3u, profile->bitmapArrayRects().count());
   // The texture has already been let go here, so the answer of 3 comes from the kept rectangles
   // and not from a new scan.
   EXPECT_EQ(3, profile->buildBitmapArray());
}

TEST_F(GuiTest, WithoutAnyProfileTheTreeWakesOnTheFallbackUntilADefaultExists)
{
   run("new GuiControl(Root) {"
       "   new GuiProbeCtrl(First);"
       "   new GuiProbeCtrl(Second);"
       "};");
   GuiControl* root = find("Root");
   // The fallback message is printed once and then held back. Without the reset, an earlier test
   // in the same process could have used it up and the expectation below would find no message.
   GuiControl::resetFallbackReportForTests();
   OutputCapture capture;
   root->awaken();
   // Three controls wake without a profile but a single message appears. It names First because
   // children wake before Root, and First is the first child.
   EXPECT_EQ(std::vector<std::string>{"GuiControl::onWake - First found no profile and no GuiDefaultProfile; "
                                      "using built-in defaults."},
             errorTexts(capture));
   EXPECT_EQ("(fallback)", profileName(root));
   EXPECT_EQ("(fallback)", profileName(find("Second")));
   // The fallback is not shown to scripts: the Profile field reads as empty although the control
   // has a working profile.
   EXPECT_STREQ("", root->lookupFieldValue(StringTable::intern("Profile"), nullptr));
   EXPECT_EQ(nullptr, root->firstTabStop());
   EXPECT_EQ(root, root->findHitControl(Point2I(1, 1)));
   // Nothing is compared here; the point is that drawing a tree on the fallback profile completes.
   root->renderControl(Point2I(0, 0), RectI(0, 0, 64, 64));

   // A later sleep drops it, so the next wake finds the default.
   root->sleep();
   EXPECT_EQ("(none)", profileName(root));
   run("new GuiControlProfile(GuiDefaultProfile);");
   root->awaken();
   EXPECT_EQ("GuiDefaultProfile", profileName(root));
   EXPECT_EQ("GuiDefaultProfile", profileName(find("First")));
}

TEST_F(GuiTest, AControlWhoseWakeFailsIsGoneAndItsSiblingsWakeWithoutAChildAddedCall)
{
   // Root::onChildAdded is defined only after the tree has been built, and $added is emptied just
   // before, so building the tree cannot leave entries in it.
   run("new GuiControlProfile(GuiDefaultProfile);"
       "new GuiScriptNotifyCtrl(Root) { onChildAdded = 1;"
       "   new GuiProbeCtrl(Before);"
       "   new GuiProbeCtrl(Failing) { failWake = 1; };"
       "   new GuiProbeCtrl(After);"
       "};"
       "new GuiProbeCtrl(LateFailing) { failWake = 1; };"
       "$added = \"\";"
       "function Root::onChildAdded(%this, %child) { $added = $added SPC %child; }");
   GuiControl* root = find("Root");
   OutputCapture capture;
   root->awaken();
   EXPECT_EQ(std::vector<std::string>{"GuiControl::awaken: failed onWake for obj: Failing"}, errorTexts(capture));
   EXPECT_EQ(nullptr, find("Failing"));
   // Three children less the one that refused to wake.
   EXPECT_EQ(2u, root->count());
   EXPECT_TRUE(find("Before")->isAwake());
   EXPECT_TRUE(find("After")->isAwake());

   // Added to an awake parent, the failing control is gone before the parent
   // hears of it.
   run("Root.addGuiControl(LateFailing);");
   EXPECT_EQ(nullptr, find("LateFailing"));
   EXPECT_STREQ("", Con::readVariable("$added"));
   EXPECT_EQ(2u, root->count());
}

TEST_F(GuiTest, ScriptsThatDeleteDuringWakeOrRemovalLeaveTheTreeWhole)
{
   // First deletes its next sibling from its own onWake, while Root is still going through its
   // children. The walk must neither touch the deleted Victim nor skip Last.
   run("new GuiControlProfile(GuiDefaultProfile);"
       "function Killer::onWake(%this) { Victim.delete(); }"
       "new GuiControl(Root) {"
       "   new GuiControl(First) { class = Killer; };"
       "   new GuiControl(Victim);"
       "   new GuiControl(Last);"
       "};");
   GuiControl* root = find("Root");
   root->awaken();
   EXPECT_EQ(nullptr, find("Victim"));
   EXPECT_TRUE(find("Last")->isAwake());
   EXPECT_TRUE(root->isAwake());
   // Victim is the only one of the three children to go.
   EXPECT_EQ(2u, root->count());

   // An "onRemove" that deletes its own parent: both go, once.
   run("function Orphan::onRemove(%this) { %this.getParent().delete(); }"
       "new GuiControl(Parent) { new GuiControl(Child) { class = Orphan; }; };"
       "Child.delete();");
   EXPECT_EQ(nullptr, find("Child"));
   EXPECT_EQ(nullptr, find("Parent"));
}

TEST_F(GuiTest, DeletedProfilesFocusAndLanguageTablesReadAsNone)
{
   // The control's langTableMod "game" is matched with the variable $I18N::game, which holds the
   // table's id.
   run("new GuiControlProfile(GuiDefaultProfile) { tab = 1; canKeyFocus = 1; };"
       "new GuiControlProfile(Own) { tab = 1; canKeyFocus = 1; };"
       "new LangTable(Table);"
       "$I18N::game = Table.getId();"
       "new GuiControl(Root) { langTableMod = \"game\";"
       "   new GuiControl(Focused) { Profile = Own; };"
       "   new GuiControl(Other);"
       "};");
   GuiControl* root = find("Root");
   GuiControl* focused = find("Focused");
   root->awaken();
   focused->setActive(true);
   find("Other")->setActive(true);
   focused->setFirstResponder();
   // Focus and table must be there before the deletions; otherwise the null checks further down
   // would pass without proving anything.
   ASSERT_EQ(focused, root->getFirstResponder());
   ASSERT_NE(nullptr, root->getLangTable());

   // Both objects are deleted while an awake tree still refers to them.
   run("Own.delete(); Table.delete();");
   // A control whose profile was deleted under it reads the built-in profile instead of null, so
   // the drawing below still has one to work with.
   EXPECT_TRUE(focused->getProfile()->isFallback());
   EXPECT_EQ(nullptr, root->getLangTable());
   root->renderControl(Point2I(0, 0), RectI(0, 0, 64, 64));

   run("Focused.delete();");
   EXPECT_EQ(nullptr, root->getFirstResponder());
   // Root has the same tabbable profile as Other, yet the walk answers with the child.
   EXPECT_EQ(find("Other"), root->firstTabStop());
   root->sleep();
   root->awaken();
   EXPECT_EQ("GuiDefaultProfile", profileName(find("Other")));
}

TEST_F(GuiTest, TabWalksFindStopsInDepthFirstOrder)
{
   // In depth-first order the children are A, Box, Inactive, B, Asleep, UnderAsleep, Plain,
   // Hidden, C. Each of the controls that should be skipped is unfit for one reason of its own,
   // such as a profile without tab or Visible set to 0.
   run("new GuiControlProfile(GuiDefaultProfile);"
       "new GuiControlProfile(Tabbable) { tab = 1; canKeyFocus = 1; };"
       "new GuiControl(Root) {"
       "   new GuiControl(A) { Profile = Tabbable; };"
       "   new GuiControl(Box) {"
       "      new GuiControl(Inactive) { Profile = Tabbable; };"
       "      new GuiControl(B) { Profile = Tabbable; };"
       "      new GuiControl(Asleep) { Profile = Tabbable; new GuiControl(UnderAsleep) { Profile = Tabbable; }; };"
       "   };"
       "   new GuiControl(Plain);"
       "   new GuiControl(Hidden) { Profile = Tabbable; Visible = 0; };"
       "   new GuiControl(C) { Profile = Tabbable; };"
       "};");
   GuiControl* root = find("Root");
   root->awaken();
   // Inactive is left out of the list on purpose, since controls start out not active.
   for (const char* name : {"A", "B", "Asleep", "UnderAsleep", "Hidden", "C"})
      find(name)->setActive(true);
   // A subtree put to sleep inside the awake tree holds no stops.
   GuiControl* asleep = find("Asleep");
   // Only this subtree sleeps. The two asserts below make sure that Root did not follow, as the
   // walks would then be testing something else.
   asleep->sleep();
   ASSERT_TRUE(root->isAwake());
   ASSERT_FALSE(asleep->isAwake());
   GuiControl* a = find("A");
   GuiControl* b = find("B");
   GuiControl* c = find("C");
   GuiControl* inactive = find("Inactive");

   // The first stop ignores "active"; the last tests only the tab flag.
   EXPECT_EQ(a, root->firstTabStop());
   EXPECT_EQ(c, root->lastTabStop());
   // Asking the sleeping control itself gives nothing, even though it and its child both have the
   // tab profile.
   EXPECT_EQ(nullptr, asleep->firstTabStop());
   a->setActive(false);
   EXPECT_EQ(a, root->firstTabStop());
   a->setActive(true);
   // Being hidden does not stop C from counting as the last stop, unlike Hidden in the table
   // below, which the next and previous walks pass over.
   find("C")->setVisible(false);
   EXPECT_EQ(c, root->lastTabStop());
   // C must be visible again, because the table expects the walks to land on it.
   find("C")->setVisible(true);

   struct Case
   {
      GuiControl* from;
      GuiControl* next;
      GuiControl* previous;
   };
   // Only A, B and C are stops here. The starting control need not be one: from UnderAsleep the
   // walk goes forward to C and back to B. The walks do not wrap, so A has no previous stop and C
   // has no next.
   const Case cases[] = {
      {a, b, nullptr},
      {inactive, b, a},
      {b, c, a},
      {asleep, c, b},
      {find("UnderAsleep"), c, b},
      {find("Plain"), c, b},
      {find("Hidden"), c, b},
      {c, nullptr, b},
   };
   for (const Case& test : cases)
   {
      EXPECT_EQ(test.next, root->nextTabStop(test.from)) << test.from->getName();
      EXPECT_EQ(test.previous, root->previousTabStop(test.from)) << test.from->getName();
   }
}

TEST_F(GuiTest, FocusNeedsKeyFocusAwakeAndVisibleAndEveryAncestorRecordsIt)
{
   // Field is the only control whose profile allows key focus; Root, Box and Label wake on the
   // default, which does not.
   run("new GuiControlProfile(GuiDefaultProfile);"
       "new GuiControlProfile(Focusable) { canKeyFocus = 1; };"
       "new GuiControl(Root) {"
       "   new GuiControl(Box) {"
       "      new GuiControl(Field) { Profile = Focusable; };"
       "      new GuiControl(Label);"
       "   };"
       "};");
   GuiControl* root = find("Root");
   GuiControl* box = find("Box");
   GuiControl* field = find("Field");
   find("Label")->setFirstResponder();
   EXPECT_EQ(nullptr, box->getFirstResponder());
   field->setFirstResponder();
   EXPECT_EQ(nullptr, box->getFirstResponder()) << "not awake yet";
   root->awaken();
   field->setActive(true);
   field->setFirstResponder();
   // Box and Root both name Field itself, so the focused control can be read from any level above
   // it without walking down.
   EXPECT_EQ(field, box->getFirstResponder());
   EXPECT_EQ(field, root->getFirstResponder());

   // Hiding clears the children's focus, not the control's own.
   box->setVisible(false);
   EXPECT_EQ(nullptr, box->getFirstResponder());
   EXPECT_EQ(nullptr, root->getFirstResponder());
   box->setVisible(true);
   // Focus was lost when Box was hidden, so it is set again before the next case hides Field
   // itself.
   field->setFirstResponder();
   field->setVisible(false);
   EXPECT_EQ(field, box->getFirstResponder());
   field->setVisible(true);
   // Deactivating, unlike hiding, makes a control give up its own focus, and both ancestors forget
   // it.
   field->setActive(false);
   EXPECT_EQ(nullptr, box->getFirstResponder());
   EXPECT_EQ(nullptr, root->getFirstResponder());
}

TEST_F(GuiTest, CommandsRunWithThisControlAndOnlyWhileActive)
{
   // The command copies $ThisControl to $ran, which shows which control it was run for, and its
   // return value shows that runCommand passes the script's result back as text.
   run("new GuiControl(WithCommand) { Command = \"$ran = $ThisControl; return 42;\"; };"
       "new GuiControl(WithoutCommand);"
       "function WithoutCommand::onAction(%this) { $action = %this; }");
   GuiControl* withCommand = find("WithCommand");
   GuiControl* withoutCommand = find("WithoutCommand");
   // The control is not active yet, and the command still runs: the active check belongs to
   // onAction, not to runCommand.
   EXPECT_STREQ("42", withCommand->runCommand());
   EXPECT_STREQ(withCommand->idText(), Con::readVariable("$ran"));
   EXPECT_STREQ("", withoutCommand->runCommand());

   // The direct call above has already filled $ran, so it is emptied to show that the inactive
   // onAction leaves it alone.
   Con::writeVariable("$ran", "");
   withCommand->onAction();
   withoutCommand->onAction();
   EXPECT_STREQ("", Con::readVariable("$ran"));
   EXPECT_STREQ("", Con::readVariable("$action"));
   withCommand->setActive(true);
   withoutCommand->setActive(true);
   withCommand->onAction();
   // Having no Command, this control reaches its script onAction instead, which records the
   // control's id.
   withoutCommand->onAction();
   EXPECT_STREQ(withCommand->idText(), Con::readVariable("$ran"));
   EXPECT_STREQ(withoutCommand->idText(), Con::readVariable("$action"));

   // "onAction" is called even where no script defines it.
   run("new GuiControl(Undefined);");
   find("Undefined")->setActive(true);
   OutputCapture capture;
   find("Undefined")->onAction();
   EXPECT_TRUE(errorTexts(capture).empty());
}

TEST_F(GuiTest, AnUnknownAcceleratorWarnsAndRegistersNothing)
{
   run("new GuiControl(Keyed) { Accelerator = \"shift nosuchkey\"; };");
   OutputCapture capture;
   find("Keyed")->registerAccelerators();
   // The assert stops the test if there is not exactly one line of output, which also makes
   // reading the first entry below valid.
   ASSERT_EQ(1u, capture.texts().size());
   EXPECT_EQ("GuiControl::registerOwnAccelerator - unknown accelerator \"shift nosuchkey\" on Keyed",
             capture.texts()[0]);
}

namespace
{
// The profile's pieces cut from a picture installed under the name.
std::vector<RectI> cutPieces(GuiControlProfile* profile, BitmapArrayPicture& picture, const char* name)
{
   // The picture is taken by non-const reference because its bitmap is given away here. Any change
   // to the pixels must be made before this call.
   TextureManager::installBitmap(name, picture.bitmap.release(), KeepBitmapTexture, false);
   // Interning gives the profile a string that outlives the caller's buffer. The name has to be
   // set before addUser, since a profile holds its texture only while it has users.
   profile->mBitmapName = StringTable::intern(name);
   profile->addUser();
   std::vector<RectI> rects;
   profile->buildBitmapArray();
   for (const RectI& rect : profile->bitmapArrayRects())
      rects.push_back(rect);
   // Pairs with addUser above. The rectangles have been copied out, so the caller's result does
   // not depend on the profile.
   profile->removeUser();
   return rects;
}

// Splits the pieces into rows of perBand; the last row takes what is left, so 8 pieces at 3 per
// band give rows of 3, 3 and 2.
std::vector<std::vector<Point2I>> bandsOf(U32 pieceCount, U32 perBand)
{
   std::vector<std::vector<Point2I>> bands;
   for (U32 i = 0; i < pieceCount; ++i)
   {
      if (i % perBand == 0)
         bands.emplace_back();
      // Widths cycle through 3 to 6 by piece and heights through 4 to 6 by band, so neighbours
      // differ in size and a swapped order would show. Piece 5 at 3 per band is 4 wide (3 + 5 % 4)
      // and 5 high (4 + 1 % 3).
      bands.back().push_back(Point2I(S32(3 + i % 4), S32(4 + (i / perBand) % 3)));
   }
   return bands;
}
} // namespace

TEST_F(GuiTest, BitmapArraysGiveTheirPiecesInReadingOrder)
{
   struct Case
   {
      U32 pieces;
      U32 perBand;
   };
   // 9 fills its bands evenly, while 8, 23 and 36 leave a short last band of 2, 3 and 1 pieces.
   const Case cases[] = {{8, 3}, {9, 3}, {23, 5}, {36, 7}};
   for (const Case& test : cases)
   {
      run("new GuiControlProfile(Cut" + std::to_string(test.pieces) + ");");
      GuiControlProfile* profile = find<GuiControlProfile>(("Cut" + std::to_string(test.pieces)).c_str());
      BitmapArrayPicture picture = makeBitmapArrayPicture(bandsOf(test.pieces, test.perBand), ColorI(255, 0, 255));
      const std::vector<RectI> expected = picture.pieces;
      // Each case gets its own profile and texture name, so no cut can be answered from the
      // rectangles or the bitmap of an earlier one.
      const std::string name = "gui/cut" + std::to_string(test.pieces);
      const std::vector<RectI> rects = cutPieces(profile, picture, name.c_str());
      // Sizes must agree before the loop indexes both lists by the same number.
      ASSERT_EQ(expected.size(), rects.size()) << test.pieces;
      for (size_t i = 0; i < rects.size(); ++i)
         EXPECT_EQ(expected[i], rects[i]) << test.pieces << " piece " << i;
   }
}

TEST_F(GuiTest, BitmapArrayScansStopAtTheEdgesAndSplitAtTheSeparatorColour)
{
   run("new GuiControlProfile(Open); new GuiControlProfile(Split);");
   // The last piece touches the right and bottom edges.
   BitmapArrayPicture open = makeBitmapArrayPicture({{{4, 4}, {5, 4}}, {{4, 3}, {6, 3}}}, ColorI(0, 0, 255), false);
   const std::vector<RectI> expected = open.pieces;
   EXPECT_EQ(expected, cutPieces(find<GuiControlProfile>("Open"), open, "gui/open"));

   // A separator pixel inside a piece splits it there.
   BitmapArrayPicture split = makeBitmapArrayPicture({{{7, 4}}}, ColorI(0, 0, 255));
   // The 7x4 piece starts at (0, 1), below a separator row, so this is the fourth pixel of its top
   // row. The four bytes written are the separator blue with full alpha.
   U8* pixel = split.bitmap->pixelAddress(3, 1);
   pixel[0] = 0;
   pixel[1] = 0;
   pixel[2] = 255;
   pixel[3] = 255;
   const std::vector<RectI> rects = cutPieces(find<GuiControlProfile>("Split"), split, "gui/split");
   ASSERT_EQ(2u, rects.size());
   // The pixel at x = 3 leaves columns 0 to 2 on the left and 4 to 6 on the right, 3 + 1 + 3 = 7.
   // Both halves keep the full height of 4 although only the top row was changed, so that row
   // decides where pieces end.
   EXPECT_EQ(RectI(0, 1, 3, 4), rects[0]);
   EXPECT_EQ(RectI(4, 1, 3, 4), rects[1]);
}

TEST_F(GuiTest, AnUnreadableSeparatorPixelGivesItsErrorAndNoPieces)
{
   run("new GuiControlProfile(Packed);");
   GuiControlProfile* profile = find<GuiControlProfile>("Packed");
   // A 16-bit format, from which the scan cannot read a separator colour. The bitmap is handed to
   // installBitmap and the test does not delete it.
   GBitmap* bitmap = new GBitmap(4, 4, false, GBitmap::RGB565);
   TextureManager::installBitmap("gui/packed", bitmap, KeepBitmapTexture, false);
   profile->mBitmapName = StringTable::intern("gui/packed");
   profile->addUser();
   // Capturing begins after addUser, so only messages from the explicit buildBitmapArray call are
   // compared.
   OutputCapture capture;
   EXPECT_EQ(0, profile->buildBitmapArray());
   EXPECT_EQ(std::vector<std::string>{"Failed to create bitmap array from gui/packed for profile Packed - couldn't "
                                      "ascertain seperator color!"},
             errorTexts(capture));
   profile->removeUser();
}
