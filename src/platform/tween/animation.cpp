/*
 * Builds tweens from a list of animation descriptions and keeps a handle for each, so that they
 * can be started, replayed, paused or killed. Add stores a description with an empty handle at the
 * same index; Start and Play turn descriptions into tweens through Create, which picks the
 * accessors matching the animation's type from channels_. Channels, target and link are read at
 * that moment, so they must be set before, and a later change is not applied here to existing
 * tweens. The name tables convert types and loops to text and back.
 */
#include "platform/tween/animation.h"

#include <array>

namespace redoubt {
namespace {

constexpr std::array<std::string_view, 12> kTypeNames = {
    "Move", "LocalMove", "Rotate", "LocalRotate", "Scale", "Color",
    "Fade", "Fill", "AnchorPos", "PunchPosition", "PunchRotation", "PunchScale",
};
constexpr std::array<std::string_view, 3> kLoopNames = {"Restart", "Yoyo", "Incremental"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// The index of the match becomes the enum value, so each table must keep its enum's order. Letter
// case is ignored: "localmove" finds index 1, LocalMove.
template <class Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (SameIgnoringCase(names[i], name)) return static_cast<Enum>(i);
  return std::nullopt;
}

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, std::size_t i) {
  return i < N ? names[i] : std::string_view{};
}

}  // namespace

std::string_view TweenAnimationTypeName(TweenAnimationType type) {
  return NameOf(kTypeNames, static_cast<std::size_t>(type));
}
std::optional<TweenAnimationType> TweenAnimationTypeFromName(std::string_view name) {
  return FromName<TweenAnimationType>(kTypeNames, name);
}
std::string_view LoopTypeName(LoopType type) { return NameOf(kLoopNames, static_cast<std::size_t>(type)); }
std::optional<LoopType> LoopTypeFromName(std::string_view name) { return FromName<LoopType>(kLoopNames, name); }

TweenAnimationPlayer::TweenAnimationPlayer(TweenEngine& engine) : engine_(engine) {}

TweenAnimationPlayer::~TweenAnimationPlayer() {
  // The accessors refer to the object that owns this player: its tweens must not outlive it.
  for (TweenHandle& h : tweens_) h.Kill();
}

void TweenAnimationPlayer::Add(TweenAnimation animation) {
  animations_.push_back(std::move(animation));
  // Both lists must stay the same length, as the other methods use one index for both. An
  // animation added after Start is picked up by the next Start or by Play.
  tweens_.emplace_back();
}

