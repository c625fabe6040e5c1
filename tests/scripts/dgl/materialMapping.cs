// addMaterialMapping without and with the global map object: the error and
// 0, then 1 with the warnings for an unknown parameter and a remapping.
echo(addMaterialMapping("rock", "sound: 3"));
new MaterialPropertyMap(MaterialPropertyMap);
echo(addMaterialMapping("rock", "detail: rock_d", "environment: sky 0.5", "color: 1 0.5 0.25 1 0", "sound: 3"));
echo(addMaterialMapping("rock", "shine: 3", ""));
echo(addMaterialMapping("ROCK"));
echo(addMaterialMapping());
// Another class under that name is no material map.
MaterialPropertyMap.delete();
new ScriptObject(MaterialPropertyMap);
echo(addMaterialMapping("rock"));
quit();
