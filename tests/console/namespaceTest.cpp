// Namespaces: lookup tables, hiding, class links, sorted lists, completion,
// packages and the backtrace.
#include "consoleTestSupport.h"

#include "console/variableTable.h"
#include "console/namespace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A second binding of a name bound in bindingTest.cpp: the earlier file wins.
SCRIPT_FUNCTION(testDuplicateName, S32, 1, 1, "second")
{
   // The number marks this binding, so a caller can tell from the result which of the two ran.
   return 2;
}

namespace
{
// Three routines with different results, so a test can tell which entry a lookup found, either by
// the routine's address or by calling it.
S32 returnsOne(SimObject*, S32, const char**) { return 1; }
S32 returnsTwo(SimObject*, S32, const char**) { return 2; }
S32 returnsThree(SimObject*, S32, const char**) { return 3; }

// Namespace functions take interned names, so the tests pass every literal through here first.
StringEntry name(const char* text)
{
   return StringTable::intern(text, false);
}

// The null package selects the base layer. Nothing empties the namespace, so it is fresh only
// while no other test uses the same name.
Namespace* freshNamespace(const char* text)
{
   return Namespace::find(name(text), nullptr);
}

// All entries get the same routine. Tests that must tell two owners apart therefore add their
// entries in separate calls with different routines.
void addEntries(Namespace* target, const std::vector<const char*>& names, IntRoutine routine = returnsOne)
{
   for (const char* entryName : names)
      target->addCommand(name(entryName), routine, "()", 0, 0);
}

// The function's own name is argument 0, so a count of 1 means a call without arguments.
std::string callGlobal(const char* function)
{
   const char* argv[] = {function};
   return Con::executeFunction(1, argv);
}
} // namespace

TEST(Namespace, LookupTableSizeFollowsTheVisibleEntries)
{
   struct Case
   {
      U32 entries;
      U32 slots;
   };
   // The size is the entries plus half of them, rounded down, plus 1, and made odd. For 10 that is
   // 10 + 5 + 1 = 16, so 17; for 9 it is 9 + 4 + 1 = 14, so 15; for 100 it is already odd at 151.
   const Case cases[] = {{10, 17}, {9, 15}, {0, 1}, {1, 3}, {100, 151}};
   for (const Case& c : cases)
   {
      // Each case has its own namespace, so the entries of one do not add to the count of the
      // next.
      const std::string nsName = "LookupSize" + std::to_string(c.entries);
      Namespace* target = freshNamespace(nsName.c_str());
      for (U32 i = 0; i < c.entries; ++i)
         addEntries(target, {(nsName + "_entry" + std::to_string(i)).c_str()});
      EXPECT_EQ(c.slots, target->lookupSize()) << c.entries;
      // Looks up every entry once the table is built, so one lost among colliding slots would be
      // noticed.
      for (U32 i = 0; i < c.entries; ++i)
         EXPECT_TRUE(target->findEntry(name((nsName + "_entry" + std::to_string(i)).c_str())));
   }
}

TEST(Namespace, SubclassEntryHidesItsParentsAndTheHiddenOneIsNotCounted)
{
   Namespace* parent = freshNamespace("HideParent");
   Namespace* child = freshNamespace("HideChild");
   addEntries(parent, {"act", "onlyParent"}, returnsOne);
   addEntries(child, {"act"}, returnsTwo);
   ASSERT_TRUE(child->classLinkTo(parent));

   // mNamespace tells who owns the entry found: the child's own "act" wins for the child, while
   // the parent's lookup is untouched by the link.
   EXPECT_EQ(child, child->findEntry(name("act"))->mNamespace);
   EXPECT_EQ(parent, parent->findEntry(name("act"))->mNamespace);
   EXPECT_EQ(parent, child->findEntry(name("onlyParent"))->mNamespace);
   EXPECT_EQ(nullptr, child->findEntry(name("nowhere")));
   // Two visible names: 2 + 1 + 1 = 4, made odd.
   EXPECT_EQ(5u, child->lookupSize());

   // A namespace with no entries of its own borrows its parent's table.
   Namespace* empty = freshNamespace("HideEmptyChild");
   ASSERT_TRUE(empty->classLinkTo(child));
   EXPECT_EQ(child->lookupSize(), empty->lookupSize());
   // Three levels deep, the nearest owner still wins: "act" comes from the child and not from
   // HideParent, which has one too.
   EXPECT_EQ(child, empty->findEntry(name("act"))->mNamespace);
}

