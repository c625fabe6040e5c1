// The test writer of shape and sequence files, from the file forms.
#include "support/shapeWriter.h"

#include <cstring>

using namespace ShapeModel;

namespace
{
// Turns a shape model into the bytes of a shape or sequence file at a given version. Bytes is a
// plain growing buffer that takes values as they lie in memory, so the type passed to put sets the
// width of a field. Shape files from 19 on are gathered in the three buffers of Streams, which are
// joined behind a header of offsets; older shape files and the sequence files go straight into one
// Bytes. The version picks the record forms, and the order of the put calls is the file layout
// itself, so moving one changes the format. Little is checked: lists that share a count must
// already agree in length.
class Bytes
{
public:
   template <class T>
   void put(T value)
   {
      const size_t at = data.size();
      data.resize(at + sizeof(T));
      std::memcpy(&data[at], &value, sizeof(T));
   }
   void putText(const std::string& text)
   {
      put(int32_t(text.size()));
      data += text;
   }
   std::string data;
};

// The buffer's three streams, each with its checkpoint counter.
struct Streams
{
   // Values are sorted by width: 4-byte values in words, 2-byte in halves, 1-byte in bytes. The
   // order of calls matters within one stream, while neighbouring calls to different streams could
   // change places, except across a checkpoint.
   Bytes words, halves, bytes;
   int32_t check = 0;

