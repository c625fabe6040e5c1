// The path's nodes and curves: the chain of nodes with the stored lengths of
// their Bezier and Catmull-Rom stretches, the bounds that follow the nodes
// and the nodes that follow the path's own position and size, the debug
// drawing, and the nodes and followers written as dynamic fields of a level
// and restored after it loads.
#include "K2D/paths/k2dPath.h"

#include "K2D/core/k2dTextElements.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>
#include <string>

// Keeps a closed chain of nodes in step with what is derived from it: the stretch lengths stored
// in the nodes, the cached curve controls, and the scene object's position and size. A node added
// or removed goes into mNodes first, then through nodesChanged, the lengths and updateBounds;
// setPosition and setSize work the other way, from the object to the nodes. Measuring, drawing and
// the cache all take their curve shapes from bezierControls and catmullControls. Saving turns
// nodes and followers into numbered text fields for the parent's writer, and performPostInit reads
// them back, nodes before followers.
DEFINE_SCRIPT_CLASS(k2dPath);

namespace
{
const EnumNameTable::Entry kPathTypeEntries[] = {
   {k2dPath::Linear, "LINEAR"},
   {k2dPath::Bezier, "BEZIER"},
   {k2dPath::Catmull, "CATMULL"},
   {k2dPath::Custom, "CUSTOM"},
};
// The count is written by hand and bounds the lookups below, so it has to change together with the
// entries.
const EnumNameTable kPathTypeTable = {4, kPathTypeEntries};

const EnumNameTable::Entry kFollowModeEntries[] = {
   {k2dPath::Wrap, "WRAP"},
   {k2dPath::Reverse, "REVERSE"},
   {k2dPath::Restart, "RESTART"},
};
const EnumNameTable kFollowModeTable = {3, kFollowModeEntries};

// The value of the name in the table without letter case, else 0.
S32 valueOfName(const EnumNameTable& table, const char* name)
{
   for (S32 i = 0; i < table.count; ++i)
      if (compareStringNoCase(name, table.entries[i].name) == 0)
         return table.entries[i].value;
   // 0 is both Linear and Wrap, which is how an unknown name falls back to the first entry of
   // either table.
   return 0;
}

const char* nameOfValue(const EnumNameTable& table, S32 value)
{
   for (S32 i = 0; i < table.count; ++i)
      if (table.entries[i].value == value)
         return table.entries[i].name;
   return "";
}

// The stretches are measured in steps of a thousandth, drawn in steps of a
// hundredth.
constexpr F32 kMeasureStep = 0.001f;
// The bound lies one step past 1 so that rounding in the repeated addition can't drop the sample
// near t = 1.
constexpr F32 kMeasureEnd = 1.001f;
constexpr F32 kDrawStep = 0.01f;
constexpr F32 kDrawEnd = 1.01f;
constexpr F32 kNodeSquareHalfSize = 2.0f;
// The debug mode whose value draws the curve and its nodes.
constexpr U32 kPathDebugValue = 2;
// Nodes on one horizontal or vertical line have no extent across it; this floor still gives the
// path a side there, and gives setSize something to divide by.
constexpr F32 kMinimumSide = 4.0f;

F32 paritySign(S32 index)
{
   return (index & 1) == 0 ? 1.0f : -1.0f;
}

// The offset stands at a right angle to the node's rotation, weight units long. With rotation 0
// and weight 10, sign 1 gives about (0, 10) and sign -1 about (0, -10).
Point2F controlOffset(const k2dPath::Node& node, F32 sign)
{
   const F32 angle = degreesToRadians(node.rotation + sign * 90.0f);
   return Point2F(std::cos(angle) * node.weight, std::sin(angle) * node.weight);
}

F32 distanceBetween(const Point2F& a, const Point2F& b)
{
   const F32 dx = b.x - a.x;
   const F32 dy = b.y - a.y;
   return std::sqrt(dx * dx + dy * dy);
}

// Sums the straight distances between samples of the curve. The start must be the curve's own
// point at t = 0, so that the first sample adds nothing to the length.
template <class Curve>
F32 measure(const Point2F& start, Curve curve)
{
   F32 length = 0;
   Point2F previous = start;
   for (F32 t = 0; t < kMeasureEnd; t += kMeasureStep)
   {
      const Point2F point = curve(t);
      length += distanceBetween(previous, point);
      previous = point;
   }
   return length;
}

void vertex(const Point2F& point)
{
   glVertex2f(point.x, point.y);
}

// GL_LINES takes vertices in pairs, so each step sends the previous point again to join the
// segments. The point at t = 0 is taken before the loop, which therefore begins one step in.
template <class Curve>
void drawCurve(Curve curve)
{
   glBegin(GL_LINES);
   Point2F previous = curve(0.0f);
   for (F32 t = kDrawStep; t < kDrawEnd; t += kDrawStep)
   {
      const Point2F point = curve(t);
      vertex(previous);
      vertex(point);
      previous = point;
   }
   glEnd();
}

// Builds the numbered field names used for saving: "node" and 3 give "node3". Writer and reader
// both go through here, so their names can't drift apart.
StringEntry indexedName(const char* name, S32 index)
{
   const std::string text = name + std::to_string(index);
   return StringTable::intern(text.c_str());
}
} // namespace