TEST(Namespace, LinkConflictIsRefusedAndTheLinkKept)
{
   Namespace* quux = freshNamespace("Quux");
   Namespace* scriptObject = freshNamespace("ScriptObject");
   Namespace* simSet = freshNamespace("SimSet");
   // The parent comes first here, unlike classLinkTo, which is called on the child and given the
   // parent.
   ASSERT_TRUE(Con::chainNamespaces(scriptObject, quux));
   OutputCapture capture;
   // A namespace has one parent at a time, so a link to a different one is refused with an error
   // instead of replacing the first.
   EXPECT_FALSE(Con::chainNamespacesByName("SimSet", "Quux"));
   EXPECT_EQ(std::vector<std::string>{"Error: cannot change namespace parent linkage of Quux from ScriptObject to "
                                      "SimSet."},
             capture.texts());
   EXPECT_EQ(ConsoleLogError, capture.lines()[0].level);
   EXPECT_EQ(scriptObject, quux->parent());

   // Drops the first error, so the next comparison sees only the message of the unlink.
   capture.clear();
   // An unlink has to name the current parent. With another one it fails, and the message reports
   // the parent that is really linked.
   EXPECT_FALSE(quux->unlinkClass(simSet));
   EXPECT_EQ(std::vector<std::string>{"Namespace::unlinkClass - cannot unlink namespace parent linkage for Quux for "
                                      "ScriptObject."},
             capture.texts());
   // Undoes the link made at the start, so Quux does not keep its parent for later tests.
   EXPECT_TRUE(Con::unchainNamespacesByName("ScriptObject", "Quux"));
   EXPECT_EQ(nullptr, quux->parent());
}

TEST(Namespace, LinksAreCounted)
{
   Namespace* parent = freshNamespace("CountParent");
   Namespace* child = freshNamespace("CountChild");
   // Without any link there is nothing to undo, and the call reports that with false.
   EXPECT_FALSE(child->unlinkClass(parent));
   ASSERT_TRUE(child->classLinkTo(parent));
   // Linking again to the same parent is no conflict; it raises the count to 2, and each link then
   // needs its own unlink.
   ASSERT_TRUE(child->classLinkTo(parent));
   EXPECT_EQ(2, child->linkCount());
   EXPECT_TRUE(child->unlinkClass(parent));
   // The first unlink only lowers the count from 2 to 1, so the parent stays.
   EXPECT_EQ(parent, child->parent());
   EXPECT_TRUE(child->unlinkClass(parent));
   EXPECT_EQ(nullptr, child->parent());
   // An unlink with nothing left to undo changes nothing.
   EXPECT_FALSE(child->unlinkClass(parent));
   EXPECT_EQ(0, child->linkCount());
   // Checks that the refused unlink did not push the count below 0: one link and one unlink must
   // again be enough to clear the parent.
   ASSERT_TRUE(child->classLinkTo(parent));
   EXPECT_TRUE(child->unlinkClass(parent));
   EXPECT_EQ(nullptr, child->parent());
}