// Returns an inactive handle when the getter or setter for the type is not set, so a Fill
// animation on an object without a fill does nothing.
TweenHandle TweenAnimationPlayer::Create(const TweenAnimation& a) const {
  const TweenChannels& c = channels_;
  TweenHandle h;
  auto rotation = [&](const std::function<Quaternion()>& get, const std::function<void(Quaternion)>& set) {
    if (get && set) h = engine_.To(get, set, Quaternion::Euler(a.endValue), a.duration);
  };
  // For a punch, endValue is the punch vector and not an end point. PunchRotation goes through
  // Euler angles because Punch works on Vector3 values.
  auto punch = [&](const std::function<Vector3()>& get, const std::function<void(Vector3)>& set) {
    if (get && set) h = engine_.Punch(get, set, a.endValue, a.duration, a.vibrato, a.elasticity);
  };
  switch (a.type) {
    case TweenAnimationType::Move:
      if (c.getPosition && c.setPosition) h = engine_.To(c.getPosition, c.setPosition, a.endValue, a.duration);
      break;
    case TweenAnimationType::LocalMove:
      if (c.getLocalPosition && c.setLocalPosition)
        h = engine_.To(c.getLocalPosition, c.setLocalPosition, a.endValue, a.duration);
      break;
    case TweenAnimationType::Rotate: rotation(c.getRotation, c.setRotation); break;
    case TweenAnimationType::LocalRotate: rotation(c.getLocalRotation, c.setLocalRotation); break;
    case TweenAnimationType::Scale:
      if (c.getLocalScale && c.setLocalScale) h = engine_.To(c.getLocalScale, c.setLocalScale, a.endValue, a.duration);
      break;
    case TweenAnimationType::Color:
      if (c.getColor && c.setColor) h = engine_.To(c.getColor, c.setColor, a.endColor, a.duration);
      break;
    case TweenAnimationType::Fade:
      if (c.getAlpha && c.setAlpha) h = engine_.To(c.getAlpha, c.setAlpha, a.endFloat, a.duration);
      break;
    case TweenAnimationType::Fill:
      if (c.getFill && c.setFill) h = engine_.To(c.getFill, c.setFill, a.endFloat, a.duration);
      break;
    case TweenAnimationType::AnchorPos:
      if (c.getAnchoredPosition && c.setAnchoredPosition)
        h = engine_.To(c.getAnchoredPosition, c.setAnchoredPosition, Vector2{a.endValue.x, a.endValue.y}, a.duration);
      break;
    case TweenAnimationType::PunchPosition: punch(c.getLocalPosition, c.setLocalPosition); break;
    case TweenAnimationType::PunchRotation: punch(c.getLocalEulerAngles, c.setLocalEulerAngles); break;
    case TweenAnimationType::PunchScale: punch(c.getLocalScale, c.setLocalScale); break;
  }
  if (!h.IsActive()) return h;
  const bool isPunch = a.type == TweenAnimationType::PunchPosition || a.type == TweenAnimationType::PunchRotation ||
                       a.type == TweenAnimationType::PunchScale;
  h.SetEase(a.ease).SetDelay(a.delay).SetLoops(a.loops, a.loopType).SetUpdate(a.realTime).SetAutoKill(a.autoKill);
  if (!a.id.empty()) h.SetId(a.id);
  if (target_) h.SetTarget(target_);
  if (link_) h.SetLink(link_);
  // isRelative and isFrom concern an end value, which a punch does not have, so they are ignored
  // for the three punch types.
  if (!isPunch) {
    if (a.isRelative) h.SetRelative();
    if (a.isFrom) h.From();
  }
  return h;
}

void TweenAnimationPlayer::Start() {
  for (std::size_t i = 0; i < animations_.size(); ++i) {
    // Skipping active tweens keeps a second Start from running two tweens for one animation. One
    // that has ended or been killed is created anew.
    if (tweens_[i].IsActive()) continue;
    tweens_[i] = Create(animations_[i]);
    if (!animations_[i].autoPlay) tweens_[i].Pause();
  }
}

bool TweenAnimationPlayer::Play(std::size_t index) {
  if (index >= animations_.size()) return false;
  TweenHandle& h = tweens_[index];
  // Covers a tween held by Start or Pause as well as one still running, which is not restarted.
  if (h.IsActive() && !h.IsComplete()) {
    h.Play();
    return true;
  }
  // Finished (or kept after completion with auto-kill off): a fresh tween from where the object
  // now stands, so playing an opened gate's animation again does what the designer expects.
  h.Kill();
  h = Create(animations_[index]);
  return h.IsActive();
}

int TweenAnimationPlayer::PlayById(std::string_view id) {
  int played = 0;
  // Several animations may share an id. Only those that Play accepts count: three named "open",
  // one of them without its accessors, give 2.
  for (std::size_t i = 0; i < animations_.size(); ++i)
    if (animations_[i].id == id && Play(i)) ++played;
  return played;
}

void TweenAnimationPlayer::Pause() {
  for (TweenHandle& h : tweens_) h.Pause();
}

void TweenAnimationPlayer::Kill(bool complete) {
  // The handles stay in the list, so indexes keep their meaning and Start or Play can build the
  // tweens again.
  for (TweenHandle& h : tweens_) h.Kill(complete);
}

TweenHandle TweenAnimationPlayer::tween(std::size_t index) const {
  // The copy refers to the tween of this moment: once Play has replaced a finished one, callers
  // must ask again to reach the new tween.
  return index < tweens_.size() ? tweens_[index] : TweenHandle{};
}

}  // namespace redoubt
