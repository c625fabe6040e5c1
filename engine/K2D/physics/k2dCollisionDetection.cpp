// Swept collision tests between two bodies that both move with their linear
// velocities over a step (rotation is not swept): circle against circle,
// circle against convex polygon and polygon against polygon by separating
// axes, chosen by the two bodies' detection modes; and the line cast of
// picks. Scratch arrays live on the stack, sized by the 64-vertex limit, so a
// test allocates nothing and may be re-entered.
#include "K2D/physics/k2dPhysics.h"

#include "K2D/physics/k2dPhysicsOwner.h"
#include "console/console.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr U32 MaxVertices = k2dPhysics::MaxPolygonVertices;
// The relative motion, every edge of both polygons and the two segment axes.
constexpr U32 MaxAxes = 1 + 2 * MaxVertices + 2;

Point2F normalised(Point2F p)
{
   normalizePoint2FToUnitIfNonZero(p);
   return p;
}

// How many polygon tests went on to their contact points.
U64 gContactSearchCount = 0;
// How many polygon tests the two bodies' boxes settled before any axis.
U64 gBoxedOutCount = 0;

// A scratch array of points left unset until written: a test fills only
// what its polygons need of room for the largest, and clearing all of it
// on every call would cost more than the test.
template <U32 Count>
struct ScratchPoints
{
   ScratchPoints() {}
   Point2F& operator[](U32 i) { return points[i]; }
   const Point2F& operator[](U32 i) const { return points[i]; }
   union
   {
      Point2F points[Count];
   };
};

// The index of the vertex before i, cyclically.
inline U32 previousIndex(U32 i, U32 count)
{
   return i == 0 ? count - 1 : i - 1;
}

// The velocities a test moves the two bodies with: their own, except for a
// destination taken as still where it stands.
struct Motion
{
   const k2dPhysics* still = nullptr;

   Point2F of(const k2dPhysics& body) const { return &body == still ? Point2F(0, 0) : body.getLinearVelocity(); }
};

void beginTest(k2dCollisionStatus& status, F32 elapsed)
{
   status.elapsed = elapsed;
   status.collided = false;
}

// The smaller root of a t^2 + b t + c in [0, best], else the larger one there;
// found stays false when neither is. The circle tests' quadratics are the
// squared reach left between a circle and a feature: one that already
// touches the feature (c at or above 0, which the overlap test leaves to
// this one when rounding puts it just outside) and closes on it (b above 0)
// meets it at once, not when it would come out on the far side.
bool quadraticRoot(F32 a, F32 b, F32 c, F32 best, F32& root)
{
   if (a == 0)
      return false;
   if (c >= 0 && b > 0)
   {
      root = 0;
      return true;
   }
   const F32 discriminant = b * b - 4 * a * c;
   if (discriminant < 0)
      return false;
   const F32 h = -0.5f * (b + (b < 0 ? -1.0f : 1.0f) * std::sqrt(discriminant));
   if (h == 0)
      return false;
   F32 first = h / a;
   F32 second = c / h;
   if (first > second)
      std::swap(first, second);
   if (first >= 0 && first <= best)
      root = first;
   else if (second >= 0 && second <= best)
      root = second;
   else
      return false;
   return true;
}

// Whether the square root of square, rounded to a float, lies below limit:
// sqrtF32(square) - limit < 0, answered without waiting for the root. The
// rounded root lies below limit exactly when the root lies below the
// midpoint between limit and the float before it, whose square a double
// holds exactly (and no float square equals it). Limits that aren't
// positive normal numbers take the root.
bool roundedRootBelow(F32 square, F32 limit)
{
   if (!(limit > std::numeric_limits<F32>::min()) || !(limit <= std::numeric_limits<F32>::max()))
      return sqrtF32(square) - limit < 0;
   U32 bits;
   std::memcpy(&bits, &limit, sizeof(bits));
   --bits;
   F32 below;
   std::memcpy(&below, &bits, sizeof(below));
   const F64 midpoint = 0.5 * (F64(limit) + F64(below));
   return square >= 0 && F64(square) < midpoint * midpoint;
}

