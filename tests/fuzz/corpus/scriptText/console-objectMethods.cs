// Methods of SimObject, SimSet and SimGroup reached by name and by variable,
// script methods through class and superclass namespaces, and native methods
// called as plain functions.
function SuperB::hi(%this) { echo("super hi"); }
function ClassA::hi(%this) { echo("class hi"); Parent::hi(%this); }
function MethodsNamed::greet(%this, %who) { return "hello " @ %who; }

%o = new SimSet() { class = "ClassA"; superclass = "SuperB"; };
%o.hi();
echo(%o.getClassNamespace() SPC %o.getSuperClassNamespace());

// A namespace already below another class cannot move.
%g = new SimGroup() { class = "K"; };
%s = new SimSet() { class = "K"; };
echo("[" @ %s.getClassNamespace() @ "]");

new SimObject(MethodsNamed);
echo(MethodsNamed.greet("you") SPC MethodsNamed.isMethod(greet) SPC MethodsNamed.isMethod(nothing)
     SPC MethodsNamed.isMethod(getName));
echo(MethodsNamed.call(greet, "there") SPC MethodsNamed.call(getName));
echo(%o.isMemberOfClass("simobject") SPC %o.isMemberOfClass("SimGroup") SPC %g.isMemberOfClass(SimSet));
%g.dumpClassHierarchy();
echo(%g.isChildOfGroup(%g.getId()) SPC GuiGroup.isChildOfGroup(-1) SPC %o.isChildOfGroup(%g.getId())
     SPC GuiGroup.isChildOfGroup(1091));
echo(%o.getType() SPC MethodsNamed.getName() SPC "[" @ %o.getName() @ "]");

GuiGroup.nope();

// Constructor arguments: a plain object refuses them, a group takes any.
echo("plain: " @ new SimObject(XA, 1) SPC "group: " @ isObject(new SimGroup(XG, 1)));

// A native method called as a plain function takes its object from the first
// argument, and only an object of its class.
new SimObject(PlainObject);
echo(SimObject::getName(PlainObject) SPC SimObject::getId(GuiGroup) SPC SimSet::getCount(GuiGroup));
echo("[" @ SimSet::getCount(PlainObject) @ "]");
echo("[" @ SimObject::getId(nobody) @ "]");

%o.setClassNamespace(Other);
%o.setSuperClassNamespace();
echo(%o.getClassNamespace() SPC "[" @ %o.getSuperClassNamespace() @ "]");
PlainObject.setName(Renamed);
echo(isObject(PlainObject) SPC Renamed.getName());
quit();
