// The sample components are made from scripts like other components: a
// SimpleComponent and a MoreAdvancedComponent inside one owner, declared or
// added, and a CachedInterfaceExampleComponent.
function show(%object)
{
   echo(%object.getClassName() @ " with " @ %object.getComponentCount() @ " components");
}

%owner = new SimComponent()
{
   new SimpleComponent();
   new MoreAdvancedComponent();
};
echo(isObject(%owner));
show(%owner);
show(%owner.getComponent(0));
show(%owner.getComponent(1));

%simple = new SimpleComponent();
%advanced = new MoreAdvancedComponent();
%other = new SimComponent(Other, %simple, %advanced);
echo(isObject(%other) SPC %other.getComponentCount());

%cached = new CachedInterfaceExampleComponent() { enabled = false; };
show(%cached);
echo(%cached.enabled);
%owner.delete();
%other.delete();
%cached.delete();
quit();