bool circleCircle(const k2dPhysics& source, const k2dPhysics& destination, F32 elapsed, const Motion& motion,
                  k2dCollisionStatus& status)
{
   beginTest(status, elapsed);
   const Point2F sourcePosition = source.getPosition();
   const Point2F destinationPosition = destination.getPosition();
   const F32 sourceRadius = source.getCollisionCircleRadius();
   const F32 destinationRadius = destination.getCollisionCircleRadius();
   const Point2F between = destinationPosition - sourcePosition;
   const Point2F relativeVelocity = motion.of(source) - motion.of(destination);
   const Point2F move = relativeVelocity * elapsed;
   const F32 radii = sourceRadius + destinationRadius;
   const F32 distanceSquared = between.lengthSquared();
   const F32 distance = sqrtF32(distanceSquared);
   const F32 gap = distance - radii;

   // In a crowd whether two bodies overlap follows no pattern: the answer
   // comes before the root, so that a wrong guess costs less.
   if (roundedRootBelow(distanceSquared, radii))
   {
      if (!isZeroF32(distance))
      {
         const Point2F u = between * (1 / distance);
         status.sourceContacts[0] = sourcePosition + u * sourceRadius;
         status.destinationContacts[0] = destinationPosition - u * destinationRadius;
         status.normal = u * -1;
      }
      else
      {
         const F32 half = radii / 2;
         Point2F offset(0, -half);
         if (source.getLinearMoving())
         {
            offset = source.getLinearVelocity() * -1;
            offset.normalizeIfNonZero(half);
         }
         status.sourceContacts[0] = sourcePosition - offset;
         status.destinationContacts[0] = destinationPosition + offset;
         status.normal = normalised(offset);
      }
      status.contactCount = 1;
      status.collided = true;
      status.overlapped = true;
      status.timeFraction = 0;
      status.time = gap;
      return true;
   }

   const F32 moveLength = move.length();
   // Bodies that don't move towards each other this step (no relative speed,
   // or no time to move in) only meet when they overlap. Most bodies a step
   // meets are farther than their move: their relative speed is not needed.
   if (gap > moveLength)
      return false;
   const F32 relativeSpeed = relativeVelocity.length();
   if (isZeroF32(relativeSpeed) || moveLength <= 0)
      return false;
   const F32 projection = dotProduct(move * (1 / moveLength), between);
   if (projection <= 0)
      return false;
   const F32 closestSquared = between.lengthSquared() - projection * projection;
   const F32 radiiSquared = radii * radii;
   if (closestSquared >= radiiSquared)
      return false;
   const F32 rest = radiiSquared - closestSquared;
   if (rest < 0)
      return false;
   const F32 travel = projection - std::sqrt(rest);
   if (travel > moveLength)
      return false;
   const F32 t = travel / relativeSpeed;
   const Point2F sourceAtImpact = sourcePosition + motion.of(source) * t;
   const Point2F destinationAtImpact = destinationPosition + motion.of(destination) * t;
   const Point2F u = normalised(destinationAtImpact - sourceAtImpact);
   status.sourceContacts[0] = sourceAtImpact + u * sourceRadius;
   status.destinationContacts[0] = destinationAtImpact - u * destinationRadius;
   status.normal = u * -1;
   status.contactCount = 1;
   status.collided = true;
   status.overlapped = false;
   status.timeFraction = t / elapsed;
   status.time = t;
   return true;
}

// The normal at vertex index of a polygon for a circle centred at centre.
Point2F vertexNormal(const Point2F* vertices, U32 count, U32 index, const Point2F& centre)
{
   const Point2F& vertex = vertices[index];
   const Point2F toCentre = centre - vertex;
   // A point body: the only direction there is, towards the centre.
   if (count == 1)
      return toCentre;
   if (count == 2)
   {
      Point2F n(-(vertices[1].y - vertices[0].y), vertices[1].x - vertices[0].x);
      if (dotProduct(toCentre, n) < 0)
         n = n * -1;
      return n;
   }
   const Point2F a = vertex - vertices[(index + count - 1) % count];
   const Point2F b = vertex - vertices[(index + 1) % count];
   const Point2F previousNormal(a.y, -a.x);
   const Point2F nextNormal(-b.y, b.x);
   if (dotProduct(toCentre, previousNormal) <= 0)
      return nextNormal;
   if (dotProduct(toCentre, nextNormal) > 0)
      return previousNormal + nextNormal;
   return previousNormal;
}