// A link change drops only the lookups it may reach: a namespace nothing
// derives from and without entries (an object's name) alone; one with
// entries, or one others derive from, every table. Each case looks names up
// through every namespace of the chain before and after the change.
TEST(Namespace, LinkChangesReachEveryLookupThroughTheChangedNamespace)
{
   // Both parents have "act" but with different routines, and only one has "onlyFirst", so a
   // result left over from the wrong parent shows up.
   Namespace* first = freshNamespace("LinkReachFirst");
   Namespace* second = freshNamespace("LinkReachSecond");
   addEntries(first, {"act", "onlyFirst"}, returnsOne);
   addEntries(second, {"act"}, returnsTwo);

   // An object's name: nothing derives from it and it has no entries.
   Namespace* objectName = freshNamespace("LinkReachObject");
   // The lookup comes before the link on purpose: it builds a table that does not know "act",
   // which the link must then make obsolete.
   EXPECT_EQ(nullptr, objectName->findEntry(name("act")));
   const U32 before = Namespace::generation();
   ASSERT_TRUE(objectName->classLinkTo(first));
   // The generation moves even for a leaf without entries, whose link drops no table but its own.
   EXPECT_NE(before, Namespace::generation());
   EXPECT_EQ(returnsOne, objectName->findEntry(name("act"))->mIntRoutine);
   EXPECT_EQ(returnsOne, first->findEntry(name("act"))->mIntRoutine);
   ASSERT_TRUE(objectName->unlinkClass(first));
   EXPECT_EQ(nullptr, objectName->findEntry(name("act")));
   ASSERT_TRUE(objectName->classLinkTo(second));
   EXPECT_EQ(returnsTwo, objectName->findEntry(name("act"))->mIntRoutine);
   // After the move to the second parent, names only the first one had must be gone.
   EXPECT_EQ(nullptr, objectName->findEntry(name("onlyFirst")));
   ASSERT_TRUE(objectName->unlinkClass(second));

   // A namespace another derives from: the one below sees the new parent.
   Namespace* middle = freshNamespace("LinkReachMiddle");
   Namespace* below = freshNamespace("LinkReachBelow");
   ASSERT_TRUE(below->classLinkTo(middle));
   // Fills the table of the lower namespace with a miss. The link made next is on middle, so below
   // must be refreshed without being touched itself.
   EXPECT_EQ(nullptr, below->findEntry(name("act")));
   ASSERT_TRUE(middle->classLinkTo(first));
   EXPECT_EQ(returnsOne, below->findEntry(name("act"))->mIntRoutine);
   ASSERT_TRUE(middle->unlinkClass(first));
   EXPECT_EQ(nullptr, below->findEntry(name("act")));
   // Middle is looked up as well, since dropping only the tables of those below it would leave its
   // own out of date.
   EXPECT_EQ(nullptr, middle->findEntry(name("act")));

   // A namespace with entries of its own, linked and unlinked.
   Namespace* owner = freshNamespace("LinkReachOwner");
   addEntries(owner, {"own"}, returnsThree);
   ASSERT_TRUE(owner->classLinkTo(second));
   // The lookup through the new link must find the parent's entry without losing the one the
   // namespace already had.
   EXPECT_EQ(returnsTwo, owner->findEntry(name("act"))->mIntRoutine);
   EXPECT_EQ(returnsThree, owner->findEntry(name("own"))->mIntRoutine);
   ASSERT_TRUE(owner->unlinkClass(second));
   EXPECT_EQ(nullptr, owner->findEntry(name("act")));

   // Linked twice to one parent, the first unlink changes nothing.
   Namespace* twice = freshNamespace("LinkReachTwice");
   ASSERT_TRUE(twice->classLinkTo(first));
   ASSERT_TRUE(twice->classLinkTo(first));
   ASSERT_TRUE(twice->unlinkClass(first));
   // One of the two links is still in place, so the parent's entries must remain visible; only the
   // second unlink removes them.
   EXPECT_EQ(returnsOne, twice->findEntry(name("act"))->mIntRoutine);
   ASSERT_TRUE(twice->unlinkClass(first));
   EXPECT_EQ(nullptr, twice->findEntry(name("act")));

   // A table borrowed from the parent follows the parent's new entries.
   ASSERT_TRUE(objectName->classLinkTo(first));
   // Looks the name up before it exists, so the borrowed table is in use when the parent gains the
   // entry.
   EXPECT_EQ(nullptr, objectName->findEntry(name("later")));
   addEntries(first, {"later"}, returnsThree);
   EXPECT_EQ(returnsThree, objectName->findEntry(name("later"))->mIntRoutine);
   ASSERT_TRUE(objectName->unlinkClass(first));
}

TEST(Namespace, EntryListIsSortedWithoutLetterCase)
{
   Namespace* parent = freshNamespace("ListParent");
   Namespace* child = freshNamespace("ListChild");
   addEntries(parent, {"Dahlia", "begonia"});
   addEntries(child, {"begonia", "Azalea", "gardenia"});
   ASSERT_TRUE(child->classLinkTo(parent));
   // Five entries were added but four names are listed: the parent's "begonia" is hidden by the
   // child's.
   Vector<NamespaceEntry*> list;
   child->getEntryList(list);
   std::vector<std::string> names;
   for (NamespaceEntry* entry : list)
      names.push_back(entry->mName);
   // A comparison by character code would put "Dahlia" before "begonia", as capitals come first
   // there.
   EXPECT_EQ((std::vector<std::string>{"Azalea", "begonia", "Dahlia", "gardenia"}), names);
   EXPECT_EQ(child, list[1]->mNamespace);
}

