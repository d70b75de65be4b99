// Projectiles and missiles in flight in the world view, each with a short trail (colours in
// projectile_drawers.h). Registered at static initialisation: the library is linked whole.
//
// A trail is made of the positions seen in the last few pictures, kept in a small ring per flying
// object, and cut to a few metres: a bullet seen in two pictures far apart gets a straight streak
// along its flight, a slow missile the bend of its path. The rings live in one table reused from
// picture to picture, so once it has grown to the number of objects in flight it allocates nothing.

#include "actors/projectile_drawers.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "actors/projectile.h"
#include "enemy/particle_homing.h"
#include "platform/engine.h"
#include "platform/engine/io/particles.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"

namespace redoubt {
namespace {

namespace C = ProjectileViewColors;

constexpr Color FromArgb(uint32_t argb, float alpha = 1.0f) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f * alpha};
}

constexpr float kBulletTrailMetres = 2.5f;
constexpr float kMissileTrailMetres = 5.0f;
constexpr int kRing = 8;
constexpr float kLongestLeg = 10.0f;  // metres a flyer without an age may move between two pictures

struct Track {
  ObjectId flyer;  // by id: a new object at a freed address is not the old one
  uint64_t lastPicture = 0;     // the picture it was last seen in
  float lastAge = 0;            // its age then: a younger age is a new flight of a pooled object
  int count = 0;                // positions in the ring
  int head = 0;                 // where the next one goes
  std::array<Vector3, kRing> seen{};
};

struct Tracks {
  std::vector<Track> table;
  uint64_t picture = 0;
};

Tracks& State() {
  static Tracks tracks;
  return tracks;
}

// The track of `flyer` with `now` added: a fresh one when it was not in flight in the previous
// picture, or it has started over. `age` is its seconds of flight, or −1 when it keeps none.
Track& Follow(ObjectId flyer, float age, Vector3 now) {
  Tracks& s = State();
  Track* found = nullptr;
  Track* spare = nullptr;
  for (Track& t : s.table) {
    if (t.flyer == flyer) found = &t;
    else if (!spare && t.lastPicture + 1 < s.picture) spare = &t;  // not seen last picture: free
  }
  // A pooled flyer sent off again between two pictures: younger than last time, or (without an age
  // of its own) farther from where it was than it can have flown.
  if (found) {
    const Vector3 last = found->seen[(found->head + kRing - 1) % kRing];
    const bool restarted = age >= 0 ? age < found->lastAge : Vector3::Distance(last, now) > kLongestLeg;
    if (found->lastPicture + 1 != s.picture || restarted) found->count = 0;
  }
  if (!found) {
    if (!spare) spare = &s.table.emplace_back();
    found = spare;
    found->flyer = flyer;
    found->count = 0;
  }
  Track& t = *found;
  if (t.count == 0) t.head = 0;
  t.seen[t.head] = now;
  t.head = (t.head + 1) % kRing;
  t.count = t.count < kRing ? t.count + 1 : kRing;
  t.lastPicture = s.picture;
  t.lastAge = age;
  return t;
}

// Newest first, walked back through the ring until `metres` are used up (the last leg cut short).
// Without an older position, a streak of up to `metres` back along `direction` (capped by how far it
// has flown) stands in.
void DrawTrail(render::WorldPainter& p, const Track& t, Vector3 direction, float flown, float metres, uint32_t color) {
  std::array<Vector3, kRing + 1> points;
  int n = 0;
  Vector3 last = t.seen[(t.head + kRing - 1) % kRing];
  points[n++] = last;
  float left = metres;
  for (int i = 2; i <= t.count && left > 0; ++i) {
    const Vector3 older = t.seen[(t.head + kRing - i) % kRing];
    const float leg = Vector3::Distance(last, older);
    if (leg <= 0) continue;
    points[n++] = leg > left ? last + (older - last) * (left / leg) : older;
    left -= leg;
    last = older;
  }
  if (n == 1) {
    const Vector3 d = Vector3{direction.x, 0, direction.z}.normalized();
    const float length = flown < metres ? flown : metres;
    if (d == Vector3{} || length <= 0) return;
    points[n++] = last - d * length;
  }
  // Two strokes: a faint wide one under a bright narrow one reads as a fading streak.
  p.Polyline(std::span<const Vector3>(points.data(), n), FromArgb(color, 0.35f), 4.0f);
  p.Polyline(std::span<const Vector3>(points.data(), n), FromArgb(color, 0.9f), 1.5f);
}