// The circle of one body against the polygon of the other, in the polygon's
// frame (rotated, not translated). polygonIsSource turns the result round so
// that it reads from the source's side.
bool circlePolygon(const k2dPhysics& circle, const k2dPhysics& polygon, bool polygonIsSource, F32 elapsed,
                   const Motion& motion, k2dCollisionStatus& status)
{
   beginTest(status, elapsed);
   const Vector<Point2F>& shape = polygon.getCollisionPolygon();
   const U32 count = shape.count();
   if (count == 0)
      return false;
   ScratchPoints<MaxVertices> vertices;
   for (U32 i = 0; i < count; ++i)
      vertices[i] = polygon.getRotationMatrix().multiplyPoint(shape[i]);
   const Point2F polygonPosition = polygon.getPosition();
   const Point2F centre = circle.getPosition() - polygonPosition;
   const F32 radius = circle.getCollisionCircleRadius();

   // Overlap at the start of the step.
   bool inside = true;
   F32 best = radius * radius;
   bool found = false;
   Point2F closest;
   Point2F closestEdgeNormal;
   for (U32 i = 0; i < count; ++i)
   {
      const Point2F& p = vertices[i];
      const Point2F& q = vertices[previousIndex(i, count)];
      if ((centre.y - p.y) * (q.x - p.x) - (q.y - p.y) * (centre.x - p.x) > 0)
         inside = false;
      const Point2F edge = q - p;
      const F32 along = dotProduct(centre - p, edge);
      Point2F candidate;
      if (along >= 0)
      {
         const F32 edgeSquared = edge.lengthSquared();
         if (along > edgeSquared)
            continue;
         // A one-vertex polygon's edge has no length: its point is the vertex.
         candidate = edgeSquared > 0 ? p + edge * (along / edgeSquared) : p;
      }
      else
         candidate = p;
      const F32 distanceSquared = (candidate - centre).lengthSquared();
      if (distanceSquared < best)
      {
         best = distanceSquared;
         closest = candidate;
         // The outward normal of the edge from q to p.
         closestEdgeNormal = Point2F(p.y - q.y, q.x - p.x);
         found = true;
      }
   }
   if (found)
   {
      Point2F reach = closest - centre;
      // A centre right on the polygon's outline gives no direction to its
      // closest point: the circle then reaches its radius into the polygon
      // across that edge.
      if (reach.lengthSquared() < kFloatTolerance * kFloatTolerance)
      {
         reach = closestEdgeNormal;
         inside = true;
      }
      reach.normalizeIfNonZero(radius);
      const Point2F circlePoint = inside ? centre - reach : centre + reach;
      status.sourceContacts[0] = polygonPosition + circlePoint;
      status.destinationContacts[0] = polygonPosition + closest;
      status.normal = normalised(status.destinationContacts[0] - status.sourceContacts[0]);
      status.contactCount = 1;
      status.timeFraction = 0;
      status.time = -(status.destinationContacts[0] - status.sourceContacts[0]).length();
      status.collided = true;
      status.overlapped = true;
   }
   else
   {
      // Swept: the circle moves by d against the still polygon.
      const Point2F d = (motion.of(circle) - motion.of(polygon)) * elapsed;
      F32 bestTime = 1;
      bool hit = false;
      Point2F contact;
      Point2F normal;
      const F32 a = -d.lengthSquared();
      for (U32 i = 0; i < count; ++i)
      {
         const Point2F& p = vertices[i];
         const Point2F& q = vertices[previousIndex(i, count)];
         const Point2F e = q - p;
         const Point2F w = p - centre;
         const F32 b = 2 * dotProduct(d, w);
         const F32 c0 = radius * radius - w.lengthSquared();
         F32 t;
         if (quadraticRoot(a, b, c0, bestTime, t))
         {
            contact = p;
            // The circle meets a corner along the line from the corner
            // to its centre: an edge's normal there could point away from
            // the way it was coming, and the contact would then hold it
            // without taking any of its speed.
            normal = count >= 3 ? centre + d * t - p : vertexNormal(vertices.points, count, i, centre + d * t);
            bestTime = t;
            hit = true;
         }
         const F32 edgeSquared = e.lengthSquared();
         const F32 de = dotProduct(d, e);
         const F32 we = dotProduct(w, e);
         if (quadraticRoot(edgeSquared * a + de * de, edgeSquared * b - 2 * we * de, edgeSquared * c0 + we * we,
                           bestTime, t))
         {
            const F32 s = de * t - we;
            if (s >= 0 && s <= edgeSquared)
            {
               contact = p + e * (s / edgeSquared);
               normal = Point2F(-e.y, e.x);
               bestTime = t;
               hit = true;
            }
         }
      }
      if (!hit)
         return false;
      status.sourceContacts[0] = status.destinationContacts[0] = polygonPosition + contact;
      status.normal = normalised(normal);
      status.contactCount = 1;
      status.collided = true;
      status.overlapped = false;
      status.timeFraction = bestTime;
      status.time = elapsed * bestTime;
   }
   if (polygonIsSource)
   {
      status.normal = status.normal * -1;
      std::swap(status.sourceContacts[0], status.destinationContacts[0]);
   }
   return true;
}

