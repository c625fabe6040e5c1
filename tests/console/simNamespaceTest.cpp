// Namespace linking of objects: class and superclass fields, object names,
// counted unlinking when objects go, and links that cannot be made.
#include "simTestSupport.h"

#include "console/namespace.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The tests only look up the entry registered with this function and never call it, so the
// returned text is not checked.
const char* kMethod(SimObject*, S32, const char**)
{
   return "k";
}

// Null can mean two things: the object has no namespace, or no entry of that name was found from
// there.
NamespaceEntry* method(SimObject* object, const char* name)
{
   Namespace* space = object->getNamespace();
   return space ? space->findEntry(StringTable::intern(name, false)) : nullptr;
}

// Follows the parent links from the object's nearest namespace to the root, giving for example
// "NsTestK -> SimSet -> SimObject". Without a namespace the text is empty.
std::string chainOf(SimObject* object)
{
   std::string chain;
   for (Namespace* walk = object->getNamespace(); walk; walk = walk->parent())
      chain += std::string(chain.empty() ? "" : " -> ") + walk->displayName();
   return chain;
}

// The object is left unregistered, so a test can still give it a name before registered() adds it
// and its whole chain is checked.
template <class T>
T* withClass(const char* className, const char* superClassName = nullptr)
{
   T* object = new T;
   object->setClassField(className);
   object->setSuperClassField(superClassName);
   return object;
}

class SimNamespaces : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      Con::addStringCommand("NsTestK", "kHello", &kMethod, "()", 2, 2);
   }

   // A failed registration is reported but does not stop the test, and the object is returned
   // either way.
   template <class T>
   T* registered(T* object)
   {
      EXPECT_TRUE(object->addToSimulation());
      return object;
   }
};
} // namespace

TEST_F(SimNamespaces, ClassLinkStaysWhileAnyObjectUsesIt)
{
   SimSet* first = registered(withClass<SimSet>("NsTestK"));
   SimSet* second = registered(withClass<SimSet>("NsTestK"));
   EXPECT_EQ("NsTestK -> SimSet -> SimObject", chainOf(second));
   first->deleteSelf();
   EXPECT_NE(nullptr, method(second, "kHello"));
   // kHello sits in NsTestK itself, but getCount is reached only through the parent link, so this
   // check shows that the link outlived the first object.
   EXPECT_NE(nullptr, method(second, "getCount"));
   second->deleteSelf();

   // With both gone the class namespace is free to hang below another class.
   OutputCapture capture;
   SimGroup* group = registered(withClass<SimGroup>("NsTestK"));
   // The next test gets an error line for the same class on a group while a set still uses it;
   // silence here means the old link was fully given back.
   EXPECT_TRUE(capture.lines().empty());
   EXPECT_STREQ("NsTestK", group->getClassField());
   EXPECT_EQ("NsTestK -> SimGroup -> SimSet -> SimObject", chainOf(group));
   group->deleteSelf();
}

TEST_F(SimNamespaces, FailedLinkClearsTheField)
{
   // This set holds NsTestK below SimSet for the whole test, so the group's wish to have it below
   // SimGroup must fail.
   SimSet* set = registered(withClass<SimSet>("NsTestK"));
   OutputCapture capture;
   SimGroup* group = registered(withClass<SimGroup>("NsTestK"));
   ASSERT_EQ(1U, capture.lines().size());
   EXPECT_EQ("Error: cannot change namespace parent linkage of NsTestK from SimSet to SimGroup.",
             capture.lines()[0].text);
   // Registration itself still succeeds: the group only loses its class field and falls back to
   // the chain of its own type.
   EXPECT_EQ(nullptr, group->getClassField());
   EXPECT_EQ("SimGroup -> SimSet -> SimObject", chainOf(group));
   group->deleteSelf();
   // The set's link was not disturbed by the group's failure.
   EXPECT_NE(nullptr, method(set, "kHello"));
   set->deleteSelf();
}

TEST_F(SimNamespaces, ChainRunsSuperclassClassAndName)
{
   SimSet* set = withClass<SimSet>("NsTestClassA", "NsTestSuperB");
   set->assignName("NsTestNamed");
   registered(set);
   EXPECT_EQ("NsTestNamed -> NsTestClassA -> NsTestSuperB -> SimSet -> SimObject", chainOf(set));
   set->deleteSelf();
   // Deleting the set undoes all three links, but the namespaces themselves remain and can still
   // be found by name.
   EXPECT_EQ(nullptr, Con::findNamespace("NsTestNamed")->parent());
   EXPECT_EQ(nullptr, Con::findNamespace("NsTestClassA")->parent());
   EXPECT_EQ(nullptr, Con::findNamespace("NsTestSuperB")->parent());

   // A plain object links its name but not its class fields.
   SimObject* plain = withClass<SimObject>("NsTestIgnored");
   plain->assignName("NsTestPlain");
   registered(plain);
   EXPECT_EQ("NsTestPlain -> SimObject", chainOf(plain));
   plain->deleteSelf();
}

TEST_F(SimNamespaces, NamesThatWouldLinkANamespaceAboveItselfAreRefused)
{
   OutputCapture capture;
   // The name equals the object's own class. If SimObject became its own parent, the walk in
   // chainOf would never end.
   SimObject* selfNamed = make<SimObject>("SimObject");
   ASSERT_EQ(1U, capture.lines().size());
   EXPECT_EQ("SimObject::assignName - Assigning name 'SimObject' to instance of object with type 'SimObject'. "
             "This can cause namespace linking issues.",
             capture.lines()[0].text);
   EXPECT_EQ("SimObject", chainOf(selfNamed));

   // A set named after the root class would put SimObject below SimSet.
   capture.clear();
   SimSet* set = new SimSet;
   // With this link the chain would run SimObject -> SimSet -> SimObject and so on in a circle.
   set->assignName("SimObject");
   registered(set);
   ASSERT_EQ(1U, capture.lines().size());
   EXPECT_EQ("Error: cannot link namespace SimObject under SimSet, which already derives from it.",
             capture.lines()[0].text);
   EXPECT_EQ("SimSet -> SimObject", chainOf(set));
   EXPECT_NE(nullptr, method(set, "getCount"));
   set->deleteSelf();
   selfNamed->deleteSelf();
   // Deleting objects whose name links were refused must leave the root class as it was, without a
   // parent.
   EXPECT_EQ(nullptr, Con::findNamespace("SimObject")->parent());
}
