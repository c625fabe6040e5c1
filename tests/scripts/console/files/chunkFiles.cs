// Chunk files from scripts: a tree saved and loaded back under
// "ChunkFileGroup", the cached root of a file loaded twice, a file loaded
// again once its root is gone, and the files that are refused.
function describe(%chunk)
{
   %text = %chunk.getClassName() @ "(" @ %chunk.textData @ ")";
   if (%chunk.getCount() == 0)
      return %text;
   %text = %text @ " {";
   for (%i = 0; %i < %chunk.getCount(); %i++)
      %text = %text @ " " @ describe(%chunk.getObject(%i));
   return %text @ " }";
}

%root = new SimChunk(Root);
%first = new TextChunk() { textData = "first text"; };
%second = new TextChunk() { textData = "second text"; };
%inner = new SimChunk();
%leaf = new TextChunk() { textData = "leaf"; };
%root.add(%first);
%root.add(%inner);
%root.add(%second);
%inner.add(%leaf);
echo("saved: " @ saveChunkFile(Root, "tree.chunk"));
echo("saved a leaf: " @ saveChunkFile(%leaf, "leaf.chunk"));
%root.delete();

%loaded = loadChunkFile("tree.chunk");
echo("loaded: " @ describe(%loaded));
echo("in: " @ %loaded.getGroup().getName() @ " " @ ChunkFileGroup.getCount());
echo("cached: " @ (loadChunkFile("tree.chunk") == %loaded) @ " " @ ChunkFileGroup.getCount());
%loaded.delete();
%again = loadChunkFile("tree.chunk");
echo("read again: " @ isObject(%again) @ (%again != %loaded) @ " " @ describe(%again));
echo("leaf: " @ describe(loadChunkFile("leaf.chunk")));

echo(saveChunkFile(NoSuchChunk, "x.chunk"));
%plain = new SimObject(Plain);
echo(saveChunkFile(Plain, "x.chunk"));
new SimChunk(Named);
echo(saveChunkFile(Named, "../up.chunk"));
Named.delete();
%count = ChunkFileGroup.getCount();
echo(loadChunkFile("badMagic.chunk"));
echo(loadChunkFile("past.chunk"));
echo(loadChunkFile("future.chunk"));
echo(loadChunkFile("short.chunk"));
echo(loadChunkFile("missing.chunk"));
echo("group unchanged: " @ (ChunkFileGroup.getCount() == %count));
quit();