// The support points of a body along a direction: the (at most two) vertices
// that face it, in world space at the time of impact.
U32 supportPoints(const k2dPhysics& body, const Point2F& direction, F32 time, const Motion& motion, Point2F* points)
{
   const Vector<Point2F>& shape = body.getCollisionPolygon();
   const U32 count = shape.count();
   const Point2F localDirection = body.getInverseRotationMatrix().multiplyPoint(direction);
   F32 smallest = dotProduct(shape[0], localDirection);
   for (U32 i = 1; i < count; ++i)
      smallest = std::min(smallest, dotProduct(shape[i], localDirection));
   Point2F offset = body.getPosition();
   if (time > 0)
      offset = offset + motion.of(body) * time;
   auto tangent = [&direction](const Point2F& p) { return p.y * direction.x - p.x * direction.y; };
   U32 kept = 0;
   for (U32 i = 0; i < count; ++i)
   {
      if (!(dotProduct(shape[i], localDirection) < smallest + 0.001f))
         continue;
      const Point2F world = body.getRotationMatrix().multiplyPoint(shape[i]) + offset;
      if (kept < 2)
         points[kept++] = world;
      else
      {
         // Keep the two outermost along the tangent.
         const F32 t0 = tangent(points[0]);
         const F32 t1 = tangent(points[1]);
         const F32 tw = tangent(world);
         Point2F& low = t0 <= t1 ? points[0] : points[1];
         Point2F& high = t0 <= t1 ? points[1] : points[0];
         if (tw < tangent(low))
            low = world;
         else if (tw > tangent(high))
            high = world;
      }
   }
   return kept;
}

Point2F closestOnSegment(const Point2F& point, const Point2F& start, const Point2F& end)
{
   const Point2F along = end - start;
   const F32 lengthSquared = along.lengthSquared();
   if (lengthSquared <= 0)
      return start;
   const F32 t = std::clamp(dotProduct(point - start, along) / lengthSquared, 0.0f, 1.0f);
   return start + along * t;
}

