/*
 * Builds the outlines and hint labels once in Start, then polls the level's counters in Update
 * until the labels can go. Start makes the outlines before it decides about the labels, so the
 * outlines do not depend on progress. The labels made are kept in labels_, which Update uses to
 * switch them off and hintsShown to look at them. gone_ links the two steps: Start sets it when no
 * labels are wanted, Update at the first kill, and nothing here clears it again.
 */
#include "session/touch_hints.h"

#include "platform/engine/game_object.h"
#include "platform/engine/io/ui.h"
#include "platform/engine/reflect.h"
#include "platform/engine/trace.h"
#include "session/game_manager.h"
#include "session/game_progress.h"
#include "session/level_manager.h"

namespace redoubt {
namespace {

using Hint = TouchHints::Hint;
const TypeRegistration<Hint> kHint = Reflect<Hint>("TouchHints::Hint")
                                         .Field("control", &Hint::control)
                                         .Field("text", &Hint::text)
                                         .Field("offset", &Hint::offset);

const TypeRegistration<TouchHints> kTouchHints = Reflect<TouchHints>("TouchHints")
                                                     .Field("areas", &TouchHints::areas)
                                                     .Field("hints", &TouchHints::hints)
                                                     .Field("outlineColor", &TouchHints::outlineColor)
                                                     .Field("outlineWidth", &TouchHints::outlineWidth)
                                                     .Field("hintColor", &TouchHints::hintColor)
                                                     .Field("hintFontSize", &TouchHints::hintFontSize)
                                                     .Field("firstLevelOnly", &TouchHints::firstLevelOnly);

// A rectangle under `parent` spanning the anchors (min, max) of it, grown by `size`.
RectTransform* Stretched(GameObject* parent, const char* name, Vector2 min, Vector2 max, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(min);
  rt->SetAnchorMax(max);
  rt->SetSizeDelta(size);
  // Moves a rectangle lying on a border inwards by half its thickness. For the bottom edge with a
  // width of 2, min.y + max.y - 1 is -1, so y becomes -1 * -2 * 0.5 = 1; the top edge gets -1.
  // Along the spanned axis the sum is 0 and nothing moves.
  rt->SetAnchoredPosition({(min.x + max.x - 1) * -size.x * 0.5f, (min.y + max.y - 1) * -size.y * 0.5f});
  return rt;
}

// The completion check matters as well as the indices: replaying the first level after winning it
// also has all three at 0, but is no longer a first time.
bool FreshFirstLevel() {
  return GameProgress::CurrentLocationIndex() == 0 && GameProgress::CurrentRegionIndex() == 0 &&
         GameProgress::CurrentLevelIndex() == 0 && !GameProgress::IsLevelCompleted(0, 0, 0);
}

}  // namespace

void TouchHints::MakeOutline(RectTransform& area) {
  // Four thin edges just inside the area.
  const float w = outlineWidth;
  const struct {
    const char* name;
    Vector2 min, max, size;
  } edges[] = {{"OutlineBottom", {0, 0}, {1, 0}, {0, w}},
               {"OutlineTop", {0, 1}, {1, 1}, {0, w}},
               {"OutlineLeft", {0, 0}, {0, 1}, {w, 0}},
               {"OutlineRight", {1, 0}, {1, 1}, {w, 0}}};
  for (auto& e : edges) {
    RectTransform* edge = Stretched(area.gameObject(), e.name, e.min, e.max, e.size);
    auto* image = edge->gameObject()->AddComponent<Image>();
    image->color = outlineColor;
    image->raycastTarget = false;
  }
}

void TouchHints::Start() {
  for (auto& area : areas)
    if (RectTransform* rt = area.get()) MakeOutline(*rt);
  // The outlines are already made here. Setting gone_ makes every later Update return at once.
  if (firstLevelOnly && !FreshFirstLevel()) {
    gone_ = true;
    return;
  }
  for (auto& hint : hints) {
    RectTransform* control = hint.control.get();
    // A hint without a control has no parent to sit on, and one without text would show nothing,
    // so neither gets a label.
    if (!control || hint.text.empty()) continue;
    GameObject* label = GameObject::Create("Hint", control->transform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetSizeDelta({360, 60});
    rt->SetAnchoredPosition(hint.offset);
    auto* text = label->AddComponent<Text>();
    text->text = hint.text;
    text->fontSize = hintFontSize;
    text->color = hintColor;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    labels_.emplace_back(label);
  }
  if (Trace::IsListening() && !labels_.empty()) Trace::Write("hud", {{"event", "hints"}, {"shown", true}});
}

void TouchHints::Update() {
  if (gone_) return;
  // There may be no manager or level yet, and the labels then stay. With 3 enemies counted and 3
  // alive the difference is 0; when one falls it is 3 - 2 = 1 and the labels go.
  GameManager* gm = GameManager::instance.get();
  LevelManager* level = gm ? gm->StoredLevel() : nullptr;
  // The roster counts a wave's enemies into TotalKills as the wave starts; the dead are the rest.
  if (!level || level->TotalKills - level->aliveEnemyCount <= 0) return;
  // The first kill: the player has found the controls.
  gone_ = true;
  for (auto& label : labels_)
    if (GameObject* go = label.get()) go->SetActive(false);
  if (Trace::IsListening() && !labels_.empty()) Trace::Write("hud", {{"event", "hints"}, {"shown", false}});
}

// Reads the real state of the objects instead of gone_, so labels under a hidden control do not
// count as shown.
bool TouchHints::hintsShown() const {
  for (auto& label : labels_)
    if (GameObject* go = label.get(); go && go->activeInHierarchy()) return true;
  return false;
}

}  // namespace redoubt