S32 k2dPath::pathTypeFromName(const char* name)
{
   return valueOfName(kPathTypeTable, name);
}

const char* k2dPath::pathTypeName(S32 type)
{
   return nameOfValue(kPathTypeTable, type);
}

S32 k2dPath::followModeFromName(const char* name)
{
   return valueOfName(kFollowModeTable, name);
}

const char* k2dPath::followModeName(S32 mode)
{
   return nameOfValue(kFollowModeTable, mode);
}

const EnumNameTable& k2dPath::pathTypeTable()
{
   return kPathTypeTable;
}

const EnumNameTable& k2dPath::followModeTable()
{
   return kFollowModeTable;
}

k2dPath::k2dPath() = default;

k2dPath::~k2dPath()
{
   detachAll();
}

void k2dPath::declareFields()
{
   using This = k2dPath;
   // A field write goes through pathTypeFromName like the script method, so an unknown name gives
   // LINEAR here too.
   registerGuardedFieldArray(
      "pathType", TypeEnum, fieldOffset(&This::mPathType),
      +[](ConsoleObject* object, const char* data) -> bool {
         static_cast<k2dPath*>(object)->setPathType(pathTypeFromName(data));
         return false;
      },
      &valueUnchanged, 1, &kPathTypeTable);
   registerFieldArray("pathModeEnum", TypeEnum, fieldOffset(&This::mPathModeEnum), 1, &kFollowModeTable);
   Parent::declareFields();
}

void k2dPath::onUnregister()
{
   // Followers and nodes are let go before the parent's own teardown runs.
   clear();
   Parent::onUnregister();
}

const k2dPath::Node& k2dPath::getNode(S32 index) const
{
   // The method returns a reference, so the empty node has to outlive the call.
   static const Node kNoNode;
   if (mNodes.empty())
      return kNoNode;
   // The reference points into mNodes and is good only until the next insertion or removal.
   return mNodes[isValidNode(index) ? U32(index) : 0];
}

S32 k2dPath::wrapIndex(S32 index) const
{
   const S32 count = getNodeCount();
   // Leaves before the remainder below would divide by zero.
   if (count == 0)
      return 0;
   const S32 wrapped = index % count;
   // The remainder takes the sign of the index, so -1 in a chain of five gives -1, and adding the
   // count makes it 4.
   return wrapped < 0 ? wrapped + count : wrapped;
}

S32 k2dPath::addNode(const Point2F& position, F32 rotation, F32 weight, S32 index)
{
   Node node;
   node.position = position;
   node.rotation = rotation;
   node.weight = weight;
   S32 at = index;
   // An index equal to the count also appends. The place the node really took is kept in at,
   // because the lengths are measured around it.
   if (index < 0 || index >= getNodeCount())
   {
      at = getNodeCount();
      mNodes.push_back(node);
   }
   else
      mNodes.insert(mNodes.begin() + index, node);
   nodesChanged();
   recomputeLengthsAround(at);
   updateBounds();
   return getNodeCount();
}

S32 k2dPath::removeNode(S32 index)
{
   // An index outside the chain changes nothing and answers the count as it is.
   if (!isValidNode(index))
      return getNodeCount();
   mNodes.erase(mNodes.begin() + index);
   nodesChanged();
   validateFollowers();
   if (mNodes.empty())
      return 0;
   // When the last node was removed, its index is now one past the end: taking node 4 out of five
   // leaves four, and wrapIndex(4) gives node 0. The empty chain has returned above, as there is
   // nothing left to measure.
   recomputeLengthsAround(wrapIndex(index));
   updateBounds();
   return getNodeCount();
}

