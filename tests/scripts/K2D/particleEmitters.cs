// The emitter list of a particle effect: names, order, moves, look-ups and
// their warnings; and the effect's ownership of its emitters: an emitter let
// go lives on without a parent, one deleted by a script leaves the list, one
// of another effect is refused, one made on its own is attached and named.
new k2dParticleEffect(Fx);

function names(%effect)
{
   %text = "";
   for (%i = 0; %i < %effect.getEmitterCount(); %i++)
      %text = %text SPC %effect.getEmitterObject(%i).getEmitterName();
   return %effect.getEmitterCount() @ ":" @ %text;
}

echo("empty effect: " @ names(Fx) @ ", find " @ Fx.findEmitterObject("Emitter_1"));
for (%i = 0; %i < 3; %i++)
   %emitter[%i] = Fx.addEmitter();
echo("added: " @ names(Fx));
echo("parent is Fx: " @ (%emitter[1].getParentEffect() == Fx.getId()));
echo("find Emitter_2: " @ (Fx.findEmitterObject("Emitter_2") == %emitter[1]) @ ", find none: "
     @ Fx.findEmitterObject("none"));
Fx.moveEmitter(0, 2);
echo("moveEmitter(0, 2): " @ names(Fx));
Fx.moveEmitter(2, 0);
Fx.moveEmitter(2, 0);
echo("back, then moveEmitter(2, 0): " @ names(Fx));
Fx.moveEmitter(3, 0);
Fx.moveEmitter(0, -1);
echo("getEmitterObject(-1): " @ Fx.getEmitterObject(-1));
Fx.removeEmitter(Emitter_1);
echo("after removing by name: " @ names(Fx));
echo("addEmitter(Fx) makes a new emitter: " @ (Fx.addEmitter(Fx).getClassName()) @ " " @ names(Fx));

echo("-- ownership");
%kept = Fx.findEmitterObject("Emitter_1");
Fx.removeEmitter(%kept, false);
echo("let go: " @ names(Fx) @ ", parent " @ %kept.getParentEffect() @ ", name " @ %kept.getEmitterName());
%gone = Fx.findEmitterObject("Emitter_3");
%gone.delete();
echo("deleted by script: " @ names(Fx));

new k2dParticleEffect(Other);
%theirs = Other.addEmitter();
echo("another effect's emitter: " @ Fx.addEmitter(%theirs) @ " " @ names(Fx));

%alone = new k2dParticleEmitter();
%alone.selectGraph("quantity_base");
echo("alone, no graphs: " @ %alone.getDataKeyCount() @ ", parent " @ %alone.getParentEffect());
echo("alone added: " @ (Fx.addEmitter(%alone) == %alone) @ " " @ names(Fx) @ ", parent is Fx "
     @ (%alone.getParentEffect() == Fx.getId()));
%alone.selectGraph("quantity_base");
echo("alone's graph: " @ %alone.getDataKey(0) SPC %alone.getMaxValue());
%named = new k2dParticleEmitter();
%named.setEmitterName("Sparks");
Fx.addEmitter(%named);
echo("named alone added: " @ names(Fx));
echo("added twice: " @ Fx.addEmitter(%named) @ " " @ names(Fx));

%kept.selectGraph("quantity_base");
%kept.addDataKey(3, 33);
Fx.delete();
echo("effect deleted: kept " @ isObject(%kept) @ ", alone " @ isObject(%alone) @ ", named " @ isObject(%named));
echo("kept re-added: " @ (Other.addEmitter(%kept) == %kept) @ " " @ names(Other) @ ", parent is Other "
     @ (%kept.getParentEffect() == Other.getId()) @ ", its key " @ %kept.getDataKey(1));
Other.clearEmitters();
echo("cleared: " @ names(Other) @ ", kept " @ isObject(%kept) @ ", theirs " @ isObject(%theirs));

// Objects made later than the ids printed above, so that the scene's own
// objects don't move them.
new k2dSceneGraph(S);
echo("addEmitter(S) makes a new emitter: " @ (Other.addEmitter(S).getClassName()) @ " " @ names(Other));
quit();
