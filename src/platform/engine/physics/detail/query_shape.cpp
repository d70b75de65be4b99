/*
 * Turns collider shapes into world-space shapes and answers ray and sphere-overlap questions on
 * them in closed form. ScaleShape applies the object's scale, and MakeQueryShape adds the pose,
 * the cap centres and the bounding box. The resulting QueryShape is what RayQueryShape and
 * SphereTouchesQueryShape take, each choosing its test by shape type. Capsules are handled
 * throughout as a segment with a radius, so ClosestOnSegment serves both kinds of query. No state
 * is kept between calls.
 */
#include "platform/engine/physics/detail/query_shape.h"

#include <algorithm>
#include <cmath>

namespace redoubt::physics::detail {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 AxisVector(Axis axis) {
  switch (axis) {
    case Axis::X:
      return Vector3::right();
    case Axis::Z:
      return Vector3::forward();
    case Axis::Y:
      break;
  }
  return Vector3::up();
}

// Entry distance of a ray into a sphere, for an origin outside it. The closest-approach form
// (r^2 - |perpendicular|^2) keeps its precision for far spheres, where b^2 - c cancels.
bool RaySphereEntry(Vector3 origin, Vector3 direction, Vector3 center, float radius, float* t) {
  Vector3 oc = origin - center;
  float b = Vector3::Dot(oc, direction);
  // Example: origin (0,0,-5), direction +z, unit sphere at zero: b = -5, perpendicular = 0, disc =
  // 1, entry = 5 - 1 = 4.
  Vector3 perpendicular = oc - direction * b;
  float disc = radius * radius - perpendicular.sqrMagnitude();
  if (disc < 0.0f) return false;
  float entry = -b - std::sqrt(disc);
  // With the origin outside, a negative entry means the whole sphere lies behind the ray.
  if (entry < 0.0f) return false;
  *t = entry;
  return true;
}

// Slab test in the box's own axes. Rotation keeps lengths, so the distance found there holds in
// the world and only the normal has to be turned back. Example: half extent 1, origin x = -3,
// direction +x gives t1 = 2, t2 = 4 and the normal -x.
bool RayBox(const QueryShape& s, Vector3 origin, Vector3 direction, float maxDistance, float* distance,
            Vector3* normal) {
  Quaternion inverse = Quaternion::Inverse(s.rotation);
  Vector3 o = inverse * (origin - s.center);
  Vector3 d = inverse * direction;
  float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float e = s.halfExtents[i];
    if (std::fabs(d[i]) < 1e-12f) {
      // Parallel to this pair of faces: inside the slab or never.
      if (o[i] < -e || o[i] > e) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-e - o[i]) * inv;
    float t2 = (e - o[i]) * inv;
    // Moving toward +axis enters through the -axis face.
    float sign = d[i] > 0.0f ? -1.0f : 1.0f;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside the box only once it has entered all slabs, so the latest entry counts. On
    // a tie, as at an exact edge, the lower axis keeps the normal.
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  // An origin inside the box (or on no entering face at all) does not see the box.
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
  Vector3 n;
  n[enterAxis] = enterSign;
  *distance = tEnter;
  *normal = s.rotation * n;
  return true;
}

bool RaySphere(const QueryShape& s, Vector3 origin, Vector3 direction, float maxDistance, float* distance,
               Vector3* normal) {
  // Strictly inside is a miss. An origin on the surface goes on: heading inward it hits at about
  // 0, heading outward its entry is negative.
  if ((origin - s.center).sqrMagnitude() < s.radius * s.radius) return false;
  float t = 0.0f;
  if (!RaySphereEntry(origin, direction, s.center, s.radius, &t) || t > maxDistance) return false;
  *distance = t;
  Vector3 n = origin + direction * t - s.center;
  *normal = s.radius > 0.0f ? n / s.radius : -direction;
  return true;
}

bool RayCapsule(const QueryShape& s, Vector3 origin, Vector3 direction, float maxDistance, float* distance,
                Vector3* normal) {
  float r2 = s.radius * s.radius;
  // RaySphereEntry needs an origin outside its sphere, and this test ensures that for both caps.
  // It also stops a ray starting inside the capsule from reporting the far cap.
  if ((origin - ClosestOnSegment(origin, s.segmentA, s.segmentB)).sqrMagnitude() < r2) return false;

  // The capsule is the union of its two cap spheres and the cylinder between them; from outside,
  // the first entry into the union is the first entry into any part.
  float best = Mathf::Infinity, t = 0.0f;
  if (RaySphereEntry(origin, direction, s.segmentA, s.radius, &t)) best = t;
  if (RaySphereEntry(origin, direction, s.segmentB, s.radius, &t)) best = std::min(best, t);

  Vector3 axis = s.segmentB - s.segmentA;
  float length = axis.magnitude();
  if (length > 1e-6f) {
    Vector3 u = axis / length;
    Vector3 oa = origin - s.segmentA;
    // Dropping the parts along the axis leaves a ray against a circle of the capsule's radius.
    Vector3 dPerp = direction - u * Vector3::Dot(direction, u);
    Vector3 oPerp = oa - u * Vector3::Dot(oa, u);
    float qa = dPerp.sqrMagnitude();
    // A ray parallel to the axis can enter only through a cap, and qa would be a zero divisor
    // below.
    if (qa > 1e-12f) {
      float qb = Vector3::Dot(oPerp, dPerp);
      // Same closest-approach form as for spheres, in the plane across the axis.
      Vector3 l = oPerp - dPerp * (qb / qa);
      float disc = r2 - l.sqrMagnitude();
      if (disc >= 0.0f) {
        // dPerp is not unit length; dividing by qa makes side a distance along the full ray,
        // comparable with the cap entries.
        float side = (-qb - std::sqrt(qa * disc)) / qa;
        // Beyond either end of the segment the infinite cylinder is not part of the capsule.
        float along = Vector3::Dot(oa + direction * side, u);
        if (side >= 0.0f && along >= 0.0f && along <= length) best = std::min(best, side);
      }
    }
  }
  if (best == Mathf::Infinity || best > maxDistance) return false;
  Vector3 p = origin + direction * best;
  Vector3 n = p - ClosestOnSegment(p, s.segmentA, s.segmentB);
  float m = n.magnitude();
  *distance = best;
  *normal = m > 1e-12f ? n / m : -direction;
  return true;
}

}  // namespace

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float lengthSq = ab.sqrMagnitude();
  // Both ends coincide for a short capsule; returning here avoids dividing by zero.
  if (lengthSq <= 0.0f) return a;
  float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / lengthSq);
  return a + ab * t;
}