   void word(int32_t value) { words.put(value); }
   void real(float value) { words.put(value); }
   void half(int16_t value) { halves.put(value); }
   void vec3(const Vec3& v)
   {
      real(v.x);
      real(v.y);
      real(v.z);
   }
   void quat(const Quat& q)
   {
      half(q.x);
      half(q.y);
      half(q.z);
      half(q.w);
   }
   // Puts the same running number in all three streams, so a reader can tell that it has consumed
   // each of them up to the same point. The narrow copies keep the low bits: checkpoint 256 is 0
   // in the byte stream. A checkpoint added or left out renumbers those after it.
   void checkpoint()
   {
      words.put(check);
      halves.put(int16_t(check));
      bytes.put(int8_t(check));
      ++check;
   }
};

void putMask(Bytes& out, const Mask& mask)
{
   // Only the words up to the last non-zero one, as an exporter would.
   uint32_t count = 6;
   // The count test comes first, so an all-zero mask stops at 0 without indexing below the array.
   // A mask with 2 in word 0 and zeros after it is written as 0, 1, 2; an empty one as 0, 0.
   while (count > 0 && mask[count - 1] == 0)
      --count;
   out.put(uint32_t(0));
   out.put(count);
   for (uint32_t i = 0; i < count; ++i)
      out.put(mask[i]);
}

// The record from 22 on, with a flags word and separate bases for rotation, translation and scale.
// Shape files store the name as an index at its head; sequence files put the name as text before
// the record and pass false.
void putSequenceRecord(Bytes& out, const Sequence& s, bool withName)
{
   if (withName)
      out.put(s.name);
   out.put(s.flags);
   out.put(s.keyframes);
   out.put(s.duration);
   out.put(s.priority);
   out.put(s.firstGround);
   out.put(s.numGround);
   out.put(s.baseRotation);
   out.put(s.baseTranslation);
   out.put(s.baseScale);
   out.put(s.baseObjectState);
   out.put(s.baseDecalState);
   out.put(s.firstTrigger);
   out.put(s.numTriggers);
   out.put(s.toolBegin);
   // The masks have no tags, so a reader tells them apart by this order alone.
   for (const Mask* mask : {&s.rotation, &s.translation, &s.scale, &s.decal, &s.ifl, &s.vis, &s.frame, &s.matFrame})
      putMask(out, *mask);
}

// The older record (19 to 21): no flags word, three booleans, one base.
void putOlderSequenceRecord(Bytes& out, const Sequence& s, int version, int numNodes, int groundStart,
                            bool withName = true)
{
   if (withName)
      out.put(s.name);
   out.put(s.keyframes);
   out.put(s.duration);
   // Three flag bits become a byte of 0 or 1 each. Other bits, such as 0x2, have no place in this
   // record and are lost.
   out.put(uint8_t((s.flags & 0x8) != 0));
   out.put(uint8_t((s.flags & 0x10) != 0));
   out.put(uint8_t((s.flags & 0x20) != 0));
   out.put(s.priority);
   // Ground frames share one pool with the node defaults and the keyframes, in the order defaults,
   // keyframes, ground. For 2 nodes and 6 keyframe states, ground frame 0 is entry 2 + 6 + 0 = 8.
   // Without ground frames the value is written unshifted.
   out.put(s.numGround ? numNodes + groundStart + s.firstGround : s.firstGround);
   out.put(s.numGround);
   // One base serves rotations and translations, so baseTranslation must equal baseRotation for
   // the model to survive. It is shifted past the node defaults: base 4 with 2 nodes is written as
   // 6.
   out.put(numNodes + s.baseRotation);
   out.put(s.baseObjectState);
   out.put(s.baseDecalState);
   if (version >= 9)
   {
      out.put(s.firstTrigger);
      out.put(s.numTriggers);
   }
   if (version >= 8)
      out.put(s.toolBegin);
   // The translation mask has no field here. A node state holds both parts, so the rotation mask
   // must name the nodes that are translated as well.
   putMask(out, s.rotation);
   if (version > 10)
      putMask(out, s.decal);
   if (version > 5)
      putMask(out, s.ifl);
   for (const Mask* mask : {&s.vis, &s.frame, &s.matFrame})
      putMask(out, *mask);
}

// Declared early because writeOldShapeFile calls it above its definition.
void putMaterials(Bytes& out, const std::vector<Material>& materials, int version);

// The older record before 17: a start and an end keyframe, no bases, two
// extra sets.
void putOldestSequenceRecord(Bytes& out, const Sequence& s, int version, int32_t startKeyframe, int numNodes,
                             int groundStart, bool withName = true)
{
   if (withName)
      out.put(s.name);
   // The start keyframe is the sequence's index, which is also its entry in the relocation table
   // that holds its bases. Just the difference of the two gives the length: sequence 1 with 2
   // keyframes writes 1 and 3, even where sequence 0 wrote 0 and 4.
   out.put(startKeyframe);
   out.put(startKeyframe + s.keyframes);
   out.put(s.duration);
   out.put(uint8_t((s.flags & 0x8) != 0));
   out.put(uint8_t((s.flags & 0x10) != 0));
   out.put(uint8_t((s.flags & 0x20) != 0));
   out.put(s.priority);
   out.put(s.numGround ? numNodes + groundStart + s.firstGround : s.firstGround);
   out.put(s.numGround);
   if (version >= 9)
   {
      out.put(s.firstTrigger);
      out.put(s.numTriggers);
   }
   if (version >= 8)
      out.put(s.toolBegin);
   const Mask none{};
   putMask(out, s.rotation);
   // An empty set still takes its two words, which keeps the sets after it in place.
   putMask(out, none);
   if (version > 10)
      putMask(out, s.decal);
   if (version > 5)
      putMask(out, s.ifl);
   putMask(out, s.vis);
   putMask(out, s.frame);
   putMask(out, s.matFrame);
   putMask(out, none);
}

// Gives the number of nodes or objects a sequence animates, which is the item count
// toKeyframeMajor needs.
unsigned maskCount(const Mask& mask)
{
   unsigned bits = 0;
   for (uint32_t word : mask)
      bits += unsigned(__builtin_popcount(word));
   return bits;
}

// Item-major runs (each item's keys together) turned keyframe-major, as
// files before 17 keep them.
template <class T>
void toKeyframeMajor(std::vector<T>& pool, size_t start, size_t items, size_t keys)
{
   // An empty run, or one that reaches past the end of the pool, is left as it is.
   if (items * keys == 0 || start + items * keys > pool.size())
      return;
   // Source and target cover the same range, so the values are read from a copy; writing in place
   // would overwrite keys not yet moved.
   std::vector<T> copy(pool.begin() + long(start), pool.begin() + long(start + items * keys));
   // With 2 items and 3 keys, a0 a1 a2 b0 b1 b2 becomes a0 b0 a1 b1 a2 b2: the value at j * keys +
   // k moves to k * items + j.
   for (size_t k = 0; k < keys; ++k)
      for (size_t j = 0; j < items; ++j)
         pool[start + k * items + j] = copy[j * keys + k];
}

// The mesh form before 19, in one stream and without checkpoints. It has no fields for parent,
// bounds or merge indices, so the lists are written in full whatever m.parent says. Skins kept
// outside the mesh list pass withType as false.
void putOldMesh(Bytes& out, const Mesh& m, int version, bool withType)
{
   if (withType)
      out.put(m.type);
   // A type outside this range has no body; at most its type word is written.
   if (m.type < Standard || m.type > Sorted)
      return;
   out.put(m.frames);
   out.put(m.matFrames);
   out.put(int32_t(m.verts.size()));
   for (const Vec3& v : m.verts)
      for (float c : {v.x, v.y, v.z})
         out.put(c);
   out.put(int32_t(m.tverts.size()));
   for (const Vec2& t : m.tverts)
   {
      out.put(t.x);
      out.put(t.y);
   }
   out.put(int32_t(m.norms.size()));
   for (const Vec3& n : m.norms)
      for (float c : {n.x, n.y, n.z})
         out.put(c);
   out.put(int32_t(m.primitives.size()));
   for (const Primitive& p : m.primitives)
   {
      // Version 18 narrowed starts, counts and indices to 16 bits; up to 17 they take 32. The
      // material word keeps its 32 bits in both.
      if (version > 17)
      {
         out.put(int16_t(p.start));
         out.put(int16_t(p.count));
      }
      else
      {
         out.put(int32_t(p.start));
         out.put(int32_t(p.count));
      }
      out.put(p.material);
   }
   out.put(int32_t(m.indices.size()));
   for (uint16_t index : m.indices)
   {
      if (version > 17)
         out.put(int16_t(index));
      else
         out.put(int32_t(index));
   }
   out.put(m.vertsPerFrame);
   out.put(m.flags);
   if (m.type == Skin)
   {
      out.put(int32_t(m.initialVerts.size()));
      for (const Vec3& v : m.initialVerts)
         for (float c : {v.x, v.y, v.z})
            out.put(c);
      out.put(int32_t(m.initialNorms.size()));
      for (const Vec3& n : m.initialNorms)
         for (float c : {n.x, n.y, n.z})
            out.put(c);
      out.put(int32_t(m.transforms.size()));
      for (const auto& t : m.transforms)
         for (float f : t)
            out.put(f);
      // Each of the parallel skin lists has its own count here, and the weights come after the
      // node indices; putMesh writes one count for the three lists and puts the node indices last.
      out.put(int32_t(m.vertexIndex.size()));
      for (int32_t v : m.vertexIndex)
         out.put(v);
      out.put(int32_t(m.boneIndex.size()));
      for (int32_t b : m.boneIndex)
         out.put(b);
      out.put(int32_t(m.nodeIndex.size()));
      for (int32_t n : m.nodeIndex)
         out.put(n);
      out.put(int32_t(m.weights.size()));
      for (float w : m.weights)
         out.put(w);
   }
   else if (m.type == Sorted)
   {
      out.put(int32_t(m.clusters.size()));
      for (const Cluster& c : m.clusters)
      {
         out.put(c.startPrimitive);
         out.put(c.endPrimitive);
         for (float f : {c.normal.x, c.normal.y, c.normal.z, c.k})
            out.put(f);
         out.put(c.front);
         out.put(c.back);
      }
      for (const std::vector<int32_t>* run : {&m.startCluster, &m.firstVerts, &m.numVerts, &m.firstTVerts})
      {
         out.put(int32_t(run->size()));
         for (int32_t value : *run)
            out.put(value);
      }
      out.put(uint8_t(m.alwaysWriteDepth ? 1 : 0));
   }
   else if (m.type == DecalMesh)
   {
      out.put(int32_t(m.startPrimitive.size()));
      for (int32_t start : m.startPrimitive)
         out.put(start);
      // Two lists of one zero each take this place from 17 on. texGenS and texGenT are not written
      // in this form.
      if (version >= 17)
         for (int run = 0; run < 2; ++run)
         {
            out.put(int32_t(1));
            out.put(int32_t(0));
         }
      out.put(m.materialIndex);
   }
}

// Writes shape files before 19: one unaligned run of values, each list behind its count. The
// sequence records point into the pools by position, so the pools must be laid out in the order
// those records assume.
std::string writeOldShapeFile(const Shape& shape, int version)
{
   Bytes out;
   // The version takes the low 16 bits and the exporter the high 16: version 18 with exporter 120
   // (0x78) gives 0x00780012.
   out.put(uint32_t(version) | (uint32_t(shape.exporter) << 16));
   for (float f : {shape.radius, shape.tubeRadius, shape.center.x, shape.center.y, shape.center.z, shape.boundsMin.x,
                   shape.boundsMin.y, shape.boundsMin.z, shape.boundsMax.x, shape.boundsMax.y, shape.boundsMax.z})
      out.put(f);
   const int32_t numNodes = int32_t(shape.nodes.size());
   out.put(numNodes);
   for (const Node& n : shape.nodes)
   {
      out.put(n.name);
      out.put(n.parent);
      if (version < 17)
         out.put(uint8_t(0));
   }
   out.put(int32_t(shape.objects.size()));
   for (const Object& o : shape.objects)
      for (int32_t w : {o.name, o.numMeshes, o.startMesh, o.node})
         out.put(w);
   out.put(int32_t(shape.decals.size()));
   for (const Decal& d : shape.decals)
      for (int32_t w : {d.name, d.numMeshes, d.startMesh, d.object})
         out.put(w);
   out.put(int32_t(shape.ifls.size()));
   for (const Ifl& i : shape.ifls)
   {
      out.put(i.name);
      out.put(i.slot);
   }
   out.put(int32_t(shape.subShapes.size()));
   for (const SubShape& sub : shape.subShapes)
      out.put(sub.firstNode);
   // The second and third lists have a zero word where the first has its count, so the number of
   // sub-shapes stands just once, before the firstNode values.
   out.put(int32_t(0));
   for (const SubShape& sub : shape.subShapes)
      out.put(sub.firstObject);
   out.put(int32_t(0));
   for (const SubShape& sub : shape.subShapes)
      out.put(sub.firstDecal);
   // Before 16 a list of indices marks each empty mesh with -1, and the mesh list further down
   // then leaves those meshes out.
   if (version < 16)
   {
      out.put(int32_t(shape.meshes.size()));
      for (size_t i = 0; i < shape.meshes.size(); ++i)
         out.put(int32_t(shape.meshes[i].type == NoMesh ? -1 : int32_t(i)));
   }

   // Pools, turned keyframe-major per sequence before 17, with the relocation
   // entry of each sequence's start keyframe.
   std::vector<Quat> rotations = shape.nodeRotations;
   std::vector<Vec3> translations = shape.nodeTranslations;
   std::vector<ObjectState> objectStates = shape.objectStates;
   std::vector<int32_t> decalStates = shape.decalStates;
   // The first states, one for each decal, are the defaults, which files before 14 do not hold.
   // decalStates must have at least that many entries, since the count written below is an
   // unsigned difference.
   const size_t defaultDecals = version < 14 ? shape.decals.size() : 0;
   if (version < 17)
   {
      out.put(int32_t(shape.sequences.size()));
      for (const Sequence& s : shape.sequences)
      {
         out.put(numNodes + s.baseRotation);
         out.put(s.baseObjectState);
         out.put(s.baseDecalState);
         // An object has a state for each keyframe if any of the three masks names it, so the
         // masks are joined before counting; adding up three counts would take such an object more
         // than once.
         Mask objects;
         for (size_t w = 0; w < 6; ++w)
            objects[w] = s.vis[w] | s.frame[w] | s.matFrame[w];
         toKeyframeMajor(rotations, size_t(s.baseRotation), maskCount(s.rotation), size_t(s.keyframes));
         // The rotation mask gives the item count for translations too, because both pools are
         // written as pairs and must be reordered alike.
         toKeyframeMajor(translations, size_t(s.baseTranslation), maskCount(s.rotation), size_t(s.keyframes));
         toKeyframeMajor(objectStates, size_t(s.baseObjectState), maskCount(objects), size_t(s.keyframes));
         toKeyframeMajor(decalStates, size_t(s.baseDecalState), maskCount(s.decal), size_t(s.keyframes));
      }
   }
   // The count covers the three parts written below: defaults, keyframes, ground. A cube with 2
   // nodes, 6 keys and 2 ground frames gives 10.
   out.put(numNodes + int32_t(rotations.size() + shape.groundRotations.size()));
   // A node state is 4 shorts and 3 floats, 20 bytes. The loops below take their length from the
   // nodes or the rotations, so each translation list must be at least as long as its rotations.
   auto putState = [&out](const Quat& q, const Vec3& t) {
      for (int16_t c : {q.x, q.y, q.z, q.w})
         out.put(c);
      for (float c : {t.x, t.y, t.z})
         out.put(c);
   };
   for (size_t i = 0; i < shape.nodes.size(); ++i)
      putState(shape.defaultRotations[i], shape.defaultTranslations[i]);
   for (size_t i = 0; i < rotations.size(); ++i)
      putState(rotations[i], translations[i]);
   for (size_t i = 0; i < shape.groundRotations.size(); ++i)
      putState(shape.groundRotations[i], shape.groundTranslations[i]);
   out.put(int32_t(objectStates.size()));
   for (const ObjectState& o : objectStates)
   {
      out.put(o.vis);
      out.put(o.frame);
      out.put(o.matFrame);
   }
   out.put(int32_t(decalStates.size() - defaultDecals));
   for (size_t i = defaultDecals; i < decalStates.size(); ++i)
      out.put(decalStates[i]);
   out.put(int32_t(shape.triggers.size()));
   for (const Trigger& t : shape.triggers)
   {
      out.put(t.state);
      out.put(t.pos);
   }
   out.put(int32_t(shape.details.size()));
   for (const Detail& d : shape.details)
   {
      out.put(d.name);
      out.put(d.subShape);
      out.put(d.objectDetail);
      out.put(d.size);
   }
   out.put(int32_t(shape.sequences.size()));
   // Ground frames follow the keyframes, so their offset is the number of keyframe states; the
   // records add the node count on top.
   const int32_t groundStart = int32_t(rotations.size());
   for (size_t i = 0; i < shape.sequences.size(); ++i)
   {
      const Sequence& s = shape.sequences[i];
      if (version >= 17)
         putOlderSequenceRecord(out, s, version, numNodes, groundStart);
      else
         putOldestSequenceRecord(out, s, version, int32_t(i), numNodes, groundStart);
   }
   int32_t meshCount = 0;
   // The same test as in the loop below, so that the count matches the meshes written.
   for (const Mesh& m : shape.meshes)
      meshCount += version < 16 && m.type == NoMesh ? 0 : 1;
   out.put(meshCount);
   for (const Mesh& m : shape.meshes)
      if (!(version < 16 && m.type == NoMesh))
         putOldMesh(out, m, version, true);
   out.put(int32_t(shape.names.size()));
   for (const std::string& name : shape.names)
      out.putText(name);
   // A word of 0 or 1 tells whether a material list follows.
   out.put(int32_t(shape.materials.empty() ? 0 : 1));
   if (!shape.materials.empty())
      putMaterials(out, shape.materials, version);
   out.put(int32_t(shape.oldSkins.size()));
   for (const Mesh& skin : shape.oldSkins)
      putOldMesh(out, skin, version, false);
   if (!shape.oldSkins.empty())
   {
      out.put(int32_t(shape.oldSkins.size()));
      // This form has no skin count for each level. A level without an entry gets the number of
      // skins, one past the last valid index, where writeShapeFile can write 0 beside a count of
      // 0.
      for (size_t d = 0; d < shape.details.size(); ++d)
         out.put(d < shape.oldSkinFirst.size() ? shape.oldSkinFirst[d] : int32_t(shape.oldSkins.size()));
   }
   return out.data;
}

// Materials are stored by column, not by record: all names, then all flags, and so on, with later
// versions adding columns. One routine serves every shape version, and nothing is aligned.
void putMaterials(Bytes& out, const std::vector<Material>& materials, int version)
{
   out.put(uint8_t(1));
   out.put(uint32_t(materials.size()));
   for (const Material& m : materials)
   {
      // The length is a single byte, so a name can have at most 255 characters.
      out.put(uint8_t(m.name.size()));
      out.data += m.name;
   }
   if (version > 1)
      for (const Material& m : materials)
         out.put(m.flags);
   if (version > 4)
   {
      for (const Material& m : materials)
         out.put(m.reflectance);
      for (const Material& m : materials)
         out.put(m.bump);
      for (const Material& m : materials)
         out.put(m.detail);
   }
   if (version >= 12)
      for (const Material& m : materials)
         out.put(m.detailScale);
   if (version > 20)
      for (const Material& m : materials)
         out.put(m.reflectionAmount);
}

// The mesh form of the three-stream buffer. List sizes go in the words and the contents in the
// stream of their width, with a checkpoint closing each part. The skins of files before 23 and
// writeMeshStreams leave the type word out.
void putMesh(Streams& s, const Mesh& m, int version, bool withType)
{
   if (withType)
      s.word(m.type);
   if (m.type == NoMesh)
      return;
   if (m.type == DecalMesh)
   {
      // Before 20 a decal mesh carries the fields of an ordinary mesh, here as zeros. The 15 words
      // are frames, matFrames and parent (3), bounds and center (9), radius, and the two vertex
      // counts.
      if (version < 20)
      {
         s.checkpoint();
         for (int i = 0; i < 15; ++i)
            s.word(0);
      }
      s.word(int32_t(m.primitives.size()));
      for (const Primitive& p : m.primitives)
      {
         s.half(int16_t(p.start));
         s.half(int16_t(p.count));
         s.word(int32_t(p.material));
      }
      s.word(int32_t(m.indices.size()));
      for (uint16_t index : m.indices)
         s.half(int16_t(index));
      if (version < 20)
      {
         // The rest of the ordinary mesh fields: merge count, vertsPerFrame and flags.
         for (int i = 0; i < 3; ++i)
            s.word(0);
         s.checkpoint();
      }
      s.word(int32_t(m.startPrimitive.size()));
      for (int32_t start : m.startPrimitive)
         s.word(start);
      if (version >= 19)
      {
         for (const auto& plane : m.texGenS)
            for (float f : plane)
               s.real(f);
         for (const auto& plane : m.texGenT)
            for (float f : plane)
               s.real(f);
      }
      s.word(m.materialIndex);
      s.checkpoint();
      return;
   }
   // A mesh with a parent shares that mesh's vertex data. Its counts are still written, but the
   // contents follow only for a mesh without one, so the counts have to match the parent's lists.
   const bool own = m.parent < 0;
   s.checkpoint();
   s.word(m.frames);
   s.word(m.matFrames);
   s.word(m.parent);
   s.vec3(m.boundsMin);
   s.vec3(m.boundsMax);
   s.vec3(m.center);
   s.word(m.radius);
   s.word(int32_t(m.verts.size()));
   if (own)
      for (const Vec3& v : m.verts)
         s.vec3(v);
   s.word(int32_t(m.tverts.size()));
   if (own)
   {
      for (const Vec2& t : m.tverts)
      {
         s.real(t.x);
         s.real(t.y);
      }
      // Normals have no count of their own, so there must be as many as the vertex counts before
      // them lead a reader to expect.
      for (const Vec3& n : m.norms)
         s.vec3(n);
      // From 22 on one byte for each normal follows in the byte stream. Its value is the normal's
      // index, which starts again at 0 after 255.
      if (version >= 22)
         for (size_t i = 0; i < m.norms.size(); ++i)
            s.bytes.put(uint8_t(i));
   }
   s.word(int32_t(m.primitives.size()));
   for (const Primitive& p : m.primitives)
   {
      // Starts, counts and indices are cut to 16 bits, so larger values would wrap.
      s.half(int16_t(p.start));
      s.half(int16_t(p.count));
   }
   for (const Primitive& p : m.primitives)
      s.word(int32_t(p.material));
   s.word(int32_t(m.indices.size()));
   for (uint16_t index : m.indices)
      s.half(int16_t(index));
   s.word(int32_t(m.merge.size()));
   for (uint16_t index : m.merge)
      s.half(int16_t(index));
   s.word(m.vertsPerFrame);
   s.word(int32_t(m.flags));
   s.checkpoint();
   if (m.type == Skin)
   {
      // A skin's base vertices are here, separate from m.verts, which may be empty as in the
      // skinned bar. The normals again have no count.
      s.word(int32_t(m.initialVerts.size()));
      if (own)
      {
         for (const Vec3& v : m.initialVerts)
            s.vec3(v);
         for (const Vec3& n : m.initialNorms)
            s.vec3(n);
         if (version >= 22)
            for (size_t i = 0; i < m.initialNorms.size(); ++i)
               s.bytes.put(uint8_t(i));
      }
      s.word(int32_t(m.transforms.size()));
      if (own)
         for (const auto& t : m.transforms)
            for (float f : t)
               s.real(f);
      // One count covers three lists, so vertexIndex, boneIndex and weights must be equally long.
      // The skinned bar writes 5, then 5 values from each.
      s.word(int32_t(m.weights.size()));
      if (own)
      {
         for (int32_t v : m.vertexIndex)
            s.word(v);
         for (int32_t b : m.boneIndex)
            s.word(b);
         for (float w : m.weights)
            s.real(w);
      }
      s.word(int32_t(m.nodeIndex.size()));
      if (own)
         for (int32_t n : m.nodeIndex)
            s.word(n);
      s.checkpoint();
   }
   else if (m.type == Sorted)
   {
      // Clusters and the four lists after them are written for a child mesh as well; sharing with
      // a parent covers just the vertex data.
      s.word(int32_t(m.clusters.size()));
      for (const Cluster& c : m.clusters)
      {
         s.word(c.startPrimitive);
         s.word(c.endPrimitive);
         s.vec3(c.normal);
         s.real(c.k);
         s.word(c.front);
         s.word(c.back);
      }
      for (const std::vector<int32_t>* run : {&m.startCluster, &m.firstVerts, &m.numVerts, &m.firstTVerts})
      {
         s.word(int32_t(run->size()));
         for (int32_t value : *run)
            s.word(value);
      }
      // A whole word here, where the older form uses one byte.
      s.word(m.alwaysWriteDepth ? 1 : 0);
      s.checkpoint();
   }
}

// Pads with zeros up to a multiple of 4. The size must already be a multiple of the unit, or the
// loop would not end: an odd size plus 2 stays odd. Halves of 6 bytes grow to 8 in one step, bytes
// of 5 in three.
void alignTo4(Bytes& b, size_t unit)
{
   while (b.data.size() % 4)
      b.data.resize(b.data.size() + unit, '\0');
}
} // namespace

