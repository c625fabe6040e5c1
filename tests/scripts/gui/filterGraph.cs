// The filter's knots and the graph's plots from scripts: a new filter's
// seven straight knots, setValue in both forms (not clamped) and identity;
// the graph's sample window, invalid plots and samples, types, shared scales
// and automatic plots.
new GuiFilterCtrl(Filter);
echo("new: [" @ Filter.getValue() @ "]");
Filter.setValue("0 0.5 1");
echo("one text: " @ Filter.controlPoints SPC "[" @ Filter.getValue() @ "]");
Filter.setValue(0.2, 2);
echo("arguments: " @ Filter.controlPoints SPC "[" @ Filter.getValue() @ "]");
Filter.identity();
echo("identity: [" @ Filter.getValue() @ "]");
new GuiGraphCtrl(Graph);
echo("getDatum: " @ Graph.getDatum(0, 199) SPC Graph.getDatum(0, 200) SPC Graph.getDatum(6, 0));
for (%i = 1; %i <= 201; %i++)
   Graph.addDatum(0, %i);
echo("window: " @ Graph.getDatum(0, 0) SPC Graph.getDatum(0, 1) SPC Graph.getDatum(0, 199));
Graph.addDatum(1, 5);
Graph.addDatum(2, 8);
Graph.matchScale(1, 2);
Graph.addDatum(1, 0);
echo("matchScale: " @ Graph.getDatum(1, 1) SPC Graph.getDatum(2, 0));
Graph.matchScale(1, 7, 2);
Graph.addDatum(6, 1);
Graph.setGraphType(0, "BAR");
Graph.setGraphType(1, "Line");
Graph.setGraphType(6, "Bar");
$frames = 12;
Graph.addAutoPlot(3, "$frames", 0);
echo("addAutoPlot: " @ $frames);
Graph.removeAutoPlot(3);
quit();