// Sizes use the magnitude of the scale, while the centre offset keeps its sign, so a negative
// scale moves the centre to the other side.
ScaledShape ScaleShape(const Shape& shape, Vector3 scale) {
  Vector3 s = Abs(scale);
  ScaledShape out;
  out.center = Vector3::Scale(shape.center, scale);
  switch (shape.type) {
    case ShapeType::Box:
      out.halfExtents = Vector3::Scale(shape.halfExtents, s);
      break;
    case ShapeType::Sphere:
      // A sphere stays a sphere under uneven scale by taking the largest factor: scale (1,2,3)
      // turns radius 0.5 into 1.5.
      out.radius = shape.radius * std::max({s.x, s.y, s.z});
      break;
    case ShapeType::Capsule: {
      int along = static_cast<int>(shape.axis);
      // The two axes across the capsule set its radius. Example: axis Y, scale (2,3,1), radius
      // 0.5, height 2 give across = 2, radius 1, height 6 and segment length 4.
      float across = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
      out.radius = shape.radius * across;
      out.segmentLength = CapsuleSegmentLength(out.radius, shape.height * s[along]);
      break;
    }
  }
  return out;
}

QueryShape MakeQueryShape(const Shape& shape, const Pose& pose, Vector3 scale) {
  ScaledShape scaled = ScaleShape(shape, scale);
  QueryShape q;
  q.type = shape.type;
  q.rotation = pose.rotation;
  q.center = pose.position + pose.rotation * scaled.center;
  q.halfExtents = scaled.halfExtents;
  q.radius = scaled.radius;
  Vector3 extent;
  switch (shape.type) {
    case ShapeType::Box: {
      // Each rotated box axis adds its absolute reach to the bounds. A unit half-extent cube
      // turned 45 degrees about Y reaches about 1.414 along x and z.
      Vector3 ax = Abs(pose.rotation * Vector3::right());
      Vector3 ay = Abs(pose.rotation * Vector3::up());
      Vector3 az = Abs(pose.rotation * Vector3::forward());
      extent = ax * scaled.halfExtents.x + ay * scaled.halfExtents.y + az * scaled.halfExtents.z;
      q.segmentA = q.segmentB = q.center;
      break;
    }
    case ShapeType::Sphere:
      extent = Vector3::one() * scaled.radius;
      q.segmentA = q.segmentB = q.center;
      break;
    case ShapeType::Capsule: {
      Vector3 half = pose.rotation * AxisVector(shape.axis) * (scaled.segmentLength * 0.5f);
      q.segmentA = q.center - half;
      q.segmentB = q.center + half;
      extent = Abs(half) + Vector3::one() * scaled.radius;
      break;
    }
  }
  q.boundsMin = q.center - extent;
  q.boundsMax = q.center + extent;
  return q;
}

// Direction must be unit length, as the tests treat ray parameters as distances. Distance and
// normal are written only on a hit.
bool RayQueryShape(const QueryShape& s, Vector3 origin, Vector3 direction, float maxDistance, float* distance,
                   Vector3* normal) {
  switch (s.type) {
    case ShapeType::Box:
      return RayBox(s, origin, direction, maxDistance, distance, normal);
    case ShapeType::Sphere:
      return RaySphere(s, origin, direction, maxDistance, distance, normal);
    case ShapeType::Capsule:
      return RayCapsule(s, origin, direction, maxDistance, distance, normal);
  }
  return false;
}

bool SphereTouchesQueryShape(const QueryShape& s, Vector3 center, float radius) {
  switch (s.type) {
    case ShapeType::Box: {
      Vector3 local = Quaternion::Inverse(s.rotation) * (center - s.center);
      // Clamping gives the box point nearest the sphere's centre. A centre inside the box clamps
      // to itself, so the gap is zero and it counts as touching.
      Vector3 clamped = Vector3::Max(Vector3::Min(local, s.halfExtents), -s.halfExtents);
      return (local - clamped).sqrMagnitude() <= radius * radius;
    }
    case ShapeType::Sphere: {
      float r = radius + s.radius;
      return (center - s.center).sqrMagnitude() <= r * r;
    }
    case ShapeType::Capsule: {
      float r = radius + s.radius;
      return (center - ClosestOnSegment(center, s.segmentA, s.segmentB)).sqrMagnitude() <= r * r;
    }
  }
  return false;
}

}  // namespace redoubt::physics::detail
