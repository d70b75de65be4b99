/*
 * Drives the default tween engine from the game loop, describes the tween types to reflection, and
 * turns transform properties into tweens. Loop hooks and type descriptions are set up during
 * static initialisation. The shortcuts wrap a getter and a setter around a raw Transform pointer,
 * then rely on `LinkTo` to stop the tween once that object is gone. `TweenAnimations` hands the
 * same kind of accessors, with its authored animations, to a player built on first use.
 */
#include "platform/tween/engine_binding.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

// The loop steps the default tween engine once per frame and a reset of the world clears it.
struct LoopBinding {
  LoopBinding() {
    // The phase's own delta is ignored because the engine needs both clocks: scaled time for
    // ordinary tweens, unscaled for real-time ones.
    World::AddSystem(SystemPhase::AfterUpdate,
                     [](float) { TweenEngine::Default().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    World::AddResetListener([] { TweenEngine::Default().Clear(); });
    TweenEngine::Default().SetWarningHandler([](std::string_view text) { EngineLog::Warning(text); });
  }
};
const LoopBinding kLoopBinding;

// Kept inside a function so that another file's static initialiser can register a provider before
// this file's globals are set up.
std::vector<TweenAnimations::ChannelProvider>& providers() {
  static std::vector<TweenAnimations::ChannelProvider> p;
  return p;
}

// The loops count from 0 to a fixed bound, so the enums must stay contiguous, and a value added
// after `Incremental` or `PunchScale` needs a new bound here.
void RegisterEnums() {
  EnumInfo& ease = EnumRegistry::Entry(typeid(Ease), "Ease");
  for (int i = 0; i < kEaseCount; ++i) ease.values.emplace_back(std::string(EaseName(static_cast<Ease>(i))), i);
  EnumInfo& loop = EnumRegistry::Entry(typeid(LoopType), "LoopType");
  for (int i = 0; i <= static_cast<int>(LoopType::Incremental); ++i)
    loop.values.emplace_back(std::string(LoopTypeName(static_cast<LoopType>(i))), i);
  EnumInfo& type = EnumRegistry::Entry(typeid(TweenAnimationType), "TweenAnimationType");
  for (int i = 0; i <= static_cast<int>(TweenAnimationType::PunchScale); ++i)
    type.values.emplace_back(std::string(TweenAnimationTypeName(static_cast<TweenAnimationType>(i))), i);
}
// The comma expression exists only to run the registration during static initialisation.
const bool kEnums = (RegisterEnums(), true);

const TypeRegistration<TweenAnimation> kTweenAnimation = Reflect<TweenAnimation>("TweenAnimation")
                                                             .Field("type", &TweenAnimation::type)
                                                             .Field("id", &TweenAnimation::id)
                                                             .Field("endValue", &TweenAnimation::endValue)
                                                             .Field("endFloat", &TweenAnimation::endFloat)
                                                             .Field("endColor", &TweenAnimation::endColor)
                                                             .Field("duration", &TweenAnimation::duration)
                                                             .Field("delay", &TweenAnimation::delay)
                                                             .Field("ease", &TweenAnimation::ease)
                                                             .Field("loops", &TweenAnimation::loops)
                                                             .Field("loopType", &TweenAnimation::loopType)
                                                             .Field("isRelative", &TweenAnimation::isRelative)
                                                             .Field("isFrom", &TweenAnimation::isFrom)
                                                             .Field("autoPlay", &TweenAnimation::autoPlay)
                                                             .Field("autoKill", &TweenAnimation::autoKill)
                                                             .Field("realTime", &TweenAnimation::realTime)
                                                             .Field("vibrato", &TweenAnimation::vibrato)
                                                             .Field("elasticity", &TweenAnimation::elasticity);

// `Play` is overloaded, so the cast picks the version without an argument; the index version is
// not registered.
const TypeRegistration<TweenAnimations> kTweenAnimations =
    Reflect<TweenAnimations>("TweenAnimations")
        .Field("animations", &TweenAnimations::animations)
        .Method("Play", static_cast<bool (TweenAnimations::*)()>(&TweenAnimations::Play))
        .Method("PlayById", &TweenAnimations::PlayById)
        .Method("Pause", &TweenAnimations::Pause);

}  // namespace

namespace Tweens {

// A null transform gives a null handle, on which chained setters do nothing. The getter is read
// when the tween starts, so a delayed move leaves from wherever the object is by then.
TweenHandle Move(Transform* t, Vector3 end, float seconds) {
  if (!t) return {};
  TweenHandle h = To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, seconds);
  return LinkTo(h, t);
}

TweenHandle LocalMove(Transform* t, Vector3 end, float seconds) {
  if (!t) return {};
  TweenHandle h = To([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, end, seconds);
  return LinkTo(h, t);
}

// Blending quaternions loses whole turns: from no rotation, 270 degrees about one axis arrives by
// turning 90 the other way, and 360 does not turn at all.
TweenHandle Rotate(Transform* t, Vector3 endEuler, float seconds) {
  if (!t) return {};
  TweenHandle h = To([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                     Quaternion::Euler(endEuler), seconds);
  return LinkTo(h, t);
}

TweenHandle LocalRotate(Transform* t, Vector3 endEuler, float seconds) {
  if (!t) return {};
  TweenHandle h = To([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                     Quaternion::Euler(endEuler), seconds);
  return LinkTo(h, t);
}

TweenHandle Scale(Transform* t, Vector3 end, float seconds) {
  if (!t) return {};
  TweenHandle h = To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, seconds);
  return LinkTo(h, t);
}

TweenHandle PunchScale(Transform* t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  if (!t) return {};
  // Completes every top-level tween targeting this transform, moves and rotations included.
  // Otherwise a punch begun while the scale is swung from 1.0 to 1.1 would take 1.1 as its start
  // and come back to that.
  CompleteTarget(t);
  TweenHandle h = Punch([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, punch, seconds,
                        vibrato, elasticity);
  return LinkTo(h, t);
}

TweenHandle PunchPosition(Transform* t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  if (!t) return {};
  TweenHandle h = Punch([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, punch,
                        seconds, vibrato, elasticity);
  return LinkTo(h, t);
}

}  // namespace Tweens

void TweenAnimations::AddChannelProvider(ChannelProvider provider) { providers().push_back(std::move(provider)); }

// Builds the player once, on the first call from any entry point. Providers registered later, and
// entries put into `animations` later, do not reach a player that already exists.
TweenAnimationPlayer& TweenAnimations::EnsurePlayer() {
  if (player_) return *player_;
  player_ = std::make_unique<TweenAnimationPlayer>();
  Transform* t = transform();
  TweenChannels c;
  c.getPosition = [t] { return t->position(); };
  c.setPosition = [t](Vector3 p) { t->SetPosition(p); };
  c.getLocalPosition = [t] { return t->localPosition(); };
  c.setLocalPosition = [t](Vector3 p) { t->SetLocalPosition(p); };
  c.getRotation = [t] { return t->rotation(); };
  c.setRotation = [t](Quaternion q) { t->SetRotation(q); };
  c.getLocalRotation = [t] { return t->localRotation(); };
  c.setLocalRotation = [t](Quaternion q) { t->SetLocalRotation(q); };
  c.getLocalEulerAngles = [t] { return t->localEulerAngles(); };
  c.setLocalEulerAngles = [t](Vector3 e) { t->SetLocalEulerAngles(e); };
  c.getLocalScale = [t] { return t->localScale(); };
  c.setLocalScale = [t](Vector3 s) { t->SetLocalScale(s); };
  // Runs after the transform accessors are filled in, so a provider can replace those as well as
  // add its own.
  for (auto& provide : providers()) provide(gameObject(), c);
  player_->SetChannels(std::move(c));
  Ref<Transform> ref(t);
  player_->SetLink([ref] { return static_cast<bool>(ref); });
  player_->SetTarget(t);
  for (auto& a : animations) player_->Add(a);
  return *player_;
}

void TweenAnimations::Start() {
  // Playing on demand builds the player without setting this flag, so a later `Start` still goes
  // through once.
  if (started_) return;
  started_ = true;
  EnsurePlayer().Start();
}

void TweenAnimations::OnDestroy() {
  // Tests the pointer instead of calling `EnsurePlayer`, so a component that was never used does
  // not build a player while being destroyed.
  if (player_) player_->Kill(false);
}

}  // namespace redoubt