bool findContactPoints(const k2dPhysics& a, const k2dPhysics& b, const Motion& motion, k2dCollisionStatus& status)
{
   PROFILE_SCOPE(K2D_k2dPhysics_findContactPoints);
   const Point2F n = status.normal;
   Point2F pointsA[2];
   Point2F pointsB[2];
   const U32 countA = supportPoints(a, n, status.time, motion, pointsA);
   const U32 countB = supportPoints(b, n * -1, status.time, motion, pointsB);
   if (countA == 0 || countB == 0)
      return false;
   if (countA == 1 && countB == 1)
   {
      status.sourceContacts[0] = pointsA[0];
      status.destinationContacts[0] = pointsB[0];
      status.contactCount = 1;
      return true;
   }
   const Point2F tangent(-n.y, n.x);
   if (countA == 1)
      pointsA[1] = pointsA[0];
   if (countB == 1)
      pointsB[1] = pointsB[0];
   if (dotProduct(tangent, pointsA[0]) > dotProduct(tangent, pointsA[1]))
      std::swap(pointsA[0], pointsA[1]);
   if (dotProduct(tangent, pointsB[0]) > dotProduct(tangent, pointsB[1]))
      std::swap(pointsB[0], pointsB[1]);
   const F32 minA = dotProduct(tangent, pointsA[0]);
   const F32 maxA = dotProduct(tangent, pointsA[1]);
   const F32 minB = dotProduct(tangent, pointsB[0]);
   const F32 maxB = dotProduct(tangent, pointsB[1]);
   if ((maxB < minA || maxA < minB) && status.time >= 0)
      return false;
   // Each end of the overlap is the inner of the two edges' ends there, met
   // by its closest point on the other edge.
   const auto setContact = [&](U32 index, bool endOfB)
   {
      if (endOfB)
      {
         status.destinationContacts[index] = pointsB[index];
         status.sourceContacts[index] = closestOnSegment(pointsB[index], pointsA[0], pointsA[1]);
      }
      else
      {
         status.sourceContacts[index] = pointsA[index];
         status.destinationContacts[index] = closestOnSegment(pointsA[index], pointsB[0], pointsB[1]);
      }
   };
   setContact(0, minA <= minB);
   status.contactCount = 1;
   if (minA == maxA || minB == maxB)
      return true;
   setContact(1, maxB <= maxA);
   status.contactCount = 2;
   return true;
}

// An overlap measured along an axis, as a length along the unit axis.
inline F32 overlapAlong(const Point2F& axis, F32 overlap)
{
   const F32 length = axis.length();
   return length > 0 ? overlap / length : overlap;
}

// The average of a body's world vertices.
Point2F worldCentroid(const k2dPhysics& body)
{
   const Vector<Point2F>& shape = body.getCollisionPolygon();
   Point2F sum(0, 0);
   for (const Point2F& vertex : shape)
      sum = sum + body.getRotationMatrix().multiplyPoint(vertex);
   return sum * (1.0f / F32(shape.count())) + body.getPosition();
}

