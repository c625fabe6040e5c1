// The object inspector on a canvas without a window: the groups and rows it
// builds from a class's field records, the row made for each console type,
// the dynamic-field group's refresh, a check box clicked through posted
// input, and the GUI editor told around a control's field change, also when
// its callback deletes what the inspector shows; the inspector emptied when
// the object it shows is deleted.
#include "audio/audioDataBlockPtr.h"
#include "audio/audioDescription.h"
#include "console/consoleTypes.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorDynamicGroup.h"
#include "gui/editor/guiInspectorTypes.h"
#include "gui/support/windowlessCanvas.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A script class with one field of each interesting kind is put through the real inspector, and
// the tests read back the controls it built. The fixture creates profiles, a screen and an
// inspector by script; a test then creates an object, calls inspect() and compares groups, rows
// and edit controls as flat strings. Objects are looked up by script name when needed, while weak
// pointers watch those expected to die. The second fixture adds a GUI editor over the same screen,
// so it depends on the first one's setup having run. Its tests drive a row's apply() and watch the
// callbacks before and after the change.
const EnumNameTable::Entry ModeEntries[] = {{2, "Zigzag"}, {0, "Along"}, {1, "Middle"}};
// The entries are deliberately not in value order: the enum pop-up is expected to list "Zigzag:2
// Along:0 Middle:1", which proves that it keeps the table's order and uses the enum value, not the
// position, as the entry's id.
const EnumNameTable ModeTable = {3, ModeEntries};
} // namespace

// Fields outside groups, an array, a deprecated field, and two groups of one
// name around a third.
class InspectedThing : public SimObject
{
   DECLARE_SCRIPT_CLASS(InspectedThing, SimObject);

public:
   static void declareFields()
   {
      // The inherited fields come first, yet the inspector is expected to show "General", which
      // holds the ungrouped fields below, ahead of the inherited groups.
      Parent::declareFields();
      // Everything registered before the first openFieldGroup lies outside a group and ends up
      // under "General". A field moved below that call changes the expected captions and row
      // names.
      registerField("loose", TypeS32, fieldOffset(&InspectedThing::mLoose));
      registerField("flag", TypeBool, fieldOffset(&InspectedThing::mFlag));
      // An element count of 1 gives a single row named "mode" without an index, whereas the count
      // of 10 on the next field gives "slot0" to "slot9". The enum table travels with the field
      // record.
      registerFieldArray("mode", TypeEnum, fieldOffset(&InspectedThing::mMode), 1, &ModeTable);
      registerFieldArray("slot", TypeS32, fieldOffset(&InspectedThing::mSlots), 10);
      registerDeprecatedField("retired");
      openFieldGroup("Looks");
      registerField("tint", TypeColorI, fieldOffset(&InspectedThing::mTint));
      registerField("look", TypeGuiProfile, fieldOffset(&InspectedThing::mLook));
      closeFieldGroup("Looks");
      openFieldGroup("Sound");
      registerField("description", TypeAudioDescriptionPtr, fieldOffset(&InspectedThing::mDescription));
      closeFieldGroup("Sound");
      // The name differs from "Looks" in letter case alone, and its field still joins that group:
      // the expected rows there are tint, look and file, with the Sound group registered in
      // between.
      openFieldGroup("looks");
      registerField("file", TypeFilename, fieldOffset(&InspectedThing::mFile));
      closeFieldGroup("looks");
   }

   S32 mLoose = 0;
   bool mFlag = false;
   // Holds the enum's value, not its position in the table: 0 is "Along", although that is the
   // second entry.
   S32 mMode = 0;
   S32 mSlots[10] = {};
   ColorI mTint = ColorI(0, 0, 0, 255);
   GuiProfilePtr mLook;
   AudioDataBlockPtr<AudioDescription> mDescription;
   StringEntry mFile = nullptr;
};
DEFINE_SCRIPT_CLASS(InspectedThing);