// Runs one mesh through putMesh and hands the streams back as typed arrays, without type word,
// header or padding. Checkpoints start at 0. A mesh of type NoMesh gives three empty arrays.
MeshStreams writeMeshStreams(const Mesh& mesh, int version)
{
   Streams s;
   putMesh(s, mesh, version, false);
   MeshStreams out;
   // The word stream takes nothing but 4-byte values and the half stream 2-byte ones, so these
   // divisions leave no remainder.
   out.words.resize(s.words.data.size() / 4);
   std::memcpy(out.words.data(), s.words.data.data(), s.words.data.size());
   out.halves.resize(s.halves.data.size() / 2);
   std::memcpy(out.halves.data(), s.halves.data.data(), s.halves.data.size());
   out.bytes.assign(s.bytes.data.begin(), s.bytes.data.end());
   return out;
}

// Just the 4 bytes of a file's first word, taken as given, so it can carry version and exporter
// numbers that the writers here would not produce.
std::string shapeVersionWord(uint32_t word)
{
   Bytes out;
   out.put(word);
   return out.data;
}

// Fills the streams in file order, list sizes first, then pads and joins them behind the header.
// The sequences and materials follow as plain bytes outside the streams. Versions before 19 take
// the single-stream form instead.
std::string writeShapeFile(const Shape& shape, int version)
{
   if (version < 19)
      return writeOldShapeFile(shape, version);
   Streams s;
   const int32_t numNodes = int32_t(shape.nodes.size());
   s.word(numNodes);
   s.word(int32_t(shape.objects.size()));
   s.word(int32_t(shape.decals.size()));
   s.word(int32_t(shape.subShapes.size()));
   s.word(int32_t(shape.ifls.size()));
   // Before 22 the ground frames sit in the node pools after the keyframes.
   const int32_t groundStart = int32_t(shape.nodeRotations.size());
   if (version >= 22)
   {
      s.word(int32_t(shape.nodeRotations.size()));
      s.word(int32_t(shape.nodeTranslations.size()));
      s.word(int32_t(shape.uniformScales.size()));
      s.word(int32_t(shape.alignedScales.size()));
      // This count also stands for arbitraryScaleRotations, which must be as long.
      s.word(int32_t(shape.arbitraryScaleFactors.size()));
   }
   else
      s.word(numNodes + groundStart + int32_t(shape.groundRotations.size()));
   // Versions 22 and 23 have neither the shared pool nor this count, so ground frames in the model
   // would be dropped there without notice.
   if (version >= 24)
      s.word(int32_t(shape.groundRotations.size()));
   s.word(int32_t(shape.objectStates.size()));
   s.word(int32_t(shape.decalStates.size()));
   s.word(int32_t(shape.triggers.size()));
   s.word(int32_t(shape.details.size()));
   s.word(int32_t(shape.meshes.size()));
   if (version < 23)
      s.word(int32_t(shape.oldSkins.size()));
   s.word(int32_t(shape.names.size()));
   s.word(shape.smallestVisibleSize);
   s.word(shape.smallestVisibleDetail);

   s.checkpoint();
   s.real(shape.radius);
   s.real(shape.tubeRadius);
   s.vec3(shape.center);
   s.vec3(shape.boundsMin);
   s.vec3(shape.boundsMax);
   s.checkpoint();
   // The three -1 words complete a five-word record; the records of objects, decals and ifls are
   // filled up in the same way.
   for (const Node& n : shape.nodes)
      for (int32_t w : {n.name, n.parent, -1, -1, -1})
         s.word(w);
   s.checkpoint();
   for (const Object& o : shape.objects)
      for (int32_t w : {o.name, o.numMeshes, o.startMesh, o.node, -1, -1})
         s.word(w);
   s.checkpoint();
   for (const Decal& d : shape.decals)
      for (int32_t w : {d.name, d.numMeshes, d.startMesh, d.object, -1})
         s.word(w);
   s.checkpoint();
   for (const Ifl& i : shape.ifls)
      for (int32_t w : {i.name, i.slot, 0, 0, 0})
         s.word(w);
   s.checkpoint();
   for (const SubShape& sub : shape.subShapes)
      s.word(sub.firstNode);
   for (const SubShape& sub : shape.subShapes)
      s.word(sub.firstObject);
   for (const SubShape& sub : shape.subShapes)
      s.word(sub.firstDecal);
   s.checkpoint();
   for (const SubShape& sub : shape.subShapes)
      s.word(sub.numNodes);
   for (const SubShape& sub : shape.subShapes)
      s.word(sub.numObjects);
   for (const SubShape& sub : shape.subShapes)
      s.word(sub.numDecals);
   s.checkpoint();

   for (const Quat& q : shape.defaultRotations)
      s.quat(q);
   for (const Vec3& t : shape.defaultTranslations)
      s.vec3(t);
   // Defaults, keyframes, then ground frames, in the word stream for translations and in the half
   // stream for rotations. Both must keep this order, because before 22 one index is used for the
   // two.
   for (const Vec3& t : shape.nodeTranslations)
      s.vec3(t);
   if (version < 22)
      for (const Vec3& t : shape.groundTranslations)
         s.vec3(t);
   for (const Quat& q : shape.nodeRotations)
      s.quat(q);
   if (version < 22)
      for (const Quat& q : shape.groundRotations)
         s.quat(q);
   s.checkpoint();
   if (version >= 22)
   {
      for (float f : shape.uniformScales)
         s.real(f);
      for (const Vec3& a : shape.alignedScales)
         s.vec3(a);
      for (const Vec3& a : shape.arbitraryScaleFactors)
         s.vec3(a);
      for (const Quat& q : shape.arbitraryScaleRotations)
         s.quat(q);
      // This checkpoint, like the one after the ground frames, exists only when its block does, so
      // the numbers of later checkpoints depend on the version.
      s.checkpoint();
   }
   if (version >= 24)
   {
      for (const Vec3& t : shape.groundTranslations)
         s.vec3(t);
      for (const Quat& q : shape.groundRotations)
         s.quat(q);
      s.checkpoint();
   }
   for (const ObjectState& o : shape.objectStates)
   {
      s.real(o.vis);
      s.word(o.frame);
      s.word(o.matFrame);
   }
   s.checkpoint();
   for (int32_t d : shape.decalStates)
      s.word(d);
   s.checkpoint();
   for (const Trigger& t : shape.triggers)
   {
      s.word(int32_t(t.state));
      s.real(t.pos);
   }
   s.checkpoint();
   for (const Detail& d : shape.details)
   {
      s.word(d.name);
      s.word(d.subShape);
      s.word(d.objectDetail);
      s.real(d.size);
      s.real(d.averageError);
      s.real(d.maxError);
      s.word(0);
   }
   s.checkpoint();
   // The meshes go into the same streams, and their checkpoints continue the shape's count.
   for (const Mesh& m : shape.meshes)
      putMesh(s, m, version, true);
   s.checkpoint();
   for (const std::string& name : shape.names)
   {
      // Names end with a zero byte instead of having a length, so a name with a zero inside would
      // be read as two.
      s.bytes.data += name;
      s.bytes.put(uint8_t(0));
   }
   s.checkpoint();
   if (version < 23)
   {
      // One word a detail level each; zeros without skins.
      for (size_t d = 0; d < shape.details.size(); ++d)
         s.word(d < shape.oldSkinFirst.size() ? shape.oldSkinFirst[d] : 0);
      for (size_t d = 0; d < shape.details.size(); ++d)
         s.word(d < shape.oldSkinCount.size() ? shape.oldSkinCount[d] : 0);
      s.checkpoint();
      // Skins before 23 stand outside the mesh list and come last, after the tables that assign
      // them to detail levels.
      for (const Mesh& skin : shape.oldSkins)
         putMesh(s, skin, version, false);
   }

   // Must come before the offsets are worked out: they count whole words, so an unpadded tail
   // would be cut off by the division.
   alignTo4(s.halves, 2);
   alignTo4(s.bytes, 1);
   Bytes file;
   file.put(uint32_t(version) | (uint32_t(shape.exporter) << 16));
   // Offsets are in words from the end of the four-word header. With 400, 40 and 12 bytes in the
   // streams, the halves start at 100, the bytes at 110, and the total is 113.
   const int32_t halfStart = int32_t(s.words.data.size() / 4);
   const int32_t byteStart = halfStart + int32_t(s.halves.data.size() / 4);
   const int32_t total = byteStart + int32_t(s.bytes.data.size() / 4);
   file.put(total);
   file.put(halfStart);
   file.put(byteStart);
   file.data += s.words.data + s.halves.data + s.bytes.data;
   // From here on nothing is counted in the total, so a reader finds the sequences straight after
   // the streams.
   file.put(int32_t(shape.sequences.size()));
   for (const Sequence& seq : shape.sequences)
   {
      if (version >= 22)
         putSequenceRecord(file, seq, true);
      else
         putOlderSequenceRecord(file, seq, version, int32_t(shape.nodes.size()), groundStart);
   }
   // Written even for an empty list, as a count of 0, with no word before it to say whether it is
   // there.
   putMaterials(file, shape.materials, version);
   return file.data;
}