// A test asked only for a collision earlier than a time gives up on the pair
// as soon as one axis shows it can't be: the time it reports is the largest
// of its axes' values (entry times, else overlaps along unit axes), so one
// value at or past the bound settles that.
bool polygonPolygon(const k2dPhysics& a, const k2dPhysics& b, F32 elapsed, const Motion& motion, F32 earlierThan,
                    k2dCollisionStatus& status)
{
   beginTest(status, elapsed);
   const Vector<Point2F>& shapeA = a.getCollisionPolygon();
   const Vector<Point2F>& shapeB = b.getCollisionPolygon();
   const U32 countA = shapeA.count();
   const U32 countB = shapeB.count();
   if (countA == 0 || countB == 0)
      return false;

   // Everything in B's frame.
   Matrix2F aToB;
   a.getRotationMatrix().multiplyTransposed(aToB, b.getRotationMatrix());
   const Matrix2F& worldToB = b.getInverseRotationMatrix();
   const Point2F dp = worldToB.multiplyPoint(a.getPosition() - b.getPosition());
   const Point2F dv = worldToB.multiplyPoint(motion.of(a) - motion.of(b));
   ScratchPoints<MaxVertices> verticesA;
   for (U32 i = 0; i < countA; ++i)
      verticesA[i] = aToB.multiplyPoint(shapeA[i]);

   // Each axis is tested as soon as it is made: a test that gives up early
   // makes no more of them.
   ScratchPoints<MaxAxes> axes;
   F32 values[MaxAxes];
   U32 axisCount = 0;
   bool anyEntry = false;
   const auto testAxis = [&](const Point2F& axis) {
      const U32 k = axisCount++;
      axes[k] = axis;
      F32 minA = dotProduct(verticesA[0], axis);
      F32 maxA = minA;
      for (U32 i = 1; i < countA; ++i)
      {
         const F32 projection = dotProduct(verticesA[i], axis);
         minA = std::min(minA, projection);
         maxA = std::max(maxA, projection);
      }
      F32 minB = dotProduct(shapeB[0], axis);
      F32 maxB = minB;
      for (U32 i = 1; i < countB; ++i)
      {
         const F32 projection = dotProduct(shapeB[i], axis);
         minB = std::min(minB, projection);
         maxB = std::max(maxB, projection);
      }
      const F32 offset = dotProduct(axis, dp);
      const F32 d0 = (offset + minA) - maxB;
      const F32 d1 = minB - (offset + maxA);
      if (d0 > -kFloatTolerance || d1 > -kFloatTolerance)
      {
         const F32 closing = dotProduct(axis, dv);
         if (std::fabs(closing) < kFloatTolerance)
            return false;
         F32 t0 = -d0 / closing;
         F32 t1 = d1 / closing;
         if (t0 > t1)
            std::swap(t0, t1);
         // Along an axis they part on at once there is no contact; one they
         // touch along (within the tolerance) and close on is met at once,
         // not missed for being too near: missed, a box resting on a thin
         // edge sank into it for a whole step.
         if (t1 < kFloatTolerance)
            return false;
         const F32 t = std::max(t0, 0.0f);
         if (t > elapsed || t >= earlierThan)
            return false;
         values[k] = t;
         anyEntry = true;
      }
      else
      {
         values[k] = std::max(d0, d1);
         // Any time the pair can report is at least this axis's overlap.
         if (earlierThan < 0 && overlapAlong(axis, values[k]) >= earlierThan)
            return false;
      }
      return true;
   };
   if (dv.lengthSquared() > kFloatTolerance && !testAxis(Point2F(-dv.y, dv.x)))
      return false;
   if (countA > 1)
      for (U32 i = 0; i < countA; ++i)
      {
         const Point2F e = shapeA[i] - shapeA[previousIndex(i, countA)];
         if (!testAxis(aToB.multiplyPoint(Point2F(-e.y, e.x))))
            return false;
      }
   if (countB > 1)
      for (U32 i = 0; i < countB; ++i)
      {
         const Point2F e = shapeB[i] - shapeB[previousIndex(i, countB)];
         if (!testAxis(Point2F(-e.y, e.x)))
            return false;
      }
   if (countB == 2 && !testAxis(shapeB[1] - shapeB[0]))
      return false;
   if (countA == 2 && !testAxis(aToB.multiplyPoint(shapeA[1] - shapeA[0])))
      return false;
   if (axisCount == 0)
      return false;

   // The latest entry over all axes; with none, the smallest overlap.
   U32 chosen = 0;
   if (anyEntry)
   {
      for (U32 k = 1; k < axisCount; ++k)
         if (values[k] > values[chosen])
            chosen = k;
   }
   else
   {
      for (U32 k = 0; k < axisCount; ++k)
         values[k] = overlapAlong(axes[k], values[k]);
      for (U32 k = 1; k < axisCount; ++k)
         if (values[k] > values[chosen])
            chosen = k;
   }
   status.time = values[chosen];
   status.timeFraction = elapsed > 0 ? status.time / elapsed : 0;
   status.overlapped = status.time < 0;

   Point2F normal = normalised(b.getRotationMatrix().multiplyPoint(normalised(axes[chosen])));
   if (dotProduct(normal, worldCentroid(a) - worldCentroid(b)) < 0)
      normal = normal * -1;
   status.normal = normal;

   ++gContactSearchCount;
   if (!findContactPoints(a, b, motion, status))
      return false;
   status.collided = true;
   return true;
}

