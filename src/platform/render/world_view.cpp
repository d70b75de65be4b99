// The world view: what the engine itself knows, drawn from the colliders and agents of the loaded
// scenes, with the registered drawers between its layers (frame_renderer.h lists the order).

#include <cairo.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/render/detail/passes.h"
#include "platform/render/view_focus.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"

namespace redoubt::render::detail {
namespace {

constexpr Color FromArgb(uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f};
}

enum class Kind { Floor, Wall, TallCover, LowCover, Solid, Trigger, Friend, Foe, HitZone };

struct Item {
  Kind kind;
  const Collider* collider;
  float top;  // world height of the shape's top, metres: floors and walls draw lowest first
};

// Scratch kept between pictures: nothing to allocate once warm.
struct Gathered {
  std::vector<Item> items;
  std::vector<const NavMeshAgent*> agents;
  std::vector<Vector3> corners;
  Bounds extent;
  bool any = false;
};

float Abs(float v) { return v < 0 ? -v : v; }

// World-space height of a box, and its top.
void BoxHeight(const BoxCollider& box, float& height, float& top) {
  const Transform* t = box.transform();
  height = Abs(box.size.y * t->lossyScale().y);
  top = t->TransformPoint(box.center + Vector3{0, box.size.y * 0.5f, 0}).y;
}

// A character on the characters' layer: a friend, unless it fights the player's side.
Kind CharacterKind(const GameObject& character) {
  const HostilityQuery hostile = GetHostilityQuery();
  return hostile && hostile(character) ? Kind::Foe : Kind::Friend;
}

Kind Classify(const Collider& c, float& top) {
  const int layer = c.gameObject()->layer();
  top = c.transform()->position().y;
  if (c.isTrigger) return Kind::Trigger;
  if (dynamic_cast<const CapsuleCollider*>(&c)) {
    if (layer == ViewLayers::Character) return CharacterKind(*c.gameObject());
    if (layer == ViewLayers::Enemy) return Kind::Foe;
  }
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    float height = 0;
    BoxHeight(*box, height, top);
    if (layer == ViewLayers::Geometry)
      return height <= kFloorThickness || top <= kFloorTop ? Kind::Floor : Kind::Wall;
    if (layer == ViewLayers::Cover) return height <= kLowCoverHeight ? Kind::LowCover : Kind::TallCover;
  }
  if (layer == ViewLayers::Character || layer == ViewLayers::Enemy) {
    // A body part's collider under a character's capsule (head, torso) is part of that character,
    // which its capsule already shows.
    for (const Transform* up = c.transform()->parent(); up; up = up->parent())
      if (up->gameObject()->GetComponent<CapsuleCollider>()) return Kind::HitZone;
    return layer == ViewLayers::Character ? CharacterKind(*c.gameObject()) : Kind::Foe;
  }
  return Kind::Solid;
}

void Gather(Gathered& g) {
  g.items.clear();
  g.agents.clear();
  g.any = false;
  World::ForEachGameObject(
      [&g](GameObject* go) {
        for (auto& component : go->components()) {
          if (!component->enabled()) continue;
          if (auto* c = dynamic_cast<const Collider*>(component.get())) {
            float top = 0;
            Kind kind = Classify(*c, top);
            g.items.push_back({kind, c, top});
            const Vector3 p = c->transform()->TransformPoint(c->center);
            if (!g.any) g.extent = {p, {}};
            g.extent.Encapsulate(p);
            g.any = true;
          } else if (auto* agent = dynamic_cast<const NavMeshAgent*>(component.get())) {
            g.agents.push_back(agent);
          }
        }
      },
      /*includeInactive=*/false);
  // Lower floors first, so that a raised platform shows over the ground under it.
  std::stable_sort(g.items.begin(), g.items.end(), [](const Item& a, const Item& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.top < b.top;
  });
}

// The followed object: the one named in the settings, else the one tagged "Player"; null when
// there is neither.
GameObject* FollowTarget(const RenderSettings& settings) {
  GameObject* target = settings.follow.empty() ? nullptr : GameObject::Find(settings.follow);
  if (!target) target = GameObject::FindWithTag("Player");
  return target;
}

// The fight: what the game's sources report, else every foe the view draws by itself.
const FocusList& Fight(const Gathered& g) {
  static FocusList fight;
  if (ViewFocus::Collect(fight)) return fight;
  for (const Item& item : g.items)
    if (item.kind == Kind::Foe) fight.Add(item.collider->transform()->TransformPoint(item.collider->center), 1.0f);
  return fight;
}

