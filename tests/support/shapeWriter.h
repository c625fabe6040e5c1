// A test-only writer of ".qsf" shape files and sequence files, written from
// the file forms alone (it never calls the engine's reader or mesh writers, so
// the two check each other). One model structure is written at any version
// the writer knows; ShapeFile gives the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ShapeModel
{
struct Vec3
{
   float x = 0, y = 0, z = 0;
};
struct Vec2
{
   float x = 0, y = 0;
};
struct Quat
{
   int16_t x = 0, y = 0, z = 0, w = 32767;
};
typedef std::array<uint32_t, 6> Mask;

struct Node
{
   int32_t name = -1, parent = -1;
};
struct Object
{
   int32_t name = -1, numMeshes = 0, startMesh = 0, node = -1;
};
struct Decal
{
   int32_t name = -1, numMeshes = 0, startMesh = 0, object = 0;
};
struct Ifl
{
   int32_t name = -1, slot = 0;
};
struct SubShape
{
   int32_t firstNode = 0, firstObject = 0, firstDecal = 0, numNodes = 0, numObjects = 0, numDecals = 0;
};
struct ObjectState
{
   float vis = 1;
   int32_t frame = 0, matFrame = 0;
};
struct Trigger
{
   uint32_t state = 0;
   float pos = 0;
};
struct Detail
{
   int32_t name = -1, subShape = 0, objectDetail = 0;
   float size = 0, averageError = -1, maxError = -1;
};
struct Primitive
{
   uint16_t start = 0, count = 0;
   uint32_t material = 0;
};
struct Cluster
{
   int32_t startPrimitive = 0, endPrimitive = 0;
   Vec3 normal;
   float k = 0;
   int32_t front = -1, back = -1;
};

enum MeshType : int32_t
{
   Standard = 0,
   Skin = 1,
   DecalMesh = 2,
   Sorted = 3,
   NoMesh = 4,
};

struct Mesh
{
   int32_t type = Standard;
   int32_t frames = 1, matFrames = 1, parent = -1;
   Vec3 boundsMin, boundsMax, center;
   int32_t radius = 0;
   std::vector<Vec3> verts;
   std::vector<Vec2> tverts;
   std::vector<Vec3> norms;
   std::vector<Primitive> primitives;
   std::vector<uint16_t> indices;
   std::vector<uint16_t> merge;
   int32_t vertsPerFrame = 0;
   uint32_t flags = 0;
   // Skin.
   std::vector<Vec3> initialVerts, initialNorms;
   std::vector<std::array<float, 16>> transforms;
   std::vector<int32_t> vertexIndex, boneIndex;
   std::vector<float> weights;
   std::vector<int32_t> nodeIndex;
   // Sorted.
   std::vector<Cluster> clusters;
   std::vector<int32_t> startCluster, firstVerts, numVerts, firstTVerts;
   bool alwaysWriteDepth = false;
   // Decal.
   std::vector<int32_t> startPrimitive;
   std::vector<std::array<float, 4>> texGenS, texGenT;
   int32_t materialIndex = -1;
};

struct Sequence
{
   int32_t name = -1;
   uint32_t flags = 0;
   int32_t keyframes = 0;
   float duration = 1;
   int32_t priority = 0, firstGround = 0, numGround = 0;
   int32_t baseRotation = 0, baseTranslation = 0, baseScale = 0, baseObjectState = 0, baseDecalState = 0;
   int32_t firstTrigger = 0, numTriggers = 0;
   float toolBegin = 0;
   Mask rotation{}, translation{}, scale{}, vis{}, frame{}, matFrame{}, decal{}, ifl{};
};

struct Material
{
   std::string name;
   uint32_t flags = 0;
   int32_t reflectance = 0, bump = -1, detail = -1;
   float detailScale = 1, reflectionAmount = 1;
};

struct Shape
{
   int32_t exporter = 0;
   float radius = 0, tubeRadius = 0;
   Vec3 center, boundsMin, boundsMax;
   std::vector<Node> nodes;
   std::vector<Object> objects;
   std::vector<Decal> decals;
   std::vector<Ifl> ifls;
   std::vector<SubShape> subShapes;
   std::vector<Quat> defaultRotations;
   std::vector<Vec3> defaultTranslations;
   std::vector<Quat> nodeRotations;
   std::vector<Vec3> nodeTranslations;
   std::vector<float> uniformScales;
   std::vector<Vec3> alignedScales;
   std::vector<Vec3> arbitraryScaleFactors;
   std::vector<Quat> arbitraryScaleRotations;
   std::vector<Quat> groundRotations;
   std::vector<Vec3> groundTranslations;
   std::vector<ObjectState> objectStates;
   std::vector<int32_t> decalStates;
   std::vector<Trigger> triggers;
   std::vector<Detail> details;
   std::vector<Mesh> meshes;
   std::vector<std::string> names;
   std::vector<Sequence> sequences;
   std::vector<Material> materials;
   int32_t smallestVisibleSize = 0, smallestVisibleDetail = 0;
   // Files before 23 keep skins apart: the skins, then each detail level's run.
   std::vector<Mesh> oldSkins;
   std::vector<int32_t> oldSkinFirst, oldSkinCount;
};

inline void setBit(Mask& mask, unsigned bit)
{
   mask[bit >> 5] |= 1u << (bit & 31);
}
} // namespace ShapeModel

// The shape written at the version (19 to 24; the version word's low byte,
// the model's exporter in the top half).
std::string writeShapeFile(const ShapeModel::Shape& shape, int version);
// A sequence file of the shape's sequences, pools and triggers, naming the
// nodes given (file node i is nodeNames[i]).
std::string writeSequenceFile(const ShapeModel::Shape& shape, const std::vector<std::string>& nodeNames, int version);
// One mesh block's three streams (no type word), checkpoints counted from 0.
struct MeshStreams
{
   std::vector<int32_t> words;
   std::vector<int16_t> halves;
   std::vector<int8_t> bytes;
};
MeshStreams writeMeshStreams(const ShapeModel::Mesh& mesh, int version);
// The version word alone, then the bytes.
std::string shapeVersionWord(uint32_t word);
