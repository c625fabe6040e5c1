// The graph methods of particle effects and emitters: one table of calls on
// the effect's "particlelife_scale" graph, then every graph method with no
// graph selected on both classes (each warning and failure value).
new k2dParticleEffect(Fx);
%em = Fx.addEmitter();

Fx.selectGraph("quantity_scale");
Fx.addDataKey(10, 2);
echo("quantity_scale at 5: " @ Fx.getGraphValue(5));

Fx.selectGraph("particlelife_scale");
$case[0] = "Fx.getMinValue() SPC Fx.getMaxTime() SPC Fx.getMaxValue() SPC Fx.getValueScale()";
$case[1] = "Fx.getMinTime() SPC Fx.getTimeRepeat() SPC Fx.getDataKeyCount() SPC Fx.getDataKey(0)";
$case[2] = "Fx.setDataKeyValue(0, 0)";
$case[3] = "Fx.addDataKey(10, 100)";
$case[4] = "Fx.getGraphValue(5) SPC Fx.getGraphValue(20) SPC Fx.getGraphValue(-3)";
$case[5] = "Fx.setTimeRepeat(1)";
$case[6] = "Fx.getGraphValue(5) SPC Fx.getTimeRepeat()";
$case[7] = "Fx.setTimeRepeat(-1)";
$case[8] = "Fx.getTimeRepeat()";
$case[9] = "Fx.setTimeRepeat(0)";
$case[10] = "Fx.addDataKey(1001, 5)";
$case[11] = "Fx.addDataKey(-1, 5)";
$case[12] = "Fx.addDataKey(10, 80)";
$case[13] = "Fx.getDataKeyCount() SPC Fx.getDataKey(1) SPC Fx.getGraphValue(5)";
$case[14] = "Fx.removeDataKey(0)";
$case[15] = "Fx.removeDataKey(9)";
$case[16] = "Fx.getDataKey(9)";
$case[17] = "Fx.setValueScale(2)";
$case[18] = "Fx.getGraphValue(5)";
$case[19] = "Fx.setValueScale(-1)";
$case[20] = "Fx.getValueScale()";
$case[21] = "Fx.removeDataKey(1)";
$case[22] = "Fx.getDataKeyCount() SPC Fx.clearDataKeys() SPC Fx.getDataKey(0)";
for (%i = 0; $case[%i] !$= ""; %i++)
   echo($case[%i] @ " -> " @ eval("return " @ $case[%i] @ ";"));

// With no graph selected: every method but selectGraph, on both classes.
Fx.selectGraph("nope");
%em.selectGraph("nope");
$call[0] = "addDataKey(1, 1)";
$call[1] = "removeDataKey(1)";
$call[2] = "clearDataKeys()";
$call[3] = "setDataKeyValue(0, 1)";
$call[4] = "getDataKey(0)";
$call[5] = "getDataKeyCount()";
$call[6] = "getMinValue()";
$call[7] = "getMaxValue()";
$call[8] = "getMinTime()";
$call[9] = "getMaxTime()";
$call[10] = "getGraphValue(1)";
$call[11] = "setTimeRepeat(1)";
$call[12] = "getTimeRepeat()";
$call[13] = "setValueScale(1)";
$call[14] = "getValueScale()";
for (%o = 0; %o < 2; %o++)
{
   %object = getWord("Fx" SPC %em, %o);
   for (%i = 0; $call[%i] !$= ""; %i++)
      echo(%object.getClassName() @ "." @ $call[%i] @ " -> \"" @ eval("return " @ %object @ "." @ $call[%i] @ ";")
           @ "\"");
}

// An emitter's graphs: the same methods on "quantity_base".
%em.selectGraph("QUANTITY_BASE");
echo("emitter quantity_base: " @ %em.getDataKey(0) SPC %em.getMaxValue() SPC %em.addDataKey(4, 20)
     SPC %em.getGraphValue(2));
quit();
