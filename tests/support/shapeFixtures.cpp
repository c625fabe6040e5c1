// The named shape models.
#include "support/shapeFixtures.h"

using namespace ShapeModel;

namespace ShapeFixtures
{
namespace
{
// Builds small shape models by hand, to be written out as files by the test writer. Names, nodes,
// meshes, materials and key pools refer to one another by position, so adding or moving an entry
// shifts the numbers that point past it. boxMesh supplies the geometry of the cube and of the
// sorted pair, and iflCubeWithCollision extends the finished texturedCube. The version passed to a
// model decides which data it keeps and where that data sits. runOrJumpSequenceFile goes one step
// further and returns the bytes of a file.
Quat rotation(int16_t z) { return Quat{0, 0, z, 32767}; }
Vec3 point(float x, float y, float z) { return Vec3{x, y, z}; }

Mesh boxMesh()
{
   Mesh m;
   m.type = Standard;
   for (int i = 0; i < 8; ++i)
   {
      // Corner i takes its signs from its bits: bit 0 gives x, bit 1 y and bit 2 z. Corner 5 is
      // therefore (1, -1, 1), and its texture coordinate, from the two low bits, is (1, 0).
      m.verts.push_back(point(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f));
      m.tverts.push_back(Vec2{float(i & 1), float((i >> 1) & 1)});
      m.norms.push_back(point(0, 0, 1));
   }
   m.vertsPerFrame = 8;
   m.boundsMin = point(-1, -1, -1);
   m.boundsMax = point(1, 1, 1);
   m.radius = 2;
   // A list of two triangles, a strip of 5, a strip of 2 (dropped) and a
   // primitive of type 2 (dropped).
   m.indices = {0, 1, 2, 2, 1, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4};
   // The four runs lie end to end in the index list, at 0 to 5, 6 to 10, 11 to 12 and 13 to 14,
   // which makes 15 indices. Changing one count moves the start of the runs after it.
   m.primitives = {Primitive{0, 6, 0}, Primitive{6, 5, 0x40000000u | 1}, Primitive{11, 2, 0x40000000u},
                   Primitive{13, 2, 0x80000000u}};
   m.merge = {0};
   return m;
}
} // namespace

// The model is first built in full, then cut down for the version. The cuts work on the local
// sequences, so they must come before these are copied into the shape.
Shape texturedCube(int version)
{
   Shape s;
   s.exporter = 120;
   s.radius = 1.5f;
   s.tubeRadius = 1.25f;
   s.boundsMin = point(-1, -1, -1);
   s.boundsMax = point(1, 1, 1);
   // Nodes, objects, details and sequences hold indices into this list: "cube" is 1, "spin" 5 and
   // "scale" 8. The last name stays even when its sequence is left out, so the indices are the
   // same at every version.
   s.names = {"root", "cube", "detail8", "detail2", "bb", "spin", "run", "blend", "scale"};
   s.nodes = {Node{0, -1}, Node{1, 0}};
   s.objects = {Object{1, 2, 0, 1}};
   s.subShapes = {SubShape{0, 0, 0, 2, 1, 0}};
   s.defaultRotations = {rotation(0), rotation(100)};
   s.defaultTranslations = {point(0, 0, 0), point(0, 0, 1)};
   for (int k = 0; k < 6; ++k)
   {
      s.nodeRotations.push_back(rotation(int16_t(1000 * k)));
      s.nodeTranslations.push_back(point(float(k), 0, 0));
   }
   s.groundRotations = {rotation(7), rotation(8)};
   s.groundTranslations = {point(0, 1, 0), point(0, 2, 0)};
   s.objectStates = {ObjectState{1, 0, 0}, ObjectState{0.5f, 0, 0}, ObjectState{0.25f, 0, 0}};
   s.triggers = {Trigger{0x80000002u, 0.1f}, Trigger{0x80000001u, 0.9f}};
   // 8 directions round the equator, one polar step each way from a polar
   // angle of pi/8, the poles; level 0's geometry in 64 x 64 images.
   const int32_t billboard = int32_t(8u | (1u << 7) | (16u << 13) | (0u << 19) | (64u << 23) | (1u << 31));
   // The third level has sub-shape -1, and its third field is the packed billboard word instead of
   // an object detail. The images come to 8 x 3 + 2 = 26: three rows of 8 directions and the two
   // poles.
   s.details = {Detail{2, 0, 0, 8}, Detail{3, 0, 1, 2}, Detail{4, -1, billboard, 1}};
   s.smallestVisibleSize = 1;
   s.smallestVisibleDetail = 2;

   Mesh detail0 = boxMesh();
   Mesh detail1;
   // A child of mesh 0 still needs copies of its lists. putMesh writes their sizes even when it
   // leaves out their contents, and the form before 19 has no parent field and writes them in
   // full.
   detail1.parent = 0;
   detail1.verts = detail0.verts;
   detail1.tverts = detail0.tverts;
   detail1.norms = detail0.norms;
   detail1.vertsPerFrame = 8;
   detail1.indices = {0, 1, 2};
   detail1.primitives = {Primitive{0, 3, 0}};
   s.meshes = {detail0, detail1};
   s.materials = {Material{"cube.png", 3, 0, -1, -1, 1, 1}, Material{"cubeSide.png", 0x80 | 3, 1, -1, -1, 2, 0.5f}};

   Sequence spin;
   spin.name = 5;
   spin.flags = 0x10 | 0x20;
   spin.keyframes = 4;
   spin.duration = 2;
   setBit(spin.rotation, 1);
   setBit(spin.translation, 1);
   spin.baseRotation = spin.baseTranslation = 0;
   spin.firstGround = 0;
   spin.numGround = 2;
   spin.firstTrigger = 0;
   spin.numTriggers = 2;
   Sequence run;
   run.name = 6;
   run.keyframes = 2;
   setBit(run.vis, 0);
   // Object state 0 is the object's default, so the 2 keyframes of this sequence take states 1 and
   // 2.
   run.baseObjectState = 1;
   Sequence blend;
   blend.name = 7;
   blend.flags = 0x8;
   blend.keyframes = 2;
   setBit(blend.rotation, 0);
   setBit(blend.translation, 0);
   // Keys 0 to 3 belong to "spin" (one node, 4 keyframes), so these 2 keyframes take 4 and 5 and
   // fill the pool of 6.
   blend.baseRotation = blend.baseTranslation = 4;
   // Files of 22 and 23 hold no ground frames.
   if (version == 22 || version == 23)
   {
      s.groundRotations.clear();
      s.groundTranslations.clear();
      spin.numGround = 0;
   }
   // Sequence records before 9 have no trigger fields, so the model must not claim a range there.
   if (version < 9)
      spin.firstTrigger = spin.numTriggers = 0;
   s.sequences = {spin, run, blend};
   // The writer stores scale pools from 22 on. One node over 2 keyframes needs the 2 aligned
   // scales given here.
   if (version >= 22)
   {
      Sequence scale;
      scale.name = 8;
      scale.flags = 0x2;
      scale.keyframes = 2;
      setBit(scale.scale, 1);
      s.alignedScales = {point(1, 1, 1), point(2, 2, 2)};
      s.sequences.push_back(scale);
   }
   return s;
}

Shape iflCubeWithCollision(int version)
{
   Shape s = texturedCube(version);
   // Taken before the names grow: the cube has 9, so "anim.ifl" becomes 9 and "Collision-1"
   // becomes listName + 1 = 10.
   const int32_t listName = int32_t(s.names.size());
   s.names.push_back("anim.ifl");
   s.names.push_back("Collision-1");
   s.materials.push_back(Material{"anim.ifl", 0x8000000 | 3, 2, -1, -1, 1, 1});
   s.ifls = {Ifl{listName, 2}};
   // Added behind the billboard level, so smallestVisibleDetail still points at index 2. It reuses
   // sub-shape 0 and object detail 0, and so needs no mesh of its own.
   s.details.push_back(Detail{listName + 1, 0, 0, -1});
   return s;
}

std::string iflListFile()
{
   return "anim0.png 2\nanim1.png 1\n";
}

Shape skinnedBar(int version)
{
   Shape s;
   s.names = {"bar", "b0", "b1", "b2", "detail4"};
   s.nodes = {Node{1, -1}, Node{2, 0}, Node{3, 1}};
   s.defaultRotations = {rotation(0), rotation(0), rotation(0)};
   s.defaultTranslations = {point(0, 0, 0), point(0, 0, 1), point(0, 0, 2)};
   s.details = {Detail{4, 0, 0, 4}};
   s.materials = {Material{"bar.png", 3, 0, -1, -1, 1, 1}};

   Mesh skin;
   skin.type = Skin;
   skin.vertsPerFrame = 4;
   for (int i = 0; i < 4; ++i)
   {
      skin.initialVerts.push_back(point(0, float(i & 1), float(i)));
      skin.initialNorms.push_back(point(1, 0, 0));
      skin.tverts.push_back(Vec2{0, float(i)});
   }
   // One identity matrix for each of the 3 bones; the count must agree with nodeIndex, which gives
   // the node of each bone.
   skin.transforms.resize(3);
   for (auto& t : skin.transforms)
      t = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
   // These three lists run in parallel, one entry for each vertex and bone pair, in vertex order.
   // Vertex 2 appears twice, with 0.25 on bone 1 and 0.75 on bone 2; the weights of a vertex add
   // up to 1.
   skin.vertexIndex = {0, 1, 2, 2, 3};
   skin.boneIndex = {0, 0, 1, 2, 2};
   skin.weights = {1, 1, 0.25f, 0.75f, 1};
   skin.nodeIndex = {0, 1, 2};
   skin.indices = {0, 1, 2, 3};
   skin.primitives = {Primitive{0, 4, 0x40000000u}};
   // From 23 the skin is mesh 0 of an object that hangs on no node (-1). Before that the sub-shape
   // has no objects, and the skin is found through the first index and count kept for the detail
   // level.
   if (version >= 23)
   {
      s.objects = {Object{0, 1, 0, -1}};
      s.subShapes = {SubShape{0, 0, 0, 3, 1, 0}};
      s.meshes = {skin};
      s.objectStates = {ObjectState{}};
   }
   else
   {
      s.subShapes = {SubShape{0, 0, 0, 3, 0, 0}};
      s.oldSkins = {skin};
      s.oldSkinFirst = {0};
      s.oldSkinCount = {1};
   }
   return s;
}

Shape sortedPairWithDecal(int version)
{
   Shape s;
   s.names = {"pair", "glass", "sticker", "detail1"};
   s.nodes = {Node{0, -1}};
   s.defaultRotations = {rotation(0)};
   s.defaultTranslations = {point(0, 0, 0)};
   s.objects = {Object{0, 1, 0, 0}, Object{1, 1, 1, 0}};
   // Mesh 2 on object 1, "glass". Meshes 0 and 1 belong to the two objects, so the order of
   // s.meshes below matters.
   s.decals = {Decal{2, 1, 2, 1}};
   s.subShapes = {SubShape{0, 0, 0, 1, 2, 1}};
   s.objectStates = {ObjectState{}, ObjectState{}};
   // Files before 14 store no default decal states; the reader adds -1s.
   s.decalStates = {version < 14 ? -1 : 0};
   s.details = {Detail{3, 0, 0, 1}};
   s.materials = {Material{"wood.png", 3, 0, -1, -1, 1, 1}, Material{"glass.png", 0x4 | 3, 1, -1, -1, 1, 1}};

   Mesh opaque = boxMesh();
   opaque.primitives = {Primitive{0, 6, 0}};
   opaque.indices = {0, 1, 2, 2, 1, 3};
   opaque.merge.clear();
   Mesh sorted;
   sorted.type = Sorted;
   sorted.verts = opaque.verts;
   sorted.tverts = opaque.tverts;
   sorted.norms = opaque.norms;
   // No material bit on the first, then the translucent one (bit 28 ignored on
   // the index test only when clear).
   sorted.indices = {0, 1, 2, 3, 4, 5, 6, 7};
   sorted.primitives = {Primitive{0, 4, 0x40000000u | 0x10000000u | 1}, Primitive{4, 4, 0x40000000u | 1}};
   // Cluster 0 draws primitive 0 and leads to cluster 1 on both sides of its plane; cluster 1
   // draws primitive 1 and ends the walk with -1.
   sorted.clusters = {Cluster{0, 1, point(0, 0, 1), 0, 1, 1}, Cluster{1, 2, point(0, 0, 1), 0, -1, -1}};
   sorted.startCluster = {0};
   sorted.firstVerts = {0};
   sorted.numVerts = {8};
   sorted.firstTVerts = {0};
   sorted.alwaysWriteDepth = true;
   Mesh decal;
   decal.type = DecalMesh;
   decal.primitives = {Primitive{0, 3, 0}};
   decal.indices = {0, 1, 2};
   decal.startPrimitive = {0};
   if (version >= 19)
   {
      decal.texGenS = {{1, 0, 0, 0}};
      decal.texGenT = {{0, 1, 0, 0}};
   }
   decal.materialIndex = 0;
   s.meshes = {opaque, sorted, decal};
   return s;
}

// The object claims one mesh from index 0 while the mesh list is empty, so the caller must add it
// before writing the shape.
Shape singleObject(const std::string& objectName)
{
   Shape s;
   s.names = {"root", objectName, "detail1"};
   s.nodes = {Node{0, -1}};
   s.objects = {Object{1, 1, 0, 0}};
   s.subShapes = {SubShape{0, 0, 0, 1, 1, 0}};
   s.defaultRotations = {Quat{}};
   s.defaultTranslations = {Vec3{}};
   s.objectStates = {ObjectState{}};
   s.details = {Detail{2, 0, 0, 1}};
   return s;
}

// The rotation and translation bits count in the node list given to the sequence writer, not in
// s.names, which holds just the two sequence names. "run" moves node 1 with keys 0 and 1; "jump"
// moves node 0 with key 2.
Shape runAndJumpSequences()
{
   Shape s;
   s.names = {"run", "jump"};
   for (int k = 0; k < 3; ++k)
   {
      s.nodeRotations.push_back(rotation(int16_t(200 * k)));
      s.nodeTranslations.push_back(point(0, float(k), 0));
   }
   s.groundRotations = {rotation(1)};
   s.groundTranslations = {point(0, 0, 3)};
   Sequence run;
   run.name = 0;
   run.flags = 0x10;
   run.keyframes = 2;
   setBit(run.rotation, 1);
   setBit(run.translation, 1);
   run.firstGround = 0;
   run.numGround = 1;
   run.firstTrigger = 0;
   run.numTriggers = 1;
   Sequence jump;
   jump.name = 1;
   jump.keyframes = 1;
   setBit(jump.rotation, 0);
   setBit(jump.translation, 0);
   jump.baseRotation = jump.baseTranslation = 2;
   s.sequences = {run, jump};
   s.triggers = {Trigger{0x80000004u, 0.5f}};
   return s;
}

std::string runOrJumpSequenceFile(bool run, int version)
{
   Shape sequences = runAndJumpSequences();
   // The chosen sequence is copied into the initializer list before the old vector is replaced.
   // s.names is left whole, so the name index of "jump", 1, still fits.
   sequences.sequences = {sequences.sequences[run ? 0 : 1]};
   if (!run)
   {
      // With the two keys of "run" erased from both pools, the key of "jump" moves from 2 to 0, so
      // its bases must follow. The ground frame and the trigger belong to "run" and go too.
      sequences.sequences[0].baseRotation = sequences.sequences[0].baseTranslation = 0;
      sequences.nodeRotations.erase(sequences.nodeRotations.begin(), sequences.nodeRotations.begin() + 2);
      sequences.nodeTranslations.erase(sequences.nodeTranslations.begin(), sequences.nodeTranslations.begin() + 2);
      sequences.groundRotations.clear();
      sequences.groundTranslations.clear();
      sequences.triggers.clear();
   }
   return writeSequenceFile(sequences, {"root", "cube"}, version);
}
} // namespace ShapeFixtures
