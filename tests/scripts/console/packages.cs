// Packages from scripts: activating and deactivating in layers, the limit of
// active packages, declarations while packages are active, and call sites
// that already ran seeing the change.
function f() { return "base"; }
function callsF() { return f(); }
package P
{
   function f() { return "P over " @ Parent::f(); }
};
package Q
{
   function f() { return "Q over " @ Parent::f(); }
};
echo("isPackage: " @ isPackage(P) @ " " @ isPackage(Q) @ " " @ isPackage(NoSuchPackage));

echo(callsF());
activatePackage(P);
echo(callsF());
deactivatePackage(P);
echo(callsF());

activatePackage(P);
activatePackage(Q);
echo(callsF());
deactivatePackage(P);
echo("P and the Q above it gone: " @ callsF());

activatePackage(P);
activatePackage(P);
echo("activated twice: " @ callsF());
function declaredWhileActive() { return "kept"; }
deactivatePackage(P);
echo(callsF() @ " " @ declaredWhileActive());

for (%i = 0; %i < 513; %i++)
   eval("package Many" @ %i @ " { function many" @ %i @ "() {} };");
for (%i = 0; %i < 513; %i++)
   activatePackage("Many" @ %i);
for (%i = 0; %i < 512; %i++)
   deactivatePackage("Many" @ %i);
activatePackage(P);
echo("after the limit: " @ callsF());

// Declarations while packages are active land beneath them, which come back
// in their order; a layer a declaration adds to an active package comes too.
activatePackage(Q);
function Thing::g() { return "base g"; }
package Q
{
   function Thing::g() { return "Q g over " @ Parent::g(); }
};
echo("declared while active: " @ callsF() @ "; " @ Thing::g());
deactivatePackage(Q);
echo("Q gone: " @ callsF() @ "; " @ Thing::g());
quit();