void k2dPath::clear()
{
   // Followers hold node indices, so they go before the nodes do. The object's position and size
   // stay as they were.
   detachAll();
   mNodes.clear();
   nodesChanged();
}

// Needs at least one node and a valid index, since it writes into mNodes directly. On short chains
// the wrapped indices repeat, which only measures a stretch twice. Both lengths are refreshed
// whatever the path type is, so setPathType has nothing to remeasure.
void k2dPath::recomputeLengthsAround(S32 index)
{
   const S32 previous = wrapIndex(index - 1);
   const S32 next = wrapIndex(index + 1);
   for (S32 node : {previous, index, next})
      mNodes[U32(node)].bezierLength = bezierLength(node);
   for (S32 node : {previous, index, next, wrapIndex(next + 1)})
      mNodes[U32(node)].catmullLength = catmullLength(node);
}

void k2dPath::recomputeAllLengths()
{
   for (S32 node = 0; node < getNodeCount(); ++node)
   {
      mNodes[U32(node)].bezierLength = bezierLength(node);
      mNodes[U32(node)].catmullLength = catmullLength(node);
   }
}

k2dPath::CurveControls k2dPath::bezierControls(S32 a) const
{
   const S32 b = wrapIndex(a + 1);
   // With three nodes, stretch 2 has sign 1 and would enter node 0 on the side that stretch 0
   // leaves by; the flip below gives that end -1. With four nodes, stretch 3 already has -1 and
   // needs no flip.
   const F32 sign = paritySign(a);
   const Node& from = getNode(a);
   const Node& to = getNode(b);
   // Consecutive nodes have opposite signs, so the control points beside a
   // node lie on opposite sides of it; an odd chain needs one more flip to
   // close smoothly at node 0.
   const F32 endSign = (b == 0 && (getNodeCount() & 1) != 0) ? -sign : sign;
   return {from.position, from.position + controlOffset(from, sign), to.position + controlOffset(to, endSign),
           to.position};
}

k2dPath::CurveControls k2dPath::catmullControls(S32 a) const
{
   // The curve runs from the second point to the third; the outer two only shape its tangents.
   // Wrapping closes the spline: in a chain of four, stretch 3 uses nodes 2, 3, 0 and 1.
   return {getNode(wrapIndex(a - 1)).position, getNode(a).position, getNode(wrapIndex(a + 1)).position,
           getNode(wrapIndex(a + 2)).position};
}