// The room the UI's controls take at the top and the bottom of the picture: boxes in its upper or
// lower third, leaving out full-screen panels (under which there is no fight to frame).
void UiRoom(std::span<const PixelBox> ui, const ViewCamera& camera, ViewFraming& framing) {
  float top = 0, bottom = 0;
  const float h = static_cast<float>(camera.height), area = static_cast<float>(camera.width) * h;
  for (const PixelBox& b : ui) {
    if (b.width * b.height >= area * 0.5f) continue;
    if (b.y + b.height <= h / 3) top = std::max(top, b.y + b.height);
    else if (b.y >= h * 2 / 3) bottom = std::max(bottom, h - b.y);
  }
  framing.SetUiRoom(top, bottom);
}

void PlaceCamera(const RenderSettings& settings, const Gathered& g, ViewFraming& framing, ViewCamera& camera) {
  GameObject* target = FollowTarget(settings);
  std::optional<Vector3> follow;
  if (target) follow = target->transform()->position();
  const Vector2 middle = g.any ? Vector2{g.extent.center.x, g.extent.center.z} : Vector2{};
  static const FocusList nothing;
  const FocusList& fight = settings.frameFight ? Fight(g) : nothing;
  const uint64_t id = target ? (static_cast<uint64_t>(target->id().index) << 32 | target->id().generation) : 0;
  framing.Place(camera, follow, id, fight.points(), middle, Time::clock().unscaledTime);
}

void BoxFootprint(const BoxCollider& box, std::array<Vector3, 4>& out) {
  const Transform* t = box.transform();
  const Vector3 h = box.size * 0.5f;
  const Vector3 local[4] = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
  for (int i = 0; i < 4; ++i) out[i] = t->TransformPoint(box.center + local[i]);
}

float HorizontalScale(const Transform* t) {
  const Vector3 s = t->lossyScale();
  return std::max(Abs(s.x), Abs(s.z));
}

// True when the footprint's edges run along the picture's axes.
bool AxisAligned(const std::array<Vector3, 4>& corners) {
  for (int i = 0; i < 4; ++i) {
    const Vector3 d = corners[(i + 1) % 4] - corners[i];
    if (Abs(d.x) > 1e-3f && Abs(d.z) > 1e-3f) return false;
  }
  return true;
}

// A collider's own shape, in `fill` with `outline`.
void DrawShape(_cairo* cr, WorldPainter& p, const Collider& c, Color fill, Color outline) {
  const Transform* t = c.transform();
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    std::array<Vector3, 4> corners;
    BoxFootprint(*box, corners);
    // Floors and walls along the axes keep crisp edges on whole pixels: smoothing only blurs them.
    const bool square = AxisAligned(corners);
    if (square) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    p.Polygon(corners, fill, outline);
    if (square) cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    const Vector3 s = t->lossyScale();
    p.Circle(t->TransformPoint(sphere->center), sphere->radius * std::max({Abs(s.x), Abs(s.y), Abs(s.z)}), fill, outline);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const float radius = capsule->radius * HorizontalScale(t);
    Vector3 axis;
    axis[Mathf::Clamp(capsule->direction, 0, 2)] = std::max(0.0f, capsule->height * 0.5f - capsule->radius);
    p.Capsule(t->TransformPoint(capsule->center - axis), t->TransformPoint(capsule->center + axis), radius, fill, outline);
  }
}

void DrawTrigger(WorldPainter& p, const Collider& c, Color color) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    std::array<Vector3, 4> corners;
    BoxFootprint(*box, corners);
    for (int i = 0; i < 4; ++i) p.DashedLine(corners[i], corners[(i + 1) % 4], color, 1.0f, 5.0f);
  } else {
    const Bounds b = c.bounds();
    p.Ring(b.center, std::max(b.extents.x, b.extents.z), color, 1.0f);
  }
}