// Whether the boxes around two convex polygons show that their test can't
// report a time below earlierThan. That time is the largest of the test's
// axis values: an entry time (above 0) on an axis along which the two stand
// apart, else the overlap along it, negated. The least overlap over the edge
// normals of two convex polygons is their least overlap along any direction,
// so it is at most their boxes' overlap along x and along y: a pair's time
// is never below the larger of the boxes' two overlaps negated, nor below 0
// when the boxes stand apart. Only a time below 0 can be ruled out this way
// (a kept overlap), and only by more than the allowance for rounding, which
// grows with the size of the coordinates: a pair whose time may equal the
// bound is always tested.
bool boxesRuleOut(const k2dPhysics& a, const k2dPhysics& b, F32 earlierThan)
{
   if (!(earlierThan < 0) || !a.getTurnedPolygonBoxed() || !b.getTurnedPolygonBoxed())
      return false;
   const Point2F& positionA = a.getPosition();
   const Point2F& positionB = b.getPosition();
   const Point2F& lowA = a.getTurnedPolygonMin();
   const Point2F& highA = a.getTurnedPolygonMax();
   const Point2F& lowB = b.getTurnedPolygonMin();
   const Point2F& highB = b.getTurnedPolygonMax();
   const F32 overlapX = std::min(positionA.x + highA.x, positionB.x + highB.x) -
                        std::max(positionA.x + lowA.x, positionB.x + lowB.x);
   const F32 overlapY = std::min(positionA.y + highA.y, positionB.y + highB.y) -
                        std::max(positionA.y + lowA.y, positionB.y + lowB.y);
   const F32 bound = std::min(-std::min(overlapX, overlapY), 0.0f);
   const F32 size = std::fabs(positionA.x) + std::fabs(positionA.y) + std::fabs(positionB.x) +
                    std::fabs(positionB.y) + std::fabs(lowA.x) + std::fabs(lowA.y) + std::fabs(highA.x) +
                    std::fabs(highA.y) + std::fabs(lowB.x) + std::fabs(lowB.y) + std::fabs(highB.x) +
                    std::fabs(highB.y);
   constexpr F32 RoundingAllowance = 1e-4f;
   return bound - size * RoundingAllowance >= earlierThan;
}

bool circleCast(const k2dPhysics& body, const Point2F& start, const Point2F& end, Point2F& normal, F32& time)
{
   const Point2F d = end - start;
   const Point2F centre = body.getPosition();
   const F32 radius = body.getCollisionCircleRadius();
   if ((start - centre).length() <= radius)
   {
      time = 0;
      normal = normalised(Point2F(-d.y, d.x));
      return true;
   }
   const F32 lengthSquared = d.lengthSquared();
   if (lengthSquared <= 0)
      return false;
   const F32 t = dotProduct(centre - start, d) / lengthSquared;
   if (t < 0 || t > 1 || ((start + d * t) - centre).length() > radius)
      return false;
   time = t;
   normal = normalised(Point2F(-d.y, d.x));
   return true;
}

bool polygonCast(const k2dPhysics& body, const Point2F& start, const Point2F& end, Point2F& normal, F32& time)
{
   const Vector<Point2F>& shape = body.getCollisionPolygon();
   const U32 count = shape.count();
   if (count == 0)
      return false;
   const Point2F localStart = body.getInverseRotationMatrix().multiplyPoint(start - body.getPosition());
   const Point2F d = body.getInverseRotationMatrix().multiplyPoint(end - start);
   F32 entry = 0;
   F32 exit = 1;
   // A segment that starts inside crosses no entering edge: it gets the
   // normal the circle cast gives from inside, (0, 0) for a point.
   Point2F entryNormal = normalised(Point2F(-(end - start).y, (end - start).x));
   for (U32 i = 0; i < count; ++i)
   {
      const Point2F& p0 = shape[(i + count - 1) % count];
      const Point2F& p1 = shape[i];
      const Point2F n(p1.y - p0.y, -(p1.x - p0.x));
      const F32 numerator = dotProduct(p0 - localStart, n);
      const F32 denominator = dotProduct(d, n);
      if (isZeroF32(denominator))
      {
         if (numerator < 0)
            return false;
         continue;
      }
      const F32 t = numerator / denominator;
      if (denominator >= 0)
      {
         if (t < entry)
            return false;
         exit = std::min(exit, t);
      }
      else
      {
         if (t > exit)
            return false;
         if (t > entry)
         {
            entry = t;
            entryNormal = normalised(body.getRotationMatrix().multiplyPoint(n));
         }
      }
   }
   if (entry >= 1)
      return false;
   time = entry;
   normal = entryNormal;
   return true;
}
} // namespace

U64 k2dPhysics::sCalculateCollisionCount = 0;

U64 k2dPhysics::getContactSearchCount()
{
   return gContactSearchCount;
}

U64 k2dPhysics::getBoxedOutCount()
{
   return gBoxedOutCount;
}