// A datablock class below the one the description field names.
class LoudDescription : public AudioDescription
{
   // The class adds nothing of its own. It exists so that a datablock of a derived class has to
   // turn up in the pop-up of a field typed for the base class.
   DECLARE_SCRIPT_CLASS(LoudDescription, AudioDescription);
};
DEFINE_SCRIPT_CLASS_IN_GROUPS(LoudDescription, 1, AbstractClassRep::DataBlockClass);

namespace
{
class InspectorTest : public WindowlessCanvasTest
{
protected:
   // The canvas gets its size before the screen becomes its content, and the profiles are created
   // before the controls. The profile names also serve as test data, because the row for a profile
   // field lists every one of them; another profile here changes the list expected in
   // EachConsoleTypeGetsItsRow.
   void SetUp() override
   {
      WindowlessCanvasTest::SetUp();
      canvas()->resize(Point2I(0, 0), Point2I(640, 480));
      run("new GuiControlProfile(GuiDefaultProfile) { modal = 1; };"
          "new GuiControlProfile(InspectorTypeCheckboxProfile) { modal = 1; };"
          "new GuiControlProfile(zebraProfile) {}; new GuiControlProfile(Apple) {};"
          "new GuiControl(Screen) { extent = \"640 480\";"
          "  new GuiInspector(Insp) { position = \"0 0\"; extent = \"400 20\"; };"
          "};"
          "Canvas.setContent(Screen);"
          "$log = \"\";"
          "function logged(%what) { $log = trim($log SPC %what); }");
      takeLog();
   }

   // The lookup is repeated on each call instead of keeping a pointer, because some tests delete
   // the inspector together with its screen. The callback test checks the result for null for that
   // reason.
   GuiInspector* inspector() const { return find<GuiInspector>("Insp"); }

   // Joining the names into one string lets a single comparison cover which groups exist, how many
   // there are and their order.
   static std::string captions(const Vector<GuiInspectorGroup*>& groups)
   {
      std::string text;
      for (GuiInspectorGroup* group : groups)
         text += std::string("[") + group->getGroupName() + "]";
      return text;
   }

   // The comparison is exact, so "looks" finds nothing even though fields registered under that
   // spelling are shown in "Looks". A missing group gives null, which rowNames() does not check
   // for.
   GuiInspectorGroup* group(const char* name) const
   {
      for (GuiInspectorGroup* candidate : inspector()->groups())
         if (std::string(candidate->getGroupName()) == name)
            return candidate;
      return nullptr;
   }

   // Each name is followed by a space, the last one too, so expected strings end in a space. The
   // group must not be null.
   static std::string rowNames(GuiInspectorGroup* group)
   {
      std::string text;
      for (GuiInspectorField* row : group->rows())
         text += std::string(row->getFieldName()) + " ";
      return text;
   }

   // "text:id" of each entry, in list order.
   static std::string entries(GuiControl* control)
   {
      // A control of another kind gives a marker text, while a pop-up without entries gives an
      // empty string. The test with the unknown datablock class needs that difference to show that
      // the pop-up exists and is merely empty.
      GuiPopUpMenuCtrl* popUp = dynamic_cast<GuiPopUpMenuCtrl*>(control);
      if (!popUp)
         return "(no pop-up)";
      std::string text;
      for (U32 i = 0; i < popUp->size(); ++i)
         text += popUp->entry(i).text + ":" + std::to_string(popUp->entry(i).id) + " ";
      return text;
   }

