#include "platform/kit/motor_collision.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/physics/physics_components.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/time.h"
#include "platform/kit/cover.h"
#include "platform/kit/layers.h"

namespace redoubt::kit::detail {
namespace {

// A circle closer than this to a wall counts as touching it.
constexpr float kContact = 1e-4f;
// Gap kept between the circle and a wall it stopped at, so the next sweep starts outside.
constexpr float kSkin = 1e-3f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
Vector2 Flat(Vector3 v) { return {v.x, v.z}; }

Vector2 Unit(Vector2 v, Vector2 fallback) {
  float m = v.magnitude();
  return m > 1e-6f ? v / m : fallback;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Smallest t in [0, 1] at which the ray p + t d meets the circle (c, r); false when it does not.
bool RayCircle(Vector2 p, Vector2 d, Vector2 c, float r, float& t) {
  Vector2 m = p - c;
  float a = Dot(d, d);
  if (a < 1e-12f) return false;
  float b = Dot(m, d);
  float cc = Dot(m, m) - r * r;
  float disc = b * b - a * cc;
  if (disc < 0.0f) return false;
  float s = (-b - std::sqrt(disc)) / a;
  if (s < 0.0f || s > 1.0f) return false;
  t = s;
  return true;
}

// Closest point of the rectangle (in its own frame: half extents h) to the local point q.
Vector2 ClampBox(Vector2 q, Vector2 h) {
  return {Mathf::Clamp(q.x, -h.x, h.x), Mathf::Clamp(q.y, -h.y, h.y)};
}

// The push-out normal (local frame) and distance of a circle centre q from a rectangle; inside the
// rectangle the normal points out through the nearest side and the distance is negative.
float BoxDistance(Vector2 q, Vector2 h, Vector2& normal) {
  Vector2 c = ClampBox(q, h);
  Vector2 off = q - c;
  float d = off.magnitude();
  if (d > 0.0f) {
    normal = off / d;
    return d;
  }
  float dx = h.x - std::fabs(q.x), dz = h.y - std::fabs(q.y);
  if (dx < dz) {
    normal = {q.x >= 0.0f ? 1.0f : -1.0f, 0.0f};
    return -dx;
  }
  normal = {0.0f, q.y >= 0.0f ? 1.0f : -1.0f};
  return -dz;
}

bool Bands(const Obstacle& o, float lo, float hi) { return o.wall && o.top > lo && o.bottom < hi; }

// Distance from circle centre p to the obstacle's outline and the push-out normal (world frame).
float Distance(const Obstacle& o, Vector2 p, Vector2& normal) {
  if (o.circle) {
    Vector2 off = p - o.center;
    float d = off.magnitude();
    normal = Unit(off, {1, 0});
    return d - o.radius;
  }
  Vector2 rel = p - o.center;
  Vector2 q{Dot(rel, o.ax), Dot(rel, o.az)};
  Vector2 n;
  float d = BoxDistance(q, o.half, n);
  normal = o.ax * n.x + o.az * n.y;
  return d;
}

// First contact of the moving circle with one obstacle.
bool SweepOne(const Obstacle& o, Vector2 p, Vector2 d, float r, SweepHit& hit) {
  Vector2 n;
  float dist = Distance(o, p, n);
  if (dist < r + kContact) {
    // Touching or inside: blocked only when moving into it.
    if (Dot(d, n) >= 0.0f) return false;
    hit.t = 0.0f;
    hit.normal = n;
    return true;
  }
  if (o.circle) {
    float t;
    if (!RayCircle(p, d, o.center, o.radius + r, t)) return false;
    hit.t = t;
    hit.normal = Unit(p + d * t - o.center, {1, 0});
    return true;
  }
  // In the rectangle's frame the swept circle meets the rectangle where the centre's ray meets
  // the rectangle grown by r with rounded corners: a face of the grown box, or a corner circle.
  Vector2 rel = p - o.center;
  Vector2 q{Dot(rel, o.ax), Dot(rel, o.az)};
  Vector2 v{Dot(d, o.ax), Dot(d, o.az)};
  Vector2 e = o.half + Vector2{r, r};
  float t0 = 0.0f, t1 = 1.0f;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 2; ++i) {
    float qi = i == 0 ? q.x : q.y, vi = i == 0 ? v.x : v.y, ei = i == 0 ? e.x : e.y;
    if (std::fabs(vi) < 1e-12f) {
      if (qi < -ei || qi > ei) return false;
      continue;
    }
    float a = (-ei - qi) / vi, b = (ei - qi) / vi;
    float s = -1.0f;
    if (a > b) std::swap(a, b), s = 1.0f;
    if (a > t0) t0 = a, axis = i, sign = s;
    if (b < t1) t1 = b;
    if (t0 > t1) return false;
  }
  if (axis < 0) return false;  // started inside the grown box: handled by the contact test above
  Vector2 at = q + v * t0;
  float other = axis == 0 ? at.y : at.x;
  float otherHalf = axis == 0 ? o.half.y : o.half.x;
  Vector2 localNormal;
  float best = 2.0f;
  if (std::fabs(other) <= otherHalf) {
    best = t0;
    localNormal = axis == 0 ? Vector2{sign, 0} : Vector2{0, sign};
  } else {
    for (int cx = -1; cx <= 1; cx += 2)
      for (int cz = -1; cz <= 1; cz += 2) {
        Vector2 corner{o.half.x * cx, o.half.y * cz};
        float t;
        if (RayCircle(q, v, corner, r, t) && t < best) {
          best = t;
          localNormal = Unit(q + v * t - corner, {1, 0});
        }
      }
    if (best > 1.0f) return false;
  }
  hit.t = best;
  hit.normal = o.ax * localNormal.x + o.az * localNormal.y;
  return true;
}

// The most vertical local axis of a rotation: 0 x, 1 y, 2 z, and how vertical it is (|y|).
int UpAxis(Quaternion rotation, float& upness) {
  int best = 1;
  upness = 0.0f;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int i = 0; i < 3; ++i) {
    float y = std::fabs((rotation * axes[i]).y);
    if (y > upness) upness = y, best = i;
  }
  return best;
}

void AddBox(std::vector<Obstacle>& items, Vector3 center, Quaternion rotation, Vector3 half) {
  Obstacle o;
  float upness;
  int up = UpAxis(rotation, upness);
  o.center = Flat(center);
  o.center3 = center;
  o.rotation = rotation;
  o.half3 = half;
  if (upness > 0.999f) {
    // Upright: the two other local axes lie on the ground plane.
    int a = up == 0 ? 1 : 0, b = up == 2 ? 1 : 2;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    o.ax = Unit(Flat(rotation * axes[a]), {1, 0});
    o.az = Unit(Flat(rotation * axes[b]), {0, 1});
    o.half = {half[a], half[b]};
    o.bottom = center.y - half[up];
    o.top = center.y + half[up];
  } else {
    o.wall = false;
    o.ground = 2;
    Vector3 ext = Abs(rotation * Vector3{half.x, 0, 0}) + Abs(rotation * Vector3{0, half.y, 0}) +
                  Abs(rotation * Vector3{0, 0, half.z});
    o.half = {ext.x, ext.z};
    o.bottom = center.y - ext.y;
    o.top = center.y + ext.y;
  }
  items.push_back(o);
}

}  // namespace

