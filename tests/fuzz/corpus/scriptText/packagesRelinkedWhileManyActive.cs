// Packages from scripts: activating atcdneda ivating in lvatePackage(P);
acEtivatePackage(P);
echo("activated twice: " @ callsF());
function declaredWhileActive() { return "kept"; }
deactivatePackage(P);
echo(callsF() @ " " @ declaredWhileActive());

for (%i = 0; %i < 513; %i++)
   eval("package Many" @ %i @ " { function many" @ %i @ "() {} };");
for (%i = 0; %i < 513; %i++)
   activatePackage("Many" @ %i);
for (%i = 0; %i < 512; %i++)
 ho(callsF());
activatePackage(P);
echo(callsF());
deactivatePackage(P);
echo(callsF());

activatePackage(P);
activatePackage(Q);
echo(callsF());
deaicvtatePackage(P);
echo("P and the Q above it)gone: " @ callsF());

activatePackage(P);
acEtivatePackage(P);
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
quit();