bool k2dPhysics::calculateCollision(F32 elapsed, k2dCollisionStatus& status, bool destinationStill, F32 earlierThan)
{
   ++sCalculateCollisionCount;
   status.resolved = false;
   status.collided = false;
   if (elapsed < 0)
   {
      Con::printWarning("k2dPhysics::calculateCollision() - Cannot process negative elapsed time! (%f)",
                        double(elapsed));
      return false;
   }
   k2dPhysics* destination = status.destinationPhysics;
   if (!mInitialised || !destination || !destination->mInitialised)
   {
      Con::printWarning("k2dPhysics::calculateCollision() - Cannot proceed without initialisation!");
      return false;
   }
   status.sourcePhysics = this;
   status.sourceObject = mOwner;
   status.destinationObject = destination->mOwner;
   status.overlapped = false;
   status.contactCount = 0;

   if (mCollisionDetection == DetectCustom)
      return mOwner && mOwner->detectCustomCollision(elapsed, status);
   const k2dPhysics& other = *destination;
   Motion motion;
   if (destinationStill)
      motion.still = destination;
   const S32 otherMode = other.mCollisionDetection;
   if (otherMode == DetectCustom)
      return false;
   // Every pair of modes that ends with the polygon test answers no when
   // that test does.
   if (mCollisionDetection != DetectCircle && otherMode != DetectCircle && boxesRuleOut(*this, other, earlierThan))
   {
      ++gBoxedOutCount;
      status.elapsed = elapsed;
      return false;
   }
   switch (mCollisionDetection)
   {
   case DetectFull:
      if (otherMode == DetectFull)
         return circleCircle(*this, other, elapsed, motion, status) && circlePolygon(*this, other, false, elapsed, motion, status) &&
                circlePolygon(other, *this, true, elapsed, motion, status) && polygonPolygon(*this, other, elapsed, motion, earlierThan, status);
      if (otherMode == DetectCircle)
         return circleCircle(*this, other, elapsed, motion, status) && circlePolygon(other, *this, true, elapsed, motion, status);
      return circlePolygon(*this, other, false, elapsed, motion, status) && polygonPolygon(*this, other, elapsed, motion, earlierThan, status);
   case DetectCircle:
      if (otherMode == DetectFull)
         return circleCircle(*this, other, elapsed, motion, status) && circlePolygon(*this, other, false, elapsed, motion, status);
      if (otherMode == DetectCircle)
         return circleCircle(*this, other, elapsed, motion, status);
      return circlePolygon(*this, other, false, elapsed, motion, status);
   default:
      if (otherMode == DetectFull)
         return circlePolygon(other, *this, true, elapsed, motion, status) && polygonPolygon(*this, other, elapsed, motion, earlierThan, status);
      if (otherMode == DetectCircle)
         return circlePolygon(other, *this, true, elapsed, motion, status);
      return polygonPolygon(*this, other, elapsed, motion, earlierThan, status);
   }
}

void k2dPhysics::mirrorCollisionStatus(const k2dCollisionStatus& status, k2dCollisionStatus& mirrored)
{
   mirrored.collided = status.collided;
   mirrored.sourceObject = status.destinationObject;
   mirrored.destinationObject = status.sourceObject;
   mirrored.sourcePhysics = status.destinationPhysics;
   mirrored.destinationPhysics = status.sourcePhysics;
   mirrored.normal = status.normal;
   mirrored.timeFraction = status.timeFraction;
   mirrored.time = status.time;
   mirrored.elapsed = status.elapsed;
   mirrored.contactCount = status.contactCount;
   for (U32 i = 0; i < k2dCollisionStatus::MaxContacts; ++i)
   {
      mirrored.sourceContacts[i] = status.destinationContacts[i];
      mirrored.destinationContacts[i] = status.sourceContacts[i];
   }
}

bool k2dPhysics::castLine(const Point2F& start, const Point2F& end, Point2F& normal, F32& time) const
{
   switch (mCollisionDetection)
   {
   case DetectFull:
      return circleCast(*this, start, end, normal, time) && polygonCast(*this, start, end, normal, time);
   case DetectCircle:
      return circleCast(*this, start, end, normal, time);
   case DetectPolygon:
      return polygonCast(*this, start, end, normal, time);
   default:
      return false;
   }
}