// Before 22 a sequence file lays its pools out as an older shape file does:
// node states (a rotation and a translation each, ground frames after the
// keyframes, keyframe-major before 17 with the relocation entries), then
// object and decal states.
std::string writeOlderSequenceFile(const Shape& shape, const std::vector<std::string>& nodeNames, int version)
{
   Bytes out;
   out.put(uint32_t(version));
   const int32_t numNodes = int32_t(nodeNames.size());
   // The bits in the sequence masks refer to this list of names, which lets a sequence be matched
   // to the nodes of another shape.
   out.put(numNodes);
   for (const std::string& name : nodeNames)
      out.putText(name);
   out.put(int32_t(0));
   out.put(int32_t(0));
   std::vector<Quat> rotations = shape.nodeRotations;
   std::vector<Vec3> translations = shape.nodeTranslations;
   if (version < 17)
   {
      out.put(int32_t(shape.sequences.size()));
      for (const Sequence& s : shape.sequences)
      {
         // The base keeps a shape file's numbering, in which the node defaults come first: 2 node
         // names and base 0 give 2. The object and decal bases are zero, as this form carries no
         // such states.
         out.put(numNodes + s.baseRotation);
         out.put(int32_t(0));
         out.put(int32_t(0));
         toKeyframeMajor(rotations, size_t(s.baseRotation), maskCount(s.rotation), size_t(s.keyframes));
         toKeyframeMajor(translations, size_t(s.baseTranslation), maskCount(s.rotation), size_t(s.keyframes));
      }
   }
   // Keyframes and ground frames only; no default states are written in front of them here.
   out.put(int32_t(rotations.size() + shape.groundRotations.size()));
   auto putState = [&out](const Quat& q, const Vec3& t) {
      for (int16_t c : {q.x, q.y, q.z, q.w})
         out.put(c);
      for (float c : {t.x, t.y, t.z})
         out.put(c);
   };
   for (size_t i = 0; i < rotations.size(); ++i)
      putState(rotations[i], translations[i]);
   for (size_t i = 0; i < shape.groundRotations.size(); ++i)
      putState(shape.groundRotations[i], shape.groundTranslations[i]);
   out.put(int32_t(0));
   out.put(int32_t(0));
   out.put(int32_t(0));
   out.put(int32_t(shape.sequences.size()));
   const int32_t groundStart = int32_t(rotations.size());
   for (size_t i = 0; i < shape.sequences.size(); ++i)
   {
      const Sequence& seq = shape.sequences[i];
      // The name is written as text because a sequence file has no name table. A negative index
      // gives an empty text instead of a lookup, and the record below leaves the name out.
      out.putText(seq.name >= 0 ? shape.names[size_t(seq.name)] : std::string());
      if (version >= 17)
         putOlderSequenceRecord(out, seq, version, numNodes, groundStart, false);
      else
         putOldestSequenceRecord(out, seq, version, int32_t(i), numNodes, groundStart, false);
   }
   // The same limit as in the records, which have a trigger range from 9 on.
   if (version > 8)
   {
      out.put(int32_t(shape.triggers.size()));
      for (const Trigger& t : shape.triggers)
      {
         out.put(t.state);
         out.put(t.pos);
      }
   }
   return out.data;
}