std::span<const CoverEntry> CoverShapes() {
  struct Cache {
    std::int64_t frame = -1;
    std::vector<Cover*> covers;
    std::vector<CoverShape> shapes;
    std::vector<CoverEntry> entries;
  };
  static auto* cache = new Cache();
  std::span<Cover* const> all = Cover::All();
  bool same = cache->frame == Time::frameCount() && cache->covers.size() == all.size() &&
              std::equal(all.begin(), all.end(), cache->covers.begin());
  if (!same) {
    cache->frame = Time::frameCount();
    cache->covers.assign(all.begin(), all.end());
    cache->shapes.resize(all.size());
    cache->entries.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
      cache->shapes[i] = all[i]->Shape();
      cache->entries[i] = {all[i], &cache->shapes[i]};
    }
  }
  return cache->entries;
}

void MotorObstacles::Gather(Vector3 center, float radius) {
  items.clear();
  physics::PhysicsWorld& world = Physics::World();
  physics::BufferFill fill =
      world.OverlapSphere(center, radius, colliders, Layers::Static, physics::QueryTriggers::Ignore);
  for (int i = 0; i < fill.count; ++i) {
    physics::ColliderHandle h = colliders[static_cast<size_t>(i)];
    physics::Shape shape = world.GetShape(h);
    physics::Pose pose = world.GetPose(h);
    Vector3 scale = Abs(world.GetScale(h));
    Vector3 c = pose.position + pose.rotation * Vector3::Scale(shape.center, scale);
    switch (shape.type) {
      case physics::ShapeType::Box:
        AddBox(items, c, pose.rotation, Vector3::Scale(shape.halfExtents, scale));
        break;
      case physics::ShapeType::Sphere: {
        Obstacle o;
        o.circle = true;
        o.radius = shape.radius * std::fmax(scale.x, std::fmax(scale.y, scale.z));
        o.center = Flat(c);
        o.center3 = c;
        o.bottom = c.y - o.radius;
        o.top = c.y + o.radius;
        o.ground = 1;
        items.push_back(o);
        break;
      }
      case physics::ShapeType::Capsule: {
        int a = static_cast<int>(shape.axis);
        const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
        Vector3 axis = pose.rotation * axes[a];
        if (std::fabs(axis.y) > 0.999f) {
          float across = a == 0 ? std::fmax(scale.y, scale.z) : a == 1 ? std::fmax(scale.x, scale.z) : std::fmax(scale.x, scale.y);
          Obstacle o;
          o.circle = true;
          o.radius = shape.radius * across;
          float half = std::fmax(shape.height * scale[a] * 0.5f, o.radius);
          o.center = Flat(c);
          o.bottom = c.y - half;
          o.top = c.y + half;
          o.center3 = {c.x, o.top - o.radius, c.z};
          o.ground = 1;
          items.push_back(o);
        } else {
          // A lying capsule blocks like its box.
          Bounds b = world.GetBounds(h);
          AddBox(items, b.center, Quaternion::identity(), b.extents);
        }
        break;
      }
    }
  }
  // Covers block by their boxes whether or not a collider carries them.
  for (const CoverEntry& entry : CoverShapes()) {
    const CoverShape& s = *entry.shape;
    float reach = radius + 0.5f * std::sqrt(s.width * s.width + s.depth * s.depth);
    if ((Flat(s.center) - Flat(center)).sqrMagnitude() > reach * reach) continue;
    if (s.Bottom() > center.y + radius || s.Top() < center.y - radius) continue;
    Obstacle o;
    o.center = Flat(s.center);
    o.ax = Flat(s.right);
    o.az = Flat(s.forward);
    o.half = {s.width * 0.5f, s.depth * 0.5f};
    o.bottom = s.Bottom();
    o.top = s.Top();
    items.push_back(o);
  }
}