TEST(Namespace, CompleteNameBothWays)
{
   Namespace* target = freshNamespace("CompletionNames");
   addEntries(target, {"setPosition", "setPriority", "setPaused", "getPosition", "SETpivot"});
   struct Case
   {
      // The text shown now: either what was typed or the completion offered last.
      const char* previous;
      // How many leading letters of previous were typed. Only these select the candidates; the
      // rest just marks the place to go on from.
      U32 typed;
      bool forward;
      const char* expected;
   };
   // For "setP" the candidates, without letter case, are setPaused, SETpivot, setPosition and
   // setPriority. Going forward gives the next one after previous and going backward the one
   // before it; from the bare "setP" backward starts at the last. Past either end the result is
   // null, with no wrap to the other side.
   const Case cases[] = {
      {"setP", 4, true, "setPaused"},
      {"setPaused", 4, true, "SETpivot"},
      {"SETpivot", 4, true, "setPosition"},
      {"setPriority", 4, true, nullptr},
      {"setP", 4, false, "setPriority"},
      {"setPriority", 4, false, "setPosition"},
      {"setPaused", 4, false, nullptr},
      {"xyz", 3, true, nullptr},
      {"get", 3, true, "getPosition"},
   };
   for (const Case& c : cases)
   {
      const char* found = target->completeName(c.previous, c.typed, c.forward);
      if (c.expected)
         EXPECT_STREQ(c.expected, found) << c.previous << (c.forward ? " forward" : " backward");
      else
         EXPECT_EQ(nullptr, found) << c.previous << (c.forward ? " forward" : " backward");
   }
}

TEST(Package, ActivePackageWinsAndTheEarlierEntryReturns)
{
   // The limits of 1 and 1 count the function's own name, so they allow no arguments.
   Namespace::globalScope()->addCommand(name("pkgTestF"), returnsOne, "()", 1, 1);
   // A null namespace name with a package name means the package's layer over the global
   // functions. The entry stays out of sight until the package is activated.
   Namespace::find(nullptr, name("PkgP"))->addCommand(name("pkgTestF"), returnsTwo, "()", 1, 1);
   Namespace::find(nullptr, name("PkgQ"))->addCommand(name("pkgTestF"), returnsThree, "()", 1, 1);
   // Having a layer is enough to be a package; it need not be active yet.
   EXPECT_TRUE(Namespace::isPackage(name("PkgP")));
   EXPECT_FALSE(Namespace::isPackage(name("PkgNever")));

   EXPECT_EQ("1", callGlobal("pkgTestF"));
   Namespace::activatePackage(name("PkgP"));
   EXPECT_EQ("2", callGlobal("pkgTestF"));
   Namespace::activatePackage(name("PkgQ"));
   // The package activated last lies on top, so Q hides P's version, which in turn hides the base
   // one.
   EXPECT_EQ("3", callGlobal("pkgTestF"));
   EXPECT_EQ(2u, Namespace::activePackageCount());

   // Deactivating P takes Q with it.
   Namespace::deactivatePackage(name("PkgP"));
   EXPECT_EQ(0u, Namespace::activePackageCount());
   EXPECT_EQ("1", callGlobal("pkgTestF"));

   Namespace::activatePackage(name("PkgP"));
   // A second activation changes nothing and is not counted, so the single deactivation below is
   // enough.
   Namespace::activatePackage(name("PkgP"));
   EXPECT_EQ(1u, Namespace::activePackageCount());
   Namespace::deactivatePackage(name("PkgP"));
   EXPECT_EQ("1", callGlobal("pkgTestF"));
}

TEST(Package, AtMost512AreActive)
{
   // These names have no entries at all, yet each activation takes up a place.
   for (int i = 0; i < 512; ++i)
      Namespace::activatePackage(name(("Pk" + std::to_string(i)).c_str()));
   EXPECT_EQ(512u, Namespace::activePackageCount());
   OutputCapture capture;
   Namespace::activatePackage(name("Pk512"));
   EXPECT_EQ(std::vector<std::string>{"ActivatePackage(Pk512) failed - Max package limit reached: 512"},
             capture.texts());
   // The refusal is reported as an ordinary line, not as a warning or an error.
   EXPECT_EQ(ConsoleLogNormal, capture.lines()[0].level);
   EXPECT_EQ(512u, Namespace::activePackageCount());
   // The first one activated lies at the bottom, so removing it takes the other 511 along and
   // leaves no package active for later tests.
   Namespace::deactivatePackage(name("Pk0"));
   EXPECT_EQ(0u, Namespace::activePackageCount());
}

