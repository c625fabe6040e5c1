// The level's space station as a shape file, built with the tests' shape
// writer: a hub with a ring on spokes around it, textured with station.png,
// and the sequence "turn" that spins the ring around the hub.
#include "exampleLevelShape.h"

#include "support/shapeWriter.h"

#include <cmath>

using namespace ShapeModel;

namespace
{
const float pi = 3.14159265f;
const int sides = 8;

Vec3 point(float x, float y, float z) { return Vec3{x, y, z}; }

// Triangles with a normal of their own, so each face is lit flat.
struct MeshBuilder
{
   Mesh mesh;

   // Corners run counter-clockwise as seen from the side the normal faces, because the normal is
   // the cross product of a-to-b and a-to-d. Each call adds four vertices of its own, so
   // neighbouring faces share none and keep hard edges.
   void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u0, float u1)
   {
      const Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
      const Vec3 e2{d.x - a.x, d.y - a.y, d.z - a.z};
      Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
      const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      // Coinciding corners can give a zero cross product; dividing by its length would put NaN
      // into the normals.
      if (length > 0)
         n = Vec3{n.x / length, n.y / length, n.z / length};
      // Taken before the corners are pushed, so the indices below start at this quad's first
      // vertex. Indices are 16-bit, so a mesh must stay within 65536 vertices.
      const uint16_t first = uint16_t(mesh.verts.size());
      const Vec3 corners[4] = {a, b, c, d};
      const Vec2 uvs[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
      for (int i = 0; i < 4; ++i)
      {
         mesh.verts.push_back(corners[i]);
         mesh.tverts.push_back(uvs[i]);
         mesh.norms.push_back(n);
      }
      // Two triangles, a-b-c and a-c-d, that share the diagonal from a to c.
      for (uint16_t i : {0, 1, 2, 0, 2, 3})
         mesh.indices.push_back(uint16_t(first + i));
   }

   // A box from lo to hi.
   void box(Vec3 lo, Vec3 hi)
   {
      quad(point(lo.x, lo.y, hi.z), point(hi.x, lo.y, hi.z), point(hi.x, hi.y, hi.z), point(lo.x, hi.y, hi.z), 0, 1);
      quad(point(lo.x, hi.y, lo.z), point(hi.x, hi.y, lo.z), point(hi.x, lo.y, lo.z), point(lo.x, lo.y, lo.z), 0, 1);
      quad(point(lo.x, lo.y, lo.z), point(hi.x, lo.y, lo.z), point(hi.x, lo.y, hi.z), point(lo.x, lo.y, hi.z), 0, 1);
      quad(point(hi.x, hi.y, lo.z), point(lo.x, hi.y, lo.z), point(lo.x, hi.y, hi.z), point(hi.x, hi.y, hi.z), 0, 1);
      quad(point(hi.x, lo.y, lo.z), point(hi.x, hi.y, lo.z), point(hi.x, hi.y, hi.z), point(hi.x, lo.y, hi.z), 0, 1);
      quad(point(lo.x, hi.y, lo.z), point(lo.x, lo.y, lo.z), point(lo.x, lo.y, hi.z), point(lo.x, hi.y, hi.z), 0, 1);
   }

   // Call it after the last quad: the counts and bounds are taken from what has been added so far,
   // and front() needs at least one vertex.
   Mesh finish()
   {
      mesh.type = Standard;
      mesh.vertsPerFrame = int32_t(mesh.verts.size());
      mesh.primitives = {Primitive{0, uint16_t(mesh.indices.size()), 0}};
      Vec3 lo = mesh.verts.front(), hi = lo;
      for (const Vec3& v : mesh.verts)
      {
         lo = point(std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z));
         hi = point(std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z));
      }
      mesh.boundsMin = lo;
      mesh.boundsMax = hi;
      mesh.radius = 1;
      return mesh;
   }
};

Vec3 around(float radius, int side, float z)
{
   // Side 8 comes round to side 0 again, which lets prism ask for s + 1 on its last side.
   const float angle = 2 * pi * float(side) / sides;
   return point(radius * std::cos(angle), radius * std::sin(angle), z);
}

