/*
 * Turns a transform and a local box into a flattened world shape, answers geometric questions on
 * it, and tracks which covers are enabled and who uses them. Component queries go through
 * `Shape()`, which caches its result, and then to the value methods of `CoverShape`. `OnEnable`
 * and `OnDisable` maintain the registry that `All` and `LinkAdjacentCovers` read, so linking
 * considers only covers enabled before it runs.
 */
#include "platform/kit/cover.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/ordered_registry.h"
#include "platform/kit/geometry.h"

namespace redoubt::kit {
namespace {

// Enabled covers, in the order they were enabled. Components leave in OnDisable, which the engine
// runs before any destruction, so the registry never holds a dead pointer.
// A world reset destroys every cover; forgetting them there as well keeps a reset clean even
// for covers whose objects were never activated.
OrderedRegistry<Cover>& Enabled() {
  static OrderedRegistry<Cover> covers;
  // Initialised once, on the first call, so repeated lookups do not add further listeners.
  static const int listener = World::AddResetListener([] { covers.Clear(); });
  (void)listener;
  return covers;
}

float HorizontalDistance(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  return std::sqrt(d.x * d.x + d.z * d.z);
}

}  // namespace

CoverShape CoverShape::FromBox(Vector3 center, Vector3 size, Quaternion rotation) {
  CoverShape s;
  s.center = center;
  Vector3 f = rotation * Vector3::forward();
  f.y = 0.0f;
  // The limit applies to the squared length: a flattened forward of 0.0001 or less counts as
  // vertical, because normalising it would mostly amplify rounding error.
  s.forward = f.sqrMagnitude() > 1e-8f ? f.normalized() : Vector3::forward();
  s.right = Vector3::Cross(Vector3::up(), s.forward);
  // A mirrored scale can make a size negative; a negative width would swap the left and right
  // corners.
  s.width = std::fabs(size.x);
  s.height = std::fabs(size.y);
  s.depth = std::fabs(size.z);
  return s;
}

float CoverShape::Angle() const { return HorizontalAngle(forward); }

// With width 2, depth 0.5, the centre at x = z = 0 and forward +Z, an offset of 0.25 gives x =
// -1.25, z = -0.25.
Vector3 CoverShape::LeftCorner(float h, float offset) const {
  Vector3 p = center - right * (width * 0.5f + offset) - forward * (depth * 0.5f);
  p.y = Bottom() + h;
  return p;
}

Vector3 CoverShape::RightCorner(float h, float offset) const {
  Vector3 p = center + right * (width * 0.5f + offset) - forward * (depth * 0.5f);
  p.y = Bottom() + h;
  return p;
}

Vector3 CoverShape::ClosestPointTo(Vector3 position, float sideRadius, float frontRadius) const {
  float half = width * 0.5f;
  // Width 2 and side radius 0.4 leave a reach of 0.6, so a position 0.9 along is pulled back to
  // 0.6. Width 0.6 would give -0.1, which becomes 0: the middle.
  float reach = std::max(half - std::max(sideRadius, 0.0f), 0.0f);
  float along = Vector3::Dot(position - center, right);
  // NaN input stays NaN: callers that test for it (the cover evaluation does) see it.
  along = std::isnan(along) ? along : Mathf::Clamp(along, -reach, reach);
  Vector3 p = center + right * along - forward * (depth * 0.5f + frontRadius);
  p.y = Bottom();
  return p;
}

bool CoverShape::IsInFront(Vector3 point, float margin) const {
  Vector3 d = point - center;
  float along = Vector3::Dot(d, right);
  float ahead = Vector3::Dot(d, forward);
  return ahead <= 0.0f && std::fabs(along) <= width * 0.5f + margin;
}

// The wrapped difference keeps the test right across the 180 degree seam: from a cover at 170, an
// angle of -170 is +20, to the right and not 340 to the left.
bool CoverShape::IsLeft(float angle, float margin) const { return Mathf::DeltaAngle(Angle(), angle) <= -margin; }

bool CoverShape::IsRight(float angle, float margin) const { return Mathf::DeltaAngle(Angle(), angle) >= margin; }

// Tests one direction only, this right end against the other's left end; swap the two shapes to
// ask about the left.
bool CoverShape::IsAdjacentOnRight(const CoverShape& other) const {
  return HorizontalDistance(RightCorner(0.0f, 0.0f), other.LeftCorner(0.0f, 0.0f)) <= kAdjacentDistance &&
         std::fabs(Mathf::DeltaAngle(Angle(), other.Angle())) <= kAdjacentAngle &&
         std::fabs(Bottom() - other.Bottom()) <= 0.5f;
}

CoverShape Cover::Shape() const {
  const Transform* t = transform();
  MadeShape& m = madeShape_;
  const std::uint64_t stamp = t->worldChangeStamp();
  // First check, without recomputing world values: same stamp and same fields. Comparing bytes
  // also lets a NaN field match itself instead of forcing a rebuild on each call.
  if (m.made && m.stamp == stamp && std::memcmp(&Center, &m.centerField, sizeof Center) == 0 &&
      std::memcmp(&Size, &m.sizeField, sizeof Size) == 0)
    return m.shape;
  const Vector3 center = t->TransformPoint(Center), size = Vector3::Scale(Size, t->lossyScale());
  const Quaternion rotation = t->rotation();
  // Bit for bit, so that the shape is the one these very numbers make.
  const bool same = m.made && std::memcmp(&center, &m.center, sizeof center) == 0 &&
                    std::memcmp(&size, &m.size, sizeof size) == 0 &&
                    std::memcmp(&rotation, &m.rotation, sizeof rotation) == 0;
  // The initialisers follow the declaration order of `MadeShape`; reordering its members means
  // reordering these.
  if (!same) m = {center, size, rotation, CoverShape::FromBox(center, size, rotation), true, stamp, Center, Size};
  // Refreshed even when the shape was kept, so that a stamp change that left the world values
  // alone costs the second comparison only once.
  m.stamp = stamp, m.centerField = Center, m.sizeField = Size;
  return m.shape;
}

void Cover::RegisterUser(KitActor* actor, Vector3 position) {
  if (!actor) return;
  // One entry per actor: registering again updates the position and keeps the actor's place in the
  // order.
  for (CoverUser& u : users_)
    if (u.actor == actor) {
      u.position = position;
      return;
    }
  users_.push_back({actor, position});
}

void Cover::UnregisterUser(const KitActor* actor) {
  auto it = std::find_if(users_.begin(), users_.end(), [actor](const CoverUser& u) { return u.actor == actor; });
  if (it != users_.end()) users_.erase(it);
}

bool Cover::IsUser(const KitActor* actor) const {
  return actor && std::any_of(users_.begin(), users_.end(), [actor](const CoverUser& u) { return u.actor == actor; });
}

std::span<Cover* const> Cover::All() { return Enabled().Items(); }

Cover* Cover::Of(const GameObject* object) { return object ? object->GetComponent<Cover>() : nullptr; }

void Cover::LinkAdjacentCovers() {
  std::span<Cover* const> all = Enabled().Items();
  std::vector<CoverShape> shapes;
  shapes.reserve(all.size());
  // Taken once up front, index for index with `all`, since the loops below compare every pair.
  for (Cover* c : all) shapes.push_back(c->Shape());
  for (size_t i = 0; i < all.size(); ++i) {
    // The nearest candidate wins; equal distances go to the cover enabled first.
    float bestLeft = Mathf::Infinity, bestRight = Mathf::Infinity;
    Cover* left = nullptr;
    Cover* right = nullptr;
    for (size_t j = 0; j < all.size(); ++j) {
      if (i == j) continue;
      if (shapes[i].IsAdjacentOnRight(shapes[j])) {
        float d = HorizontalDistance(shapes[i].RightCorner(0, 0), shapes[j].LeftCorner(0, 0));
        if (d < bestRight) bestRight = d, right = all[j];
      }
      // Same test with the roles swapped: cover j continuing to its right into cover i makes j a
      // left neighbour.
      if (shapes[j].IsAdjacentOnRight(shapes[i])) {
        float d = HorizontalDistance(shapes[j].RightCorner(0, 0), shapes[i].LeftCorner(0, 0));
        if (d < bestLeft) bestLeft = d, left = all[j];
      }
    }
    // Links from an earlier run are kept too. Each cover picks for itself, so links need not be
    // mutual: A's right may be B while B's left is a nearer C.
    if (!all[i]->RightAdjacent && right) all[i]->RightAdjacent = right;
    if (!all[i]->LeftAdjacent && left) all[i]->LeftAdjacent = left;
  }
}

void Cover::OnEnable() {
  // A cover seldom has more than a few users: room for them now, not while a fight is on.
  users_.reserve(4);
  Enabled().Add(this);
}

void Cover::OnDisable() {
  Enabled().Remove(this);
  // Clearing keeps the vector's capacity, so the room reserved in `OnEnable` survives a disable.
  users_.clear();
}

static const TypeRegistration<Cover> kCoverType = Reflect<Cover>("Cover")
                                                      .Field("Size", &Cover::Size)
                                                      .Field("Center", &Cover::Center)
                                                      .Field("OpenLeft", &Cover::OpenLeft)
                                                      .Field("OpenRight", &Cover::OpenRight)
                                                      .Field("LeftAdjacent", &Cover::LeftAdjacent)
                                                      .Field("RightAdjacent", &Cover::RightAdjacent);

}  // namespace redoubt::kit