void DrawFlyer(render::WorldPainter& p, ObjectId flyer, Vector3 at, Vector3 direction, float age, float flown,
               bool missile) {
  const Track& t = Follow(flyer, age, at);
  if (!p.Sees(at, missile ? kMissileTrailMetres : kBulletTrailMetres)) return;
  // Marks keep a readable size in pixels when the view zooms out to frame the fight.
  const float metresPerPixel = 1.0f / p.camera().pixelsPerMetre;
  if (missile) {
    DrawTrail(p, t, direction, flown, kMissileTrailMetres, C::MissileTrail);
    const float length = std::max(0.7f, 10.0f * metresPerPixel), width = std::max(0.4f, 6.0f * metresPerPixel);
    p.Triangle(at + Vector3{direction.x, 0, direction.z}.normalized() * (length * 0.45f), direction, length, width,
               FromArgb(C::Missile));
  } else {
    DrawTrail(p, t, direction, flown, kBulletTrailMetres, C::BulletTrail);
    p.Circle(at, std::max(0.1f, 2.5f * metresPerPixel), FromArgb(C::Bullet));
  }
}

// A missile's explosions are copies of its `explosionEffect` template, made by the missile and
// shown while their particles play. The templates are learnt from missiles seen in flight (a
// missile that struck is put away, so it may be gone by the picture of its explosion).
struct Blast {
  std::string name;  // the copies' name: the template's and "(Clone)"
  float radius;      // the missile's damage radius, metres
};
std::vector<Blast>& Blasts() {
  static std::vector<Blast> blasts;
  return blasts;
}

void LearnBlast(const particleHoming& homing) {
  const GameObject* effect = homing.explosionEffect.get();
  if (!effect) return;
  auto& blasts = Blasts();
  for (const Blast& b : blasts)
    if (b.name.size() == effect->name().size() + 7 && b.name.starts_with(effect->name())) return;
  blasts.push_back({effect->name() + "(Clone)", homing.damageRadius});
}

void DrawBlast(render::WorldPainter& p, const GameObject& go, const ParticleSystem& ps) {
  for (const Blast& b : Blasts()) {
    if (go.name() != b.name) continue;
    const Vector3 at = go.transform()->position();
    if (!p.Sees(at, b.radius)) return;
    // Fades as its particles die out.
    const float life = std::max(0.1f, ps.duration + ps.startLifetime);
    const float left = Mathf::Clamp01(1.0f - ps.time() / life);
    p.Circle(at, b.radius, FromArgb(C::Explosion, 0.1f + 0.25f * left), FromArgb(C::Explosion, 0.9f), 2.5f);
    p.Circle(at, b.radius * 0.4f, Color{1.0f, 0.9f, 0.5f, 0.3f + 0.5f * left});
    return;
  }
}

void DrawProjectiles(render::WorldPainter& p) {
  ++State().picture;
  World::ForEachGameObject(
      [&p](GameObject* go) {
        if (auto* shot = go->GetComponent<Projectile>(); shot && shot->enabled() && !shot->ended) {
          const Transform* t = go->transform();
          DrawFlyer(p, shot->id(), t->position(), t->forward(), shot->elapsedTime, shot->isLauncher ? 1e9f : shot->_path,
                    shot->isLauncher);
        }
        // A homing missile flies its object along the object's forward while it is out (its particle
        // system plays no particles of its own); it keeps no age, so its track goes by distance.
        if (auto* homing = go->GetComponent<particleHoming>(); homing && homing->isActiveAndEnabled()) {
          LearnBlast(*homing);
          const Transform* t = go->transform();
          DrawFlyer(p, homing->id(), t->position(), t->forward(), -1.0f, 1e9f, true);
        } else if (auto* ps = go->GetComponent<ParticleSystem>(); ps && ps->enabled() && ps->isPlaying() && !Blasts().empty()) {
          DrawBlast(p, *go, *ps);
        }
      },
      false);
}

[[maybe_unused]] const int projectileDrawer = render::WorldDrawers::Add(DrawProjectiles, render::DrawOrder::Flight);

}  // namespace
}  // namespace redoubt