TEST(Package, DeclarationBetweenUnlinkAndRelinkLandsInTheBaseLayer)
{
   Namespace* base = freshNamespace("LayeredClass");
   addEntries(base, {"speak"}, returnsOne);
   // The same class name with a package name gives that package's layer of the class, a separate
   // namespace from base.
   Namespace::find(name("LayeredClass"), name("PkgLayer"))->addCommand(name("speak"), returnsTwo, "()", 0, 0);
   Namespace::activatePackage(name("PkgLayer"));
   EXPECT_EQ(returnsTwo, base->findEntry(name("speak"))->mIntRoutine);

   // Takes the packages off without forgetting them: the count falls to 0, and relinkPackages
   // brings the same one back without being told its name.
   Namespace::unlinkPackages();
   EXPECT_EQ(0u, Namespace::activePackageCount());
   EXPECT_EQ(returnsOne, base->findEntry(name("speak"))->mIntRoutine);
   // Declared while no package lies on top, so it replaces the base version and not the package's.
   addEntries(base, {"speak"}, returnsThree);
   Namespace::relinkPackages();
   EXPECT_EQ(1u, Namespace::activePackageCount());

   // The package's version still wins; the new declaration replaced the base one.
   EXPECT_EQ(returnsTwo, base->findEntry(name("speak"))->mIntRoutine);
   // Only with the package gone can the base entry be seen, which shows that the new declaration
   // did land there.
   Namespace::deactivatePackage(name("PkgLayer"));
   EXPECT_EQ(returnsThree, base->findEntry(name("speak"))->mIntRoutine);
}

TEST(Package, GenerationChangesOnEntriesLinksAndPackages)
{
   Namespace* target = freshNamespace("GenerationClass");
   U32 generation = Namespace::generation();
   // Moves the remembered value on with every call, so each check covers only what happened since
   // the one before.
   const auto changed = [&generation]() {
      const bool result = Namespace::generation() != generation;
      generation = Namespace::generation();
      return result;
   };
   // A lookup, even the first one through a new namespace, must not count as a change, or caches
   // tied to the generation would never stay valid.
   target->findEntry(name("anything"));
   EXPECT_FALSE(changed());
   addEntries(target, {"newEntry"});
   EXPECT_TRUE(changed());
   // The package has no entries, but switching it on or off still changes the generation.
   Namespace::activatePackage(name("PkgGeneration"));
   EXPECT_TRUE(changed());
   Namespace::deactivatePackage(name("PkgGeneration"));
   EXPECT_TRUE(changed());
   ASSERT_TRUE(target->classLinkTo(freshNamespace("GenerationParent")));
   EXPECT_TRUE(changed());
   target->addGroupEntry("GenerationGroup", "grouped");
   EXPECT_TRUE(changed());
}

// A group without a description takes the last one given in its own
// namespace, whatever other namespaces were given meanwhile; before any, it
// has none.
TEST(Namespace, AnUndescribedGroupTakesItsNamespacesLastDescription)
{
   Namespace* first = freshNamespace("GroupDescriptionsFirst");
   Namespace* second = freshNamespace("GroupDescriptionsSecond");
   // Own entries are listed newest first.
   const auto lastGroupUsage = [](Namespace* space) -> const char* {
      // The newest entry comes first, so the first marker met is the group added last.
      for (NamespaceEntry* entry = space->ownEntries(); entry; entry = entry->mNext)
         if (entry->mKind == NamespaceEntry::GroupMarker)
            return entry->mUsage;
      // A text of its own, so a missing group is not confused with a group whose description is
      // null.
      return "(no group)";
   };
   // Added before this namespace has any description, so there is nothing to take over.
   second->addGroupEntry("Opening", nullptr);
   EXPECT_EQ(nullptr, lastGroupUsage(second));
   first->addGroupEntry("Described", "first's");
   second->addGroupEntry("Described", "second's");
   // At this point the last description given anywhere is "second's". Getting "first's" shows that
   // the last one is remembered for each namespace and not once for all.
   first->addGroupEntry("Undescribed", nullptr);
   EXPECT_STREQ("first's", lastGroupUsage(first));
   second->addGroupEntry("Undescribed", nullptr);
   EXPECT_STREQ("second's", lastGroupUsage(second));
}