   // Null means that either the group or the row in it is missing, so callers assert on the result
   // before using it where a failure should be reported cleanly.
   GuiInspectorField* row(const char* groupName, const char* fieldName) const
   {
      GuiInspectorGroup* owner = group(groupName);
      return owner ? owner->findField(fieldName) : nullptr;
   }
};

TEST_F(InspectorTest, GroupsFollowTheClassFieldGroupsAndRowsEachElement)
{
   run("new InspectedThing(Thing);");
   inspector()->inspect(find<SimObject>("Thing"));

   EXPECT_EQ(captions(inspector()->groups()), "[General][SimBase][Namespace Linking][Looks][Sound][Dynamic Fields]");
   // Two groups of one name are one group; the array is one row per element;
   // the deprecated field has none.
   EXPECT_EQ(rowNames(group("General")), "loose flag mode slot0 slot1 slot2 slot3 slot4 slot5 slot6 slot7 slot8 slot9 ");
   EXPECT_EQ(rowNames(group("Looks")), "tint look file ");
   EXPECT_EQ(rowNames(group("Sound")), "description ");
   // The element index is part of the caption as well as of the field name.
   EXPECT_EQ(row("General", "slot9")->getCaption(), std::string("slot9"));
   EXPECT_EQ(inspector()->getInspectObject(), find<SimObject>("Thing"));
   EXPECT_EQ(eval("Insp.getInspectObject()"), eval("Thing.getId()"));

   // A plain object's fields all lie in groups: "General" is deleted again.
   run("new SimObject(Plain);");
   // Inspecting an object of another class replaces the whole set of groups. The check on Thing
   // below shows that switching away from an object leaves the object itself alive.
   inspector()->inspect(find<SimObject>("Plain"));
   EXPECT_EQ(captions(inspector()->groups()), "[SimBase][Namespace Linking][Dynamic Fields]");
   EXPECT_EQ(eval("isObject(Thing)"), "1");
}

TEST_F(InspectorTest, EachConsoleTypeGetsItsRow)
{
   // Two datablocks have the field's own class, one a derived class and one an unrelated class;
   // the last must be absent from the list. Names of mixed letter case make the sort order
   // visible: descending without regard to case gives Gamma, beta, Alpha, while a plain byte
   // comparison would put beta first.
   run("datablock AudioDescription(beta) { volume = 1; }; datablock AudioDescription(Alpha) { volume = 1; };"
       "datablock LoudDescription(Gamma) { volume = 1; }; datablock AudioProfile(NotADescription) { preload = 0; };"
       "new InspectedThing(Thing) { mode = \"Middle\"; };");
   inspector()->inspect(find<SimObject>("Thing"));

   struct Case
   {
      const char* group;
      const char* field;
      const char* rowClass;
      const char* editClass;
   };
   // The row class and the class of its edit control vary separately: a colour and a file name
   // have row classes of their own but are edited as text, while enums, profiles and datablocks
   // share the pop-up.
   const Case cases[] = {
      {"General", "loose", "GuiInspectorField", "GuiTextEditCtrl"},
      {"General", "slot3", "GuiInspectorField", "GuiTextEditCtrl"},
      {"General", "flag", "GuiInspectorTypeCheckBox", "GuiCheckBoxCtrl"},
      {"General", "mode", "GuiInspectorTypeEnum", "GuiPopUpMenuCtrl"},
      {"Looks", "tint", "GuiInspectorTypeColorI", "GuiTextEditCtrl"},
      {"Looks", "look", "GuiInspectorTypeGuiProfile", "GuiPopUpMenuCtrl"},
      {"Looks", "file", "GuiInspectorTypeFileName", "GuiTextEditCtrl"},
      {"Sound", "description", "GuiInspectorDatablockField", "GuiPopUpMenuCtrl"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.field);
      GuiInspectorField* field = row(c.group, c.field);
      // Stops the test here, since the following lines dereference the row.
      ASSERT_NE(field, nullptr);
      EXPECT_STREQ(field->getClassName(), c.rowClass);
      ASSERT_NE(field->getEditControl(), nullptr);
      EXPECT_STREQ(field->getEditControl()->getClassName(), c.editClass);
      // The edit control's name is built from its class, the object's id and the field. For an
      // object with id 1234, slot3 gives "IE_GuiTextEditCtrl_1234_slot3_Field", so the array index
      // keeps the elements apart.
      const std::string name =
         std::string("IE_") + c.editClass + "_" + eval("Thing.getId()") + "_" + c.field + "_Field";
      // Both sides are interned strings, so comparing the pointers is enough; without intern() the
      // right side would be a different address with the same text.
      EXPECT_EQ(field->getEditControl()->getName(), StringTable::intern(name.c_str()));
   }

   // The object stores 1 for "Middle", and the pop-up must show the name belonging to that value.
   GuiPopUpMenuCtrl* mode = dynamic_cast<GuiPopUpMenuCtrl*>(row("General", "mode")->getEditControl());
   EXPECT_EQ(std::string(mode->getText()), "Middle");
   EXPECT_EQ(entries(mode), "Zigzag:2 Along:0 Middle:1 ");
   // Profiles ascending, datablocks of the class and below descending.
   EXPECT_EQ(entries(row("Looks", "look")->getEditControl()),
             "Apple:0 GuiDefaultProfile:0 InspectorTypeCheckboxProfile:0 zebraProfile:0 ");
   EXPECT_EQ(entries(row("Sound", "description")->getEditControl()), "Gamma:0 beta:0 Alpha:0 ");
}

TEST_F(InspectorTest, ADatablockRowOfAnUnknownClassWarnsOnceAndListsNothing)
{
   run("datablock AudioDescription(Alpha) { volume = 1; }; new InspectedThing(Thing);");
   inspector()->inspect(find<SimObject>("Thing"));
   GuiInspectorGroup* sound = group("Sound");
   // The record of the real "description" field is borrowed, so that the unknown class name given
   // to the row is the one thing out of order.
   const AbstractClassRep::FieldRecord* description =
      InspectedThing::ownClassRep()->findFieldEntry(StringTable::intern("description"));

   // Capturing begins after inspect(), so the rows that the inspector built itself add nothing to
   // the count.
   OutputCapture output;
   GuiInspectorDatablockField* field = new GuiInspectorDatablockField("NoSuchBlock");
   // The row is built by hand in this order: object, group and field record are set, then it is
   // registered, and finally it joins the group's stack. The null is the array element, as the
   // field is no array.
   field->setTarget(find<SimObject>("Thing"));
   field->setGroup(sound);
   field->setField(description, nullptr);
   ASSERT_TRUE(field->addToSimulation());
   sound->getContentStack()->addObject(field);
   U32 warnings = 0;
   // The whole line has to match, and each match adds one. A total of 1 at the end rules out both
   // a missing warning and a repeated one.
   for (const std::string& line : output.texts())
      warnings += line == "GuiInspectorDatablockField::setClassName - no class 'NoSuchBlock' found!";
   EXPECT_EQ(warnings, 1u);
   EXPECT_EQ(entries(field->getEditControl()), "");
}

TEST_F(InspectorTest, ARefreshRebuildsDynamicRowsSortedAndDeletesTheOldOnes)
{
   run("new InspectedThing(Thing) { zeta = 1; };");
   inspector()->inspect(find<SimObject>("Thing"));
   GuiInspectorGroup* dynamic = group("Dynamic Fields");
   ASSERT_NE(dynamic, nullptr);
   EXPECT_EQ(rowNames(dynamic), "zeta ");
   // The weak pointer turns null when the row is deleted, so it can be checked after the refresh,
   // when a raw pointer would dangle.
   SafeObjectPtr oldRow(dynamic->rows()[0]);

   // The names are added in the order zeta, beta, Alpha, the reverse of the sorted order, so rows
   // listed by creation would fail. The change to loose covers a static row in the same refresh.
   run("Thing.beta = 2; Thing.Alpha = 3; Thing.loose = 7;");
   inspector()->inspect(find<SimObject>("Thing"));
   // Inspecting the same object again keeps the group object and replaces just the rows inside it.
   EXPECT_EQ(group("Dynamic Fields"), dynamic);
   EXPECT_EQ(rowNames(dynamic), "Alpha beta zeta ");
   EXPECT_EQ(oldRow.get(), nullptr);
   // The add row stays last in the stack.
   GuiStackControl* stack = dynamic->getContentStack();
   // Three dynamic rows and the add row make four; the cast below fails on the last one because it
   // is not a dynamic field's row.
   EXPECT_EQ(stack->count(), 4u);
   EXPECT_EQ(dynamic_cast<GuiInspectorDynamicField*>(stack->last()), nullptr);
   // Static rows are refreshed in place.
   GuiTextEditCtrl* loose = dynamic_cast<GuiTextEditCtrl*>(row("General", "loose")->getEditControl());
   EXPECT_EQ(std::string(loose->getText()), "7");
}

// Deleting the object shown empties the inspector; deleting one it showed
// before changes nothing.
TEST_F(InspectorTest, DeletingTheInspectedObjectEmptiesTheInspector)
{
   // Before is inspected first and then replaced by Thing, which makes it a former object whose
   // deletion must not reach the inspector any more.
   run("new InspectedThing(Thing) { zeta = 1; }; new InspectedThing(Before);");
   inspector()->inspect(find<SimObject>("Before"));
   inspector()->inspect(find<SimObject>("Thing"));
   ASSERT_EQ(captions(inspector()->groups()), "[General][SimBase][Namespace Linking][Looks][Sound][Dynamic Fields]");
   // One static row and one dynamic row are watched, as the two kinds live in different groups and
   // both have to be deleted.
   SafeObjectPtr shownRow(row("General", "loose"));
   SafeObjectPtr dynamicRow(group("Dynamic Fields")->rows()[0]);

   run("Before.delete();");
   EXPECT_EQ(inspector()->groups().count(), 6u) << "a former object's deletion leaves the rows";

   run("Thing.delete();");
   EXPECT_TRUE(inspector()->groups().isEmpty());
   EXPECT_EQ(inspector()->count(), 0u);
   EXPECT_EQ(shownRow.get(), nullptr);
   EXPECT_EQ(dynamicRow.get(), nullptr);
   EXPECT_EQ(eval("Insp.getInspectObject()"), "");
   // Drawing a frame after the deletion would touch any row or group still referenced by the
   // canvas.
   canvas()->renderFrame(true, false);

   // The next object is shown as any other.
   run("new InspectedThing(After);");
   inspector()->inspect(find<SimObject>("After"));
   EXPECT_EQ(captions(inspector()->groups()), "[General][SimBase][Namespace Linking][Looks][Sound][Dynamic Fields]");
}

// The screen holding the inspector, inspected and deleted, takes the
// inspector with it; frames go on.
TEST_F(InspectorTest, DeletingTheInspectedScreenThatHoldsTheInspectorEndsBoth)
{
   // The inspector is a child of Screen, so it shows its own ancestor. Deleting Screen therefore
   // reaches it in two ways at once: as the object shown and as the parent being torn down.
   inspector()->inspect(find<SimObject>("Screen"));
   ASSERT_FALSE(inspector()->groups().isEmpty());
   run("Screen.delete();");
   EXPECT_EQ(eval("isObject(Screen) SPC isObject(Insp)"), "0 0");
   canvas()->renderFrame(true, false);
}

TEST_F(InspectorTest, ClickingTheCheckBoxStoresOneAndZero)
{
   run("new InspectedThing(Thing);");
   inspector()->inspect(find<SimObject>("Thing"));
   GuiControl* box = row("General", "flag")->getEditControl();
   ASSERT_NE(box, nullptr);
   // The flag starts as false, so the first click has to store 1 and the second, on the same box,
   // 0.
   for (const char* expected : {"1", "0"})
   {
      // Each click runs the canvas's frame of input, so the layout is current.
      const Point2I centre = box->toGlobalCoords(Point2I(box->getExtent().x / 2, box->getExtent().y / 2));
      moveTo(centre.x, centre.y);
      press();
      release();
      EXPECT_EQ(eval("Thing.flag"), expected);
   }
}

class EditorInspectorTest : public InspectorTest
{
protected:
   // The base setup must run first, because it creates Screen and defines logged(). The editor is
   // added to Screen after the inspector and covers the whole 640 by 480 area. Each callback logs
   // the control's position at the moment it runs, which tells whether it came before or after the
   // change.
   void SetUp() override
   {
      InspectorTest::SetUp();
      run("Screen.add(new GuiControl(Edited) { position = \"300 300\"; extent = \"40 30\"; });"
          "Screen.add(new GuiEditCtrl(Ed) { extent = \"640 480\"; });"
          "Ed.setRoot(Screen); Ed.select(Edited);"
          "function Ed::onControlInspectPreApply(%this, %c) { logged(\"pre:\" @ %c.position); }"
          "function Ed::onControlInspectPostApply(%this, %c) { logged(\"post:\" @ %c.position); }");
      takeLog();
   }
};

TEST_F(EditorInspectorTest, ApplyingAControlsFieldTellsTheEditorAroundTheChange)
{
   GuiEditCtrl* editor = find<GuiEditCtrl>("Ed");
   // The notifications concern the active editor, so this precondition is checked first. The cast
   // brings both sides to the same base pointer type for the comparison.
   ASSERT_EQ(GuiActiveEditor::active(), static_cast<GuiActiveEditor*>(editor));
   inspector()->inspect(find<SimObject>("Edited"));
   GuiInspectorField* position = row("GuiControl", "position");
   ASSERT_NE(position, nullptr);
   // The row is addressed by its id, and the call goes through the script method instead of the
   // C++ one.
   run(std::string(position->idText()) + ".apply(\"310 320\");");
   // The pre callback still sees 300 300 and the post callback already sees 310 320, so the order
   // and the moment of both calls are checked together.
   EXPECT_EQ(takeLog(), "pre:300 300 post:310 320");
   EXPECT_EQ(eval("Edited.position"), "310 320");
}

// A callback that deletes the inspected control, the editor's content or the
// editor: the apply stops quietly and frames and input go on.
TEST_F(EditorInspectorTest, CallbacksThatDeleteWhatTheInspectorShowsStopTheApplyQuietly)
{
   const char* const victims[] = {"Edited", "Screen", "Ed"};
   for (const char* callback : {"onControlInspectPreApply", "onControlInspectPostApply"})
   {
      for (const char* victim : victims)
      {
         SCOPED_TRACE(std::string(callback) + " deletes " + victim);
         // Two callbacks times three victims make six runs, each in a fresh world. The framework's
         // own SetUp pairs with the first TearDown here, and the last SetUp here with the
         // framework's TearDown, so the calls stay balanced.
         TearDown();
         SetUp();
         // This replaces the logging version of the one callback and leaves the other as it was.
         // The isObject check makes a further call harmless once the victim is gone.
         run(std::string("function Ed::") + callback + "(%this, %c) { if (isObject(" + victim + ")) " + victim +
             ".delete(); }");
         inspector()->inspect(find<SimObject>("Edited"));
         GuiInspectorField* position = row("GuiControl", "position");
         ASSERT_NE(position, nullptr);
         run(std::string(position->idText()) + ".apply(\"310 320\");");
         // The point lies inside the edited control's first rectangle, x 300 to 340 and y 300 to
         // 330, so the click goes where a deleted control used to be.
         moveTo(310, 310);
         press();
         release();
         canvas()->renderFrame(true, false);
         EXPECT_EQ(eval("isObject(" + std::string(victim) + ")"), "0");
         // Deleting Screen takes the inspector along, and there is nothing left to ask. Otherwise
         // the shown object must be null after deleting Edited, and still set after deleting Ed,
         // which is not what the inspector shows.
         if (GuiInspector* live = inspector())
         {
            EXPECT_EQ(live->getInspectObject() == nullptr, std::string(victim) != "Ed");
         }
      }
   }
}
} // namespace