bool MotorObstacles::Ceiling(Vector2 p, float r, float fromY, float toY, float& y) const {
  bool found = false;
  float best = toY;
  for (const Obstacle& o : items) {
    // Only the flat undersides of upright shapes stop a jump; a ramp is walked, not bumped into.
    if (o.ground == 2 || o.bottom < fromY || o.bottom > toY) continue;
    if (o.circle) {
      if ((p - o.center).magnitude() > o.radius + r) continue;
    } else {
      Vector2 rel = p - o.center;
      if (std::fabs(Dot(rel, o.ax)) > o.half.x + r || std::fabs(Dot(rel, o.az)) > o.half.y + r) continue;
    }
    if (!found || o.bottom < best) best = o.bottom, found = true;
  }
  if (found) y = best;
  return found;
}

bool MotorObstacles::Ground(Vector2 p, float fromY, float toY, float& y) const {
  bool found = false;
  float best = toY;
  for (const Obstacle& o : items) {
    if (o.bottom > fromY || o.top < toY) continue;
    float surface;
    if (o.ground == 0) {
      Vector2 rel = p - o.center;
      if (std::fabs(Dot(rel, o.ax)) > o.half.x || std::fabs(Dot(rel, o.az)) > o.half.y) continue;
      surface = o.top;
    } else if (o.ground == 1) {
      float d2 = (p - o.center).sqrMagnitude();
      if (d2 > o.radius * o.radius) continue;
      surface = o.center3.y + std::sqrt(o.radius * o.radius - d2);
    } else {
      // A tilted box: the downward ray's entry, found in the box's own frame.
      Quaternion inv = Quaternion::Inverse(o.rotation);
      Vector3 origin = inv * (Vector3{p.x, fromY, p.y} - o.center3);
      Vector3 dir = inv * Vector3::down();
      float t0 = 0.0f, t1 = fromY - toY;
      bool miss = false;
      for (int i = 0; i < 3 && !miss; ++i) {
        if (std::fabs(dir[i]) < 1e-9f) {
          miss = std::fabs(origin[i]) > o.half3[i];
          continue;
        }
        float a = (-o.half3[i] - origin[i]) / dir[i], b = (o.half3[i] - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::fmax(t0, a);
        t1 = std::fmin(t1, b);
        miss = t0 > t1;
      }
      if (miss) continue;
      surface = fromY - t0;
    }
    if (surface > fromY || surface < toY) continue;
    if (!found || surface > best) best = surface, found = true;
  }
  if (found) y = best;
  return found;
}

bool MotorObstacles::Sweep(Vector2 p, Vector2 d, float r, float lo, float hi, SweepHit& hit) const {
  bool any = false;
  hit.t = 2.0f;
  for (const Obstacle& o : items) {
    if (!Bands(o, lo, hi)) continue;
    SweepHit h;
    if (SweepOne(o, p, d, r, h) && h.t < hit.t) hit = h, any = true;
  }
  if (!any) hit.t = 1.0f;
  return any;
}

Vector2 MotorObstacles::Depenetrate(Vector2 p, float r, float lo, float hi) const {
  // Two passes settle a circle pushed from one wall into another at a corner.
  for (int pass = 0; pass < 2; ++pass)
    for (const Obstacle& o : items) {
      if (!Bands(o, lo, hi)) continue;
      Vector2 n;
      float dist = Distance(o, p, n);
      if (dist < r - kContact) p += n * (r - dist + kSkin);
    }
  return p;
}

Vector2 MotorObstacles::Slide(Vector2 p, Vector2 d, float r, float lo, float hi) const {
  p = Depenetrate(p, r, lo, hi);
  for (int i = 0; i < 3; ++i) {
    float len = d.magnitude();
    if (len < 1e-7f) break;
    SweepHit hit;
    if (!Sweep(p, d, r, lo, hi, hit)) {
      p += d;
      break;
    }
    float advance = std::fmax(0.0f, hit.t - kSkin / len);
    p += d * advance;
    // What is left of the motion slides along the wall: its part into the wall is dropped.
    Vector2 rest = d * (1.0f - hit.t);
    float into = Dot(rest, hit.normal);
    if (into < 0.0f) rest -= hit.normal * into;
    d = rest;
  }
  return p;
}

}  // namespace redoubt::kit::detail
