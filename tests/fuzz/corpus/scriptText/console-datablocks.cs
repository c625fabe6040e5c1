// Datablock declarations: ids from 3 in "DataBlockGroup", declaring one again
// with the same class or another, classes that are no datablocks, and
// deleteDataBlocks starting the ids over.
datablock SimDataBlock(DB1)
{
   speed = 1;
};
echo(DB1.getId() SPC DataBlockGroup.getCount());
echo(DataBlockGroup.getClassName() SPC DB1.getGroup().getName());

datablock SimDataBlock(DB1)
{
   speed = 2;
};
echo("declared again: " @ DB1.speed SPC DataBlockGroup.getCount());

datablock ScriptObject(DB1)
{
   speed = 3;
};
echo("after another class: " @ DB1.speed);

datablock ScriptObject(X)
{
   a = 1;
};
echo("no datablock: " @ isObject(X));

datablock SimDataBlock(DB2)
{
   speed = 4;
};
echo(DB2.getId());
deleteDataBlocks();
echo(DataBlockGroup.getCount() SPC isObject(DB1) SPC isObject(DB2));
datablock SimDataBlock(DB3)
{
   speed = 5;
};
echo(DB3.getId());
quit();