// From 22 on each pool has its own count, and keys stay grouped by item as in the model. Versions
// before that go to the older layout.
std::string writeSequenceFile(const Shape& shape, const std::vector<std::string>& nodeNames, int version)
{
   if (version < 22)
      return writeOlderSequenceFile(shape, nodeNames, version);
   Bytes out;
   out.put(uint32_t(version));
   out.put(int32_t(nodeNames.size()));
   for (const std::string& name : nodeNames)
      out.putText(name);
   out.put(int32_t(shape.objects.size()));
   out.put(int32_t(shape.objectStates.size()));
   out.put(int32_t(shape.nodeRotations.size()));
   for (const Quat& q : shape.nodeRotations)
      for (int16_t c : {q.x, q.y, q.z, q.w})
         out.put(c);
   out.put(int32_t(shape.nodeTranslations.size()));
   for (const Vec3& t : shape.nodeTranslations)
      for (float c : {t.x, t.y, t.z})
         out.put(c);
   out.put(int32_t(shape.uniformScales.size()));
   for (float f : shape.uniformScales)
      out.put(f);
   out.put(int32_t(shape.alignedScales.size()));
   for (const Vec3& a : shape.alignedScales)
      for (float c : {a.x, a.y, a.z})
         out.put(c);
   out.put(int32_t(shape.arbitraryScaleFactors.size()));
   // Rotations come before the factors here, the reverse of the shape file, under one count for
   // both.
   for (const Quat& q : shape.arbitraryScaleRotations)
      for (int16_t c : {q.x, q.y, q.z, q.w})
         out.put(c);
   for (const Vec3& a : shape.arbitraryScaleFactors)
      for (float c : {a.x, a.y, a.z})
         out.put(c);
   // One count for translations and rotations, so the two lists must be equally long. Unlike in
   // shape files, ground frames are written at 22 and 23 too.
   out.put(int32_t(shape.groundTranslations.size()));
   for (const Vec3& t : shape.groundTranslations)
      for (float c : {t.x, t.y, t.z})
         out.put(c);
   for (const Quat& q : shape.groundRotations)
      for (int16_t c : {q.x, q.y, q.z, q.w})
         out.put(c);
   out.put(int32_t(0));
   out.put(int32_t(shape.sequences.size()));
   for (const Sequence& seq : shape.sequences)
   {
      out.putText(seq.name >= 0 ? shape.names[size_t(seq.name)] : std::string());
      putSequenceRecord(out, seq, false);
   }
   // The triggers of all sequences form one list at the end; firstTrigger in a record is an index
   // into it.
   out.put(int32_t(shape.triggers.size()));
   for (const Trigger& t : shape.triggers)
   {
      out.put(t.state);
      out.put(t.pos);
   }
   return out.data;
}