void DrawCharacter(WorldPainter& p, const Collider& c, Color fill, bool player) {
  const Transform* t = c.transform();
  float radius = 0.4f;
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) radius = capsule->radius * HorizontalScale(t);
  const Vector3 centre = t->TransformPoint(c.center);
  const Vector3 forward = t->forward();
  if (player) {
    // The one a person plays stands out from every other friend: a glow and a white rim.
    p.Circle(centre, radius + 0.55f, Color{0.45f, 0.75f, 1.0f, 0.22f});
    p.Circle(centre, radius, fill, Color{1, 1, 1, 1}, 3.0f);
  } else {
    p.Circle(centre, radius, fill, Color{0.05f, 0.05f, 0.05f, 0.9f}, 1.5f);
  }
  // The nose: which way the character faces, the one thing a top-down disc cannot say by itself.
  p.Triangle(centre + Vector3{forward.x, 0, forward.z}.normalized() * (radius + 0.35f), forward, 0.45f, 0.5f,
             Color{0.95f, 0.95f, 0.95f, 0.95f});
}

// What the picture's captions keep clear of: the UI's boxes and what drawers reserved. Kept between
// the world pass and the pass over the UI.
std::vector<PixelBox> covered;

}  // namespace

void DrawWorld(_cairo* cr, const RenderSettings& settings, ViewFraming& framing, ViewCamera& camera,
               std::span<const PixelBox> ui) {
  static Gathered g;
  Gather(g);
  UiRoom(ui, camera, framing);
  PlaceCamera(settings, g, framing, camera);
  covered.assign(ui.begin(), ui.end());
  const GameObject* player = GameObject::FindWithTag("Player");

  cairo_set_source_rgb(cr, 0x1B / 255.0, 0x1E / 255.0, 0x22 / 255.0);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  // Curves within half a pixel: no one sees the difference on a ring, and a big ring costs half.
  cairo_set_tolerance(cr, 0.5);

  WorldPainter p(cr, camera, settings.debugOverlay, &covered);
  const Color floor = FromArgb(ViewColors::Floor), wall = FromArgb(ViewColors::Wall);
  const Color tall = FromArgb(ViewColors::TallCover), low = FromArgb(ViewColors::LowCover);
  const Color edge{0.08f, 0.08f, 0.09f, 1.0f};

  auto pass = [&](std::initializer_list<Kind> kinds, auto&& draw) {
    for (const Item& item : g.items)
      for (Kind k : kinds)
        if (item.kind == k) draw(item);
  };

  pass({Kind::Floor}, [&](const Item& i) { DrawShape(cr, p, *i.collider, floor, Color{0.30f, 0.32f, 0.35f, 1}); });
  WorldDrawers::Draw(p, INT32_MIN, 150);
  pass({Kind::Wall, Kind::Solid}, [&](const Item& i) { DrawShape(cr, p, *i.collider, wall, edge); });
  pass({Kind::TallCover}, [&](const Item& i) { DrawShape(cr, p, *i.collider, tall, edge); });
  // Low covers: light with a dashed-free bright rim, so they read as "shoot over it" at a glance.
  pass({Kind::LowCover}, [&](const Item& i) { DrawShape(cr, p, *i.collider, low, Color{1, 0.9f, 0.6f, 1}); });
  WorldDrawers::Draw(p, 150, 180);
  pass({Kind::Trigger}, [&](const Item& i) { DrawTrigger(p, *i.collider, Color{0.95f, 0.85f, 0.3f, 0.7f}); });
  for (const NavMeshAgent* agent : g.agents) {
    if (!agent->hasPath()) continue;
    agent->GetPathCorners(g.corners);
    if (g.corners.empty()) continue;
    g.corners.front() = agent->transform()->position();
    p.Polyline(g.corners, Color{0.6f, 0.9f, 0.6f, 0.55f}, 1.0f);
    p.Circle(g.corners.back(), 0.12f, Color{0.6f, 0.9f, 0.6f, 0.8f});
  }
  WorldDrawers::Draw(p, 180, 250);
  pass({Kind::Friend}, [&](const Item& i) {
    DrawCharacter(p, *i.collider, FromArgb(ViewColors::Friend), player && i.collider->gameObject() == player);
  });
  pass({Kind::Foe}, [&](const Item& i) { DrawCharacter(p, *i.collider, FromArgb(ViewColors::Foe), false); });
  WorldDrawers::Draw(p, 250, DrawOrder::Screen);
}

void DrawOverUi(_cairo* cr, const RenderSettings& settings, const ViewCamera& camera) {
  WorldPainter p(cr, camera, settings.debugOverlay, &covered);
  WorldDrawers::Draw(p, DrawOrder::Screen, INT32_MAX);
}

}  // namespace redoubt::render::detail
