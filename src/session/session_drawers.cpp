// The session's caption and the target dummies' bars in the world view (session_drawers.h lists
// both), and the living dummies and kit actors against the player as the fight the view frames
// (view_focus.h). Registered at static initialisation: the library is linked whole.

#include "session/session_drawers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/character_health.h"
#include "platform/render/view_focus.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"
#include "session/game_manager.h"
#include "session/healtbar_tut.h"
#include "session/level_manager.h"

namespace redoubt {
namespace {

namespace C = SessionViewColors;

constexpr Color FromArgb(uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f};
}

// The live level and its name: the catalogue's entry whose level object is active ("Dunes level
// 1"), else any active level of the scene under its object's name with spaces for underscores.
LevelManager* LiveLevel(const GameManager& gm, std::string& name) {
  for (const GameManager::Location& location : gm.locations)
    for (const GameManager::Region& region : location.regions)
      for (size_t v = 0; v < region.levels.size(); ++v) {
        LevelManager* level = region.levels[v].levelObject.get();
        if (!level || !level->isActiveAndEnabled()) continue;
        name = region.regionName + " level " + std::to_string(v + 1);
        return level;
      }
  LevelManager* found = nullptr;
  World::ForEachGameObject(
      [&found](GameObject* go) {
        if (found) return;
        if (auto* level = go->GetComponent<LevelManager>(); level && level->isActiveAndEnabled()) found = level;
      },
      false);
  if (found) {
    name = found->gameObject()->name();
    std::replace(name.begin(), name.end(), '_', ' ');
  }
  return found;
}

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Health as a whole number, rounded up (a sliver left is 1, not 0), never "-0".
std::string Whole(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", std::isfinite(v) ? std::max(0.0f, std::ceil(v - 1e-3f)) : 0.0f);
  return text;
}

void DrawCaption(render::WorldPainter& p) {
  const SessionCaption caption = SessionCaption::Read();
  if (caption.level.empty()) return;
  const Color healthColor = Color::Lerp(Color{0.91f, 0.27f, 0.24f, 1}, Color{0.36f, 0.82f, 0.36f, 1},
                                        Mathf::Clamp01((caption.healthFraction - 0.2f) / 0.6f));
  const render::CaptionLine lines[] = {
      {caption.level, FromArgb(C::Title)},
      {caption.wave, FromArgb(C::Wave)},
      {caption.health, FromArgb(C::Health), caption.healthFraction, healthColor},
  };
  p.Caption(render::Corner::TopLeft, lines);
}

// The game's world-space bar of a dummy is a picture with a fill: shown as a bar above the bar's
// own object, as full as the picture, while it is up.
void DrawDummyBars(render::WorldPainter& p) {
  World::ForEachGameObject(
      [&p](GameObject* go) {
        auto* bar = go->GetComponent<HealtbarTut>();
        if (!bar || !bar->isActiveAndEnabled()) return;
        const Vector3 at = go->transform()->position();
        if (!p.Sees(at, 2)) return;
        const Image* fill = bar->fillImage.get();
        const float fraction = fill ? static_cast<float>(fill->fillAmount) : bar->targetFill;
        Color color = FromArgb(C::Dummy);
        if (fill && fill->color.a > 0.05f) color = Color{fill->color.r, fill->color.g, fill->color.b, 1};
        p.HealthBar(at, std::isfinite(fraction) ? fraction : 0.0f, color, 36.0f, 30.0f);
      },
      false);
}

// Living dummies are what a shooting range's fight is about.
void LiveDummies(render::FocusList& fight) {
  World::ForEachGameObject(
      [&fight](GameObject* go) {
        auto* bar = go->GetComponent<HealtbarTut>();
        if (!bar || !bar->isActiveAndEnabled()) return;
        const kit::CharacterHealth* health = bar->health.get();
        if (health && health->IsDead()) return;
        fight.Add(health ? health->transform()->position() : go->transform()->position(), 1.5f);
      },
      false);
}

// Living kit characters against the player: the actors the kit knows of, on another side than the
// player's (any but the player itself when it has no actor).
void LiveActors(render::FocusList& fight) {
  kit::ActorRegistry& registry = kit::ActorRegistry::Global();
  if (registry.Count() == 0) return;
  const GameObject* player = GameObject::FindWithTag("Player");
  const kit::KitActor* self = player ? registry.ActorOf(player) : nullptr;
  for (const kit::KitActor* actor : registry.All()) {
    if (actor == self || !actor->IsActorAlive()) continue;
    if (self && actor->ActorSide() == self->ActorSide()) continue;
    fight.Add(actor->ActorPosition(), 1.5f);
  }
}

[[maybe_unused]] const int captionDrawer = render::WorldDrawers::Add(DrawCaption, render::DrawOrder::Captions);
[[maybe_unused]] const int dummyDrawer = render::WorldDrawers::Add(DrawDummyBars, render::DrawOrder::Characters);
[[maybe_unused]] const int dummyFocus = render::ViewFocus::Add(LiveDummies);
[[maybe_unused]] const int actorFocus = render::ViewFocus::Add(LiveActors);

}  // namespace

SessionCaption SessionCaption::Read() {
  SessionCaption c;
  const GameManager* gm = GameManager::instance.get();
  if (!gm) return c;
  std::string name;
  const LevelManager* level = LiveLevel(*gm, name);
  if (!level) return c;

  const Scene* scene = level->gameObject()->scene();
  c.level = (scene ? scene->name() + " · " : std::string()) + name;
  // Firing stops (Iscomplete) as the player kneels at the special box; the level ends with the box.
  if (gm->isFail) c.level += " · failed";
  else if (gm->completionHeldForSpecialBox()) c.level += " · special box";
  else if (gm->Iscomplete) c.level += " · complete";

  const int waves = static_cast<int>(level->waves.size());
  const int alive = std::max(0, level->aliveEnemyCount);
  const int kills = std::max(0, level->TotalKills - alive);
  if (level->currentWaveIndex < 0) {
    c.wave = "before wave 1 of " + std::to_string(waves);
  } else if (level->currentWaveIndex >= waves || (alive == 0 && level->currentWaveIndex == waves - 1)) {
    c.wave = (waves == 1 ? std::string("the wave") : "all " + std::to_string(waves) + " waves") + " cleared · " +
             Count(kills, "kill", "kills");
  } else {
    const std::string wave = "wave " + std::to_string(level->currentWaveIndex + 1) + " of " + std::to_string(waves);
    c.wave = wave + " · " + (alive > 0 ? Count(alive, "enemy left", "enemies left") : std::string("cleared")) + " · " +
             Count(kills, "kill", "kills");
  }

  const GameObject* player = gm->thirdPersonInput.get();
  if (!player) player = GameObject::FindWithTag("Player");
  const kit::CharacterHealth* health = player ? player->GetComponent<kit::CharacterHealth>() : nullptr;
  if (health) {
    c.health = "health " + Whole(health->Health) + " / " + Whole(health->MaxHealth);
    c.healthFraction = health->Fraction();
  }
  return c;
}

}  // namespace redoubt
