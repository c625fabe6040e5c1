// The script side of the behavior self-test: the methods of the behavior's
// class and of its parent class, each answering true.
//
// A template's instances find their methods in the namespace named after the
// template ("aTestTemplate" in the test), which the template's registration
// links under BehaviorTemplate; the two methods the test calls there lead to
// the behavior's class and its parent.
function UnitTestBehavior::test(%this)
{
   return true;
}

function UnitTestBehaviorParent::parent_test(%this)
{
   return true;
}

function aTestTemplate::test(%this)
{
   return UnitTestBehavior::test(%this);
}

function aTestTemplate::parent_test(%this)
{
   return UnitTestBehaviorParent::parent_test(%this);
}