Point2F k2dPath::CurveControls::bezierAt(F32 t) const
{
   // The four factors add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At t = 0
   // only p0 counts and at t = 1 only p3, so the curve meets its nodes exactly.
   const F32 u = 1.0f - t;
   const F32 a = u * u * u;
   const F32 b = 3.0f * u * u * t;
   const F32 c = 3.0f * u * t * t;
   const F32 d = t * t * t;
   return Point2F(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

Point2F k2dPath::CurveControls::catmullAt(F32 t) const
{
   const F32 t2 = t * t;
   const F32 t3 = t2 * t;
   // Each axis is worked out alone. At t = 0 the sum leaves v1 and at t = 1 it leaves v2; for the
   // values 0, 0, 10, 10 the middle at t = 0.5 is 5.
   const auto axis = [&](F32 v0, F32 v1, F32 v2, F32 v3) {
      return 0.5f * (2.0f * v1 + (v2 - v0) * t + (2.0f * v0 - 5.0f * v1 + 4.0f * v2 - v3) * t2 +
                     (-v0 + 3.0f * v1 - 3.0f * v2 + v3) * t3);
   };
   return Point2F(axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y));
}

const k2dPath::CurveControls& k2dPath::cachedControls(S32 a) const
{
   // Controls are rebuilt on demand. nodesChanged empties the cache, so the sizes differ after an
   // edit; a node moved without that call would keep its old curve, because the count alone would
   // still match. The type is compared because setPathType doesn't clear the cache.
   if (mCachedCurves.size() != mNodes.size() || mCachedCurveType != mPathType)
   {
      mCachedCurves.clear();
      for (S32 i = 0; i < getNodeCount(); ++i)
         mCachedCurves.push_back(mPathType == Catmull ? catmullControls(i) : bezierControls(i));
      mCachedCurveType = mPathType;
   }
   static const CurveControls kNoCurve = {};
   // An index outside the chain gives stretch 0. The reference lasts until the next node edit or
   // change of type makes the cache refill.
   return mCachedCurves.empty() ? kNoCurve : mCachedCurves[size_t(isValidNode(a) ? a : 0)];
}

Point2F k2dPath::bezierPoint(S32 a, F32 t) const
{
   return bezierControls(a).bezierAt(t);
}

Point2F k2dPath::catmullPoint(S32 a, F32 t) const
{
   return catmullControls(a).catmullAt(t);
}

F32 k2dPath::bezierLength(S32 a) const
{
   const CurveControls controls = bezierControls(a);
   return measure(controls.p0, [&controls](F32 t) { return controls.bezierAt(t); });
}

F32 k2dPath::catmullLength(S32 a) const
{
   const CurveControls controls = catmullControls(a);
   // The spline starts at p1; measuring from p0 would add the gap between the two nodes to the
   // length.
   return measure(controls.p1, [&controls](F32 t) { return controls.catmullAt(t); });
}

void k2dPath::updateBounds()
{
   // Without nodes the object keeps the bounds it last had.
   if (mNodes.empty())
      return;
   Point2F minimum = mNodes[0].position;
   Point2F maximum = minimum;
   for (const Node& node : mNodes)
   {
      minimum.x = std::min(minimum.x, node.position.x);
      minimum.y = std::min(minimum.y, node.position.y);
      maximum.x = std::max(maximum.x, node.position.x);
      maximum.y = std::max(maximum.y, node.position.y);
   }
   const Point2F extent = maximum - minimum;
   // A single node has no extent and gets a 10 by 10 box. Nodes at (0, 0) and (20, 0) give the
   // size (20, 4) around the centre (10, 0).
   const Point2F size = mNodes.size() == 1 ? Point2F(10, 10)
                                           : Point2F(std::max(extent.x, kMinimumSide), std::max(extent.y, kMinimumSide));
   // The scene object's own operations: the nodes stay where they are.
   k2dSceneObject::setSize(size);
   k2dSceneObject::setPosition(minimum + extent * 0.5f);
   updateSpatialConfig(true);
}

void k2dPath::setPosition(const Point2F& position)
{
   // Taken before the parent's call, which replaces the old position. A shift leaves the distances
   // between nodes alone, so the lengths stay valid and only the curve controls are dropped.
   const Point2F change = position - getPhysics().getPosition();
   Parent::setPosition(position);
   for (Node& node : mNodes)
      node.position = node.position + change;
   nodesChanged();
}

void k2dPath::setSize(const Point2F& size)
{
   const Point2F wanted(std::max(size.x, kMinimumSide), std::max(size.y, kMinimumSide));
   // Read before the parent's call replaces it, since the scale is the new size over the old one.
   const Point2F old = getPhysics().getSize();
   Parent::setSize(wanted);
   const Point2F centre = getPhysics().getPosition();
   // Nodes are scaled about the centre, and an axis whose old side was 0 is left alone. Going from
   // width 10 to 20 around x = 5 moves a node at x = 0 to -5 and one at x = 10 to 15.
   const Point2F scale(old.x != 0 ? wanted.x / old.x : 1.0f, old.y != 0 ? wanted.y / old.y : 1.0f);
   for (Node& node : mNodes)
      node.position = Point2F(centre.x + (node.position.x - centre.x) * scale.x,
                              centre.y + (node.position.y - centre.y) * scale.y);
   nodesChanged();
   // Scaling changes the shape as well as the size when the two factors differ, so each stretch is
   // measured again.
   recomputeAllLengths();
}

void k2dPath::renderObject(const RectF& view, const RectF& clip)
{
   const k2dSceneGraph* scene = getSceneGraph();
   // Either the path's own debug mask or the scene's is enough to show the curve.
   const U32 mask = getDebugMask() | (scene ? scene->getDebugMask() : 0);
   if ((mask & kPathDebugValue) != 0 && !mNodes.empty())
   {
      glColor3f(0, 255, 255);
      const S32 count = getNodeCount();
      switch (mPathType)
      {
      case Linear:
         glBegin(GL_LINES);
         // Runs to count inclusive so that the last line wraps to node 0: three nodes give 0-1,
         // 1-2 and 2-0.
         for (S32 i = 1; i <= count; ++i)
         {
            vertex(mNodes[U32(i - 1)].position);
            vertex(mNodes[U32(wrapIndex(i))].position);
         }
         glEnd();
         break;
      case Bezier:
         for (S32 i = 0; i < count; ++i)
         {
            const CurveControls controls = bezierControls(i);
            drawCurve([&controls](F32 t) { return controls.bezierAt(t); });
         }
         break;
      case Catmull:
         for (S32 i = 0; i < count; ++i)
         {
            const CurveControls controls = catmullControls(i);
            drawCurve([&controls](F32 t) { return controls.catmullAt(t); });
         }
         break;
      // A Custom path has no curve of its own to draw, so only its nodes are shown.
      default:
         break;
      }
      renderNodes();
   }
   Parent::renderObject(view, clip);
}

void k2dPath::renderNodes() const
{
   const Point2F corners[4] = {Point2F(-kNodeSquareHalfSize, -kNodeSquareHalfSize),
                               Point2F(kNodeSquareHalfSize, -kNodeSquareHalfSize),
                               Point2F(kNodeSquareHalfSize, kNodeSquareHalfSize),
                               Point2F(-kNodeSquareHalfSize, kNodeSquareHalfSize)};
   for (const Node& node : mNodes)
   {
      glBegin(GL_LINE_LOOP);
      for (Point2F corner : corners)
      {
         // Rotation bends only the Bezier curve, so only there is the square turned to show it.
         // The corner is a copy, which keeps the shared array unturned for the next node.
         if (mPathType == Bezier)
            corner.rotateByDegrees(node.rotation);
         vertex(node.position + corner);
      }
      glEnd();
   }
}

void k2dPath::writeFieldAssignments(Stream& stream, U32 indent)
{
   char text[64];
   const StringEntry nodeCount = StringTable::intern("nodeCount");
   const StringEntry objectCount = StringTable::intern("objectCount");
   const StringEntry mountId = StringTable::intern("mountID");
   formatString(text, sizeof(text), "%d", getNodeCount());
   // The nodes are set as dynamic fields only for the time of the parent's call, which writes them
   // out, and are blanked again below.
   assignFieldValue(nodeCount, nullptr, text);
   for (S32 i = 0; i < getNodeCount(); ++i)
   {
      const Node& node = mNodes[U32(i)];
      formatString(text, sizeof(text), "%f %f %f %f", node.position.x, node.position.y, node.rotation, node.weight);
      assignFieldValue(indexedName("node", i), nullptr, text);
   }
   formatString(text, sizeof(text), "%d", S32(mFollowers.size()));
   assignFieldValue(objectCount, nullptr, text);
   for (U32 j = 0; j < mFollowers.size(); ++j)
   {
      const Follower& follower = *mFollowers[j];
      k2dSceneObject* object = follower.getObject();
      // A follower whose object is gone still counts in objectCount. Its number is left without a
      // line, and performPostInit skips the gap.
      if (!object)
         continue;
      // The mount number is the object's; the mode name comes from the table.
      const std::string mount = object->lookupFieldValue(mountId, nullptr);
      std::string line = mount;
      char numbers[160];
      // A full line has nine elements, such as "3 0 -1 10.000000 1 1 0.000000 0 WRAP".
      // performPostInit reads them by position, so the order here and there must change together.
      // The direction saved is the current one, which may differ from the one that was set.
      formatString(numbers, sizeof(numbers), " %d %d %f %d %d %f %d %s", follower.start, follower.end, follower.speed,
                   follower.currentDirection, follower.orient ? 1 : 0, follower.rotationOffset, follower.loopLimit,
                   followModeName(follower.followMode));
      line += numbers;
      assignFieldValue(indexedName("object", S32(j)), nullptr, line.c_str());
   }

   Parent::writeFieldAssignments(stream, indent);

   // The level keeps them; the path in memory does not.
   assignFieldValue(nodeCount, nullptr, "");
   for (S32 i = 0; i < getNodeCount(); ++i)
      assignFieldValue(indexedName("node", i), nullptr, "");
   assignFieldValue(objectCount, nullptr, "");
   for (U32 j = 0; j < mFollowers.size(); ++j)
      assignFieldValue(indexedName("object", S32(j)), nullptr, "");
}

void k2dPath::performPostInit()
{
   Parent::performPostInit();
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene || !isRegistered())
      return;
   const StringEntry nodeCountName = StringTable::intern("nodeCount");
   const StringEntry objectCountName = StringTable::intern("objectCount");
   const StringEntry mountIdName = StringTable::intern("mountID");
   const S32 nodeCount = parseInt(lookupFieldValue(nodeCountName, nullptr));
   const S32 objectCount = parseInt(lookupFieldValue(objectCountName, nullptr));
   // The counts are blanked as soon as they are read, since from here on the chain itself holds
   // the nodes.
   assignFieldValue(nodeCountName, nullptr, "");
   assignFieldValue(objectCountName, nullptr, "");

   // Nodes come back before followers, because a follower's start and end are indices into the
   // chain. Appending in field order keeps those indices meaningful.
   for (S32 i = 0; i < nodeCount; ++i)
   {
      const StringEntry field = indexedName("node", i);
      const std::string text = lookupFieldValue(field, nullptr);
      if (!text.empty())
      {
         const char* values = text.c_str();
         const Point2F position(getTextElement(values, 0).toFloat(), getTextElement(values, 1).toFloat());
         const F32 rotation = getTextElement(values, 2).toFloat();
         const F32 weight = getTextElement(values, 3).toFloat();
         // A node equal in all four values to one already in the chain is not added again.
         const bool known = std::any_of(mNodes.begin(), mNodes.end(), [&](const Node& node) {
            return node.position.x == position.x && node.position.y == position.y && node.rotation == rotation &&
                   node.weight == weight;
         });
         if (!known)
            addNode(position, rotation, weight, -1);
      }
      assignFieldValue(field, nullptr, "");
   }

   for (S32 j = 0; j < objectCount; ++j)
   {
      const StringEntry field = indexedName("object", j);
      const std::string text = lookupFieldValue(field, nullptr);
      // The text is already copied, so the field can be blanked here, ahead of the ways out of
      // this pass.
      assignFieldValue(field, nullptr, "");
      if (text.empty())
         continue;
      const char* values = text.c_str();
      // Eight elements: written before followers kept a rotation offset.
      const bool withOffset = countTextElements(values) != 8;
      // With an offset, the loop limit is element 7 and the mode 8; without one they are 6 and 7.
      const U32 afterOrient = withOffset ? 7 : 6;
      const S32 mount = getTextElement(values, 0).toInt();
      const S32 start = getTextElement(values, 1).toInt();
      const S32 end = getTextElement(values, 2).toInt();
      const F32 speed = getTextElement(values, 3).toFloat();
      const S32 direction = getTextElement(values, 4).toInt();
      const bool orient = getTextElement(values, 5).toInt() != 0;
      const F32 rotationOffset = withOffset ? getTextElement(values, 6).toFloat() : 0.0f;
      const S32 loops = getTextElement(values, afterOrient).toInt();
      const k2dTextElement modeElement = getTextElement(values, afterOrient + 1);
      // The element is a pointer and a length into the line, while the name lookup needs a string
      // that ends there, hence the copy.
      const std::string modeName(modeElement.text, modeElement.length);

      Vector<k2dSceneObject*> objects;
      scene->getSceneObjectList(objects);
      for (k2dSceneObject* object : objects)
      {
         if (parseInt(object->lookupFieldValue(mountIdName, nullptr)) != mount)
            continue;
         // The first object with the mount number is taken and the search ends, whether or not it
         // could be attached. It is sent to its start node, as the progress along a stretch isn't
         // saved.
         if (attachObject(object, speed, direction, orient, start, end, followModeFromName(modeName.c_str()), loops,
                          true))
         {
            // attachObject takes no rotation offset, so it is set on the new follower afterwards,
            // looked up again by its object.
            if (Follower* follower = findFollower(object))
               follower->rotationOffset = rotationOffset;
         }
         break;
      }
      // Stops before the next line's fields are read once the path is no longer registered.
      if (!isRegistered())
         return;
   }
}