// An eight-sided prism around the z axis between z0 and z1, open inside
// when inner is above 0 (then it is a ring).
void prism(MeshBuilder& b, float inner, float outer, float z0, float z1)
{
   for (int s = 0; s < sides; ++s)
   {
      // The texture wraps once around the prism: side 2 covers u from 0.25 to 0.375.
      const float u0 = float(s) / sides, u1 = float(s + 1) / sides;
      b.quad(around(outer, s, z0), around(outer, s + 1, z0), around(outer, s + 1, z1), around(outer, s, z1), u0, u1);
      b.quad(around(inner, s, z1), around(inner, s + 1, z1), around(outer, s + 1, z1), around(outer, s, z1), u0, u1);
      b.quad(around(outer, s, z0), around(outer, s + 1, z0), around(inner, s + 1, z0), around(inner, s, z0), u0, u1);
      if (inner > 0)
         b.quad(around(inner, s + 1, z0), around(inner, s, z0), around(inner, s, z1), around(inner, s + 1, z1), u0,
                u1);
   }
}

Quat turnedBy(float degrees)
{
   // A quaternion holds half the angle, hence 360 and not 180. A turn of 90 degrees gives z and w
   // of 23170 each, with 32767 standing for 1.
   const float half = degrees * pi / 360;
   return Quat{0, 0, int16_t(std::lround(32767 * std::sin(half))), int16_t(std::lround(32767 * std::cos(half)))};
}
} // namespace

std::string exampleStationShape()
{
   Shape s;
   // Reaches past the farthest corner of the bounds, at about 1.12 from the centre. These sizes
   // are set by hand, so they must follow any change to the prisms below.
   s.radius = 1.2f;
   s.tubeRadius = 1.0f;
   s.boundsMin = point(-1, -1, -0.5f);
   s.boundsMax = point(1, 1, 0.5f);
   // The other tables refer to these names by position, so a new name belongs at the end: 2 is the
   // hub object, 4 the detail and 5 the sequence.
   s.names = {"root", "ring", "hub", "band", "detail64", "turn"};
   s.nodes = {Node{0, -1}, Node{1, 0}};
   s.objects = {Object{2, 1, 0, 0}, Object{3, 1, 1, 1}};
   s.subShapes = {SubShape{0, 0, 0, 2, 2, 0}};
   // One entry for each node here and in the translations, and one for each object in the object
   // states.
   s.defaultRotations = {Quat{}, Quat{}};
   s.defaultTranslations = {Vec3{}, Vec3{}};
   s.objectStates = {ObjectState{}, ObjectState{}};
   s.details = {Detail{4, 0, 0, 64}};
   s.materials = {Material{"station.png", 3, 0, -1, -1, 1, 1}};

   MeshBuilder hub;
   prism(hub, 0, 0.3f, -0.5f, 0.5f);
   MeshBuilder band;
   prism(band, 0.75f, 1.0f, -0.12f, 0.12f);
   // The spokes go into the band's mesh, so they turn with the ring. They point to +x, +y, -x and
   // -y in turn.
   for (int spoke = 0; spoke < 4; ++spoke)
   {
      const bool alongX = spoke % 2 == 0;
      const float sign = spoke < 2 ? 1.f : -1.f;
      // The outer end passes the ring's inner radius of 0.75 by 0.01, so the spoke runs into the
      // ring.
      const float from = 0.3f * sign, to = 0.76f * sign;
      if (alongX)
         band.box(point(std::fmin(from, to), -0.05f, -0.05f), point(std::fmax(from, to), 0.05f, 0.05f));
      else
         band.box(point(-0.05f, std::fmin(from, to), -0.05f), point(0.05f, std::fmax(from, to), 0.05f));
   }
   // The order matters: the hub object uses mesh 0 and the band object mesh 1.
   s.meshes = {hub.finish(), band.finish()};

   // The ring turns a full circle in four seconds, over eight keyframes.
   Sequence turn;
   turn.name = 5;
   turn.flags = 0x10;
   turn.keyframes = 8;
   turn.duration = 4;
   // Bit 1 is the ring's node; the root, and the hub on it, stay still.
   setBit(turn.rotation, 1);
   // The angles go from 0 to 315 degrees in steps of 45; 360 is left out because it is the same
   // pose as 0.
   for (int k = 0; k < turn.keyframes; ++k)
      s.nodeRotations.push_back(turnedBy(360.f * float(k) / float(turn.keyframes)));
   s.sequences = {turn};
   return writeShapeFile(s, 24);
}