// Objects coming and going relink their names' namespaces all the time: that
// reaches a call site's cache only where a site caches from that namespace.
TEST(Namespace, CallSiteGenerationIgnoresRelinkedNamesNoSiteCaches)
{
   Namespace* parent = freshNamespace("SiteGenerationClass");
   // Must come before the baseline is read below, since adding entries moves the call-site
   // generation itself.
   addEntries(parent, {"act"});
   Namespace* uncached = freshNamespace("SiteGenerationUncachedName");
   Namespace* cached = freshNamespace("SiteGenerationCachedName");
   // Stands in for a call site that caches from this namespace; it is the only difference between
   // the two names.
   cached->markCachedBySite();

   U32 sites = Namespace::callSiteGeneration();
   const auto sitesChanged = [&sites]() {
      const bool result = Namespace::callSiteGeneration() != sites;
      sites = Namespace::callSiteGeneration();
      return result;
   };
   const U32 before = Namespace::generation();
   ASSERT_TRUE(uncached->classLinkTo(parent));
   // The general generation still moves. Only the one call sites watch stays put, so lookups are
   // refreshed while site caches survive.
   EXPECT_NE(before, Namespace::generation());
   EXPECT_FALSE(sitesChanged());
   // Leaving the call sites alone must not leave the lookup stale: the linked entry is found, and
   // after the unlink it is gone again.
   EXPECT_EQ(returnsOne, uncached->findEntry(name("act"))->mIntRoutine);
   ASSERT_TRUE(uncached->unlinkClass(parent));
   EXPECT_FALSE(sitesChanged());
   EXPECT_EQ(nullptr, uncached->findEntry(name("act")));

   ASSERT_TRUE(cached->classLinkTo(parent));
   EXPECT_TRUE(sitesChanged());
   ASSERT_TRUE(cached->unlinkClass(parent));
   EXPECT_TRUE(sitesChanged());

   // A namespace others derive from, or one with entries, reaches further.
   Namespace* child = freshNamespace("SiteGenerationChild");
   // The child is itself a leaf without entries, so this link does not reach the sites. It does
   // give uncached a namespace below it, which is what changes the outcome of the next link.
   ASSERT_TRUE(child->classLinkTo(uncached));
   EXPECT_FALSE(sitesChanged());
   // The same link as at the start of the test, but now the child's lookups run through it, so the
   // sites must be told.
   ASSERT_TRUE(uncached->classLinkTo(parent));
   EXPECT_TRUE(sitesChanged());
   // No site caches from this namespace either, but a new entry moves the call-site generation
   // regardless.
   addEntries(freshNamespace("SiteGenerationEntries"), {"own"});
   EXPECT_TRUE(sitesChanged());
   Namespace::activatePackage(name("PkgSiteGeneration"));
   EXPECT_TRUE(sitesChanged());
   Namespace::deactivatePackage(name("PkgSiteGeneration"));
   EXPECT_TRUE(sitesChanged());
}

TEST(Namespace, BacktraceNamesTheNamedFramesOutermostFirst)
{
   OutputCapture capture;
   gEvalState.pushFrame(name("a"), Namespace::globalScope());
   // A frame without a name of its own. The backtrace leaves it out, yet it needs its own
   // popFrame, hence three pops for two named frames.
   gEvalState.pushFrameRef(0);
   gEvalState.pushFrame(name("b"), freshNamespace("Ns"));
   Namespace::backtraceText();
   gEvalState.popFrame();
   gEvalState.popFrame();
   gEvalState.popFrame();
   // With the frames gone only the prefix is printed. This relies on no other frame being left on
   // the stack when the test starts.
   Namespace::backtraceText();
   // A frame in the global scope appears by its function name alone, one in a namespace as Ns::b.
   EXPECT_EQ((std::vector<std::string>{"BackTrace: ->a->Ns::b", "BackTrace: "}), capture.texts());
}
