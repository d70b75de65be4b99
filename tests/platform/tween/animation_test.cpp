/*
 * Runs authored tween animations against a plain struct and checks what ends up in its fields. A
 * test describes animations, adds them to a TweenAnimationPlayer and calls Start, which plays
 * those marked autoPlay; the others wait for a call by id or index. Time moves only through Step,
 * and the tweens it advances read and write the struct through the callables in TweenChannels. The
 * player and the tests share one engine, so a test can also ask the engine about tweens by id or
 * target. Channels are set before Start, since an animation without its accessor does not play.
 */
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace redoubt {
namespace {

using testing::TweenFixture;

// A stand-in for a scene object with a transform and an image.
struct FakeObject {
  // The fields are independent: setting position leaves localPosition alone, and euler is not tied
  // to localRotation. A tween that used the wrong accessor would therefore show up in the wrong
  // field.
  Vector3 position{}, localPosition{}, scale{1, 1, 1}, euler{};
  Quaternion rotation = Quaternion::identity(), localRotation = Quaternion::identity();
  Color color{1, 1, 1, 1};
  float fill = 0.0f;
  Vector2 anchored{};
  // Read by the player's link; false stands for an object that has been destroyed.
  bool alive = true;

  // Every callable captures this, so the object must neither move nor go away while tweens built
  // from its channels are running.
  TweenChannels Channels() {
    TweenChannels c;
    c.getPosition = [this] { return position; };
    c.setPosition = [this](Vector3 v) { position = v; };
    c.getLocalPosition = [this] { return localPosition; };
    c.setLocalPosition = [this](Vector3 v) { localPosition = v; };
    c.getRotation = [this] { return rotation; };
    c.setRotation = [this](Quaternion q) { rotation = q; };
    c.getLocalRotation = [this] { return localRotation; };
    c.setLocalRotation = [this](Quaternion q) { localRotation = q; };
    c.getLocalEulerAngles = [this] { return euler; };
    c.setLocalEulerAngles = [this](Vector3 v) { euler = v; };
    c.getLocalScale = [this] { return scale; };
    c.setLocalScale = [this](Vector3 v) { scale = v; };
    c.getColor = [this] { return color; };
    c.setColor = [this](Color v) { color = v; };
    // Alpha is the a of the same colour, so a fade leaves red, green and blue as they are.
    c.getAlpha = [this] { return color.a; };
    c.setAlpha = [this](float a) { color.a = a; };
    c.getFill = [this] { return fill; };
    c.setFill = [this](float f) { fill = f; };
    c.getAnchoredPosition = [this] { return anchored; };
    c.setAnchoredPosition = [this](Vector2 v) { anchored = v; };
    return c;
  }
};

// A linear half-second animation, so a step of 0.25 s is exactly half-way and a second one
// finishes it. All three end values are filled in and the type picks one: Color uses endColor,
// Fade and Fill use endFloat, AnchorPos takes x and y of endValue.
TweenAnimation Animation(TweenAnimationType type, std::string id = "", bool autoPlay = true) {
  TweenAnimation a;
  a.type = type;
  a.id = std::move(id);
  a.autoPlay = autoPlay;
  a.duration = 0.5f;
  a.ease = Ease::Linear;
  a.endValue = {2, 3, 4};
  a.endFloat = 0.25f;
  a.endColor = {0, 0, 0, 1};
  return a;
}

class AnimationPlayer : public TweenFixture {
 protected:
  // The engine belongs to the base class and so exists before the player that is built on it.
  AnimationPlayer() : player(engine) {
    player.SetChannels(object.Channels());
    player.SetLink([this] { return object.alive; });
    player.SetTarget(&object);
  }
  // Declared before the player, and so destroyed after it, because the player holds callables that
  // point into this object.
  FakeObject object;
  TweenAnimationPlayer player;
};

TEST_F(AnimationPlayer, EachTypeDrivesItsAccessor) {
  // Each check compares exactly, so a finished tween must have written the end value itself and
  // not something close to it.
  struct Case {
    TweenAnimationType type;
    std::function<bool(const FakeObject&)> reached;
  };
  const Case cases[] = {
      {TweenAnimationType::Move, [](const FakeObject& o) { return o.position == Vector3{2, 3, 4}; }},
      {TweenAnimationType::LocalMove, [](const FakeObject& o) { return o.localPosition == Vector3{2, 3, 4}; }},
      {TweenAnimationType::Rotate, [](const FakeObject& o) { return o.rotation == Quaternion::Euler(2, 3, 4); }},
      {TweenAnimationType::LocalRotate,
       [](const FakeObject& o) { return o.localRotation == Quaternion::Euler(2, 3, 4); }},
      {TweenAnimationType::Scale, [](const FakeObject& o) { return o.scale == Vector3{2, 3, 4}; }},
      {TweenAnimationType::Color, [](const FakeObject& o) { return o.color == Color{0, 0, 0, 1}; }},
      {TweenAnimationType::Fade, [](const FakeObject& o) { return o.color.a == 0.25f; }},
      {TweenAnimationType::Fill, [](const FakeObject& o) { return o.fill == 0.25f; }},
      {TweenAnimationType::AnchorPos, [](const FakeObject& o) { return o.anchored == Vector2{2, 3}; }},
      // Punches come back to where they started.
      {TweenAnimationType::PunchPosition, [](const FakeObject& o) { return o.localPosition == Vector3{}; }},
      {TweenAnimationType::PunchRotation, [](const FakeObject& o) { return o.euler == Vector3{}; }},
      {TweenAnimationType::PunchScale, [](const FakeObject& o) { return o.scale == Vector3{1, 1, 1}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(TweenAnimationTypeName(c.type)));
    // A new object and player for each type keep one case's result from passing for another's. The
    // object comes first so that it outlives the player using it.
    FakeObject fresh;
    TweenAnimationPlayer p(engine);
    p.SetChannels(fresh.Channels());
    p.Add(Animation(c.type));
    p.Start();
    Step(0.25f);
    // Checked half-way as well, so an animation that jumped straight to its end would fail.
    EXPECT_TRUE(p.tween(0).IsPlaying());
    Step(0.25f);
    EXPECT_TRUE(c.reached(fresh));
    EXPECT_FALSE(p.tween(0).IsActive());
  }
}

TEST_F(AnimationPlayer, PlayByIdPlaysEveryAnimationWithThatIdAndOnlyThose) {
  // A gate: two leaves that open on "open", a light that fades on its own at start.
  TweenAnimation left = Animation(TweenAnimationType::LocalMove, "open", false);
  TweenAnimation right = Animation(TweenAnimationType::Scale, "open", false);
  TweenAnimation other = Animation(TweenAnimationType::Fill, "close", false);
  TweenAnimation light = Animation(TweenAnimationType::Fade, "", true);
  player.Add(left);
  player.Add(right);
  player.Add(other);
  player.Add(light);
  // Start plays only the fade; the other three were authored with autoPlay off and must leave the
  // object untouched during the next step.
  player.Start();
  Step(0.5f);
  EXPECT_EQ(object.color.a, 0.25f);  // autoPlay ran
  EXPECT_EQ(object.localPosition, Vector3{});
  EXPECT_EQ(object.scale, (Vector3{1, 1, 1}));
  // The result is the number of animations played: both leaves share the id, while the one named
  // "close" is left out and its fill stays 0.
  EXPECT_EQ(player.PlayById("open"), 2);
  EXPECT_EQ(player.PlayById("Open"), 0);  // ids are exact
  Step(0.5f);
  EXPECT_EQ(object.localPosition, (Vector3{2, 3, 4}));
  EXPECT_EQ(object.scale, (Vector3{2, 3, 4}));
  EXPECT_EQ(object.fill, 0.0f);
}

// A relative move ends at its starting point plus endValue. The first run goes from 0 to (2, 3,
// 4); the second reads the position afresh and ends at (4, 6, 8), where reusing the old start
// would end at (2, 3, 4) again.
TEST_F(AnimationPlayer, PlayingAgainAfterCompletionRunsAgainFromTheCurrentState) {
  TweenAnimation move = Animation(TweenAnimationType::Move);
  move.isRelative = true;
  player.Add(move);
  player.Start();
  Step(0.5f);
  EXPECT_EQ(object.position, (Vector3{2, 3, 4}));
  EXPECT_TRUE(player.Play());
  Step(0.5f);
  EXPECT_EQ(object.position, (Vector3{4, 6, 8}));
  // An index past the last animation is refused with false.
  EXPECT_FALSE(player.Play(5));
}

// The bare player was given no channels, so starting it creates no tween, yet asking for tween 0
// is still allowed and gives an inactive handle.
TEST_F(AnimationPlayer, MissingAccessorsAndDestroyedObjectsDoNothing) {
  TweenAnimationPlayer bare(engine);
  bare.Add(Animation(TweenAnimationType::Fade));
  bare.Start();
  EXPECT_FALSE(bare.Play());
  EXPECT_FALSE(bare.tween(0).IsActive());

  player.Add(Animation(TweenAnimationType::Move));
  player.Start();
  Step(0.25f);
  // The move is half-way here, at (1, 1.5, 2). Once the link reports false, the next step must
  // drop the tween without writing to the object again.
  object.alive = false;
  const Vector3 held = object.position;
  Step(0.25f);
  EXPECT_EQ(object.position, held);
  EXPECT_FALSE(player.tween(0).IsActive());
  // Nothing is left under this target, so there are no tweens to kill.
  EXPECT_EQ(engine.KillTarget(&object), 0);
}

TEST_F(AnimationPlayer, AuthoredOptionsReachTheTween) {
  TweenAnimation a = Animation(TweenAnimationType::Fill, "bar");
  a.delay = 0.5f;
  a.loops = 2;
  a.loopType = LoopType::Yoyo;
  a.realTime = true;
  a.endFloat = 1.0f;
  player.Add(a);
  player.Start();
  Step(0.0f, 0.5f);  // the delay, in real time
  EXPECT_EQ(object.fill, 0.0f);
  Step(0.0f, 0.5f);
  EXPECT_EQ(object.fill, 1.0f);
  // The animation's id and the player's target are handed on to the tween, so the engine finds it
  // by either while its second loop is still to come.
  EXPECT_TRUE(engine.IsTweening("bar"));
  EXPECT_TRUE(engine.IsTweeningTarget(&object));
  Step(0.0f, 0.5f);
  EXPECT_EQ(object.fill, 0.0f);
  EXPECT_FALSE(engine.IsTweening("bar"));
}

TEST(TweenAnimationNames, RoundTrip) {
  // The range stops at PunchScale, so a type added after it is covered only if this bound moves
  // too.
  for (int i = 0; i <= static_cast<int>(TweenAnimationType::PunchScale); ++i) {
    auto t = static_cast<TweenAnimationType>(i);
    EXPECT_EQ(TweenAnimationTypeFromName(TweenAnimationTypeName(t)), t);
  }
  // Type and loop names are matched without regard to case, unlike the ids given to PlayById, and
  // an unknown name gives nullopt.
  EXPECT_EQ(TweenAnimationTypeFromName("localmove"), TweenAnimationType::LocalMove);
  EXPECT_EQ(TweenAnimationTypeFromName("Spin"), std::nullopt);
  EXPECT_EQ(LoopTypeFromName("yoyo"), LoopType::Yoyo);
  EXPECT_EQ(LoopTypeName(LoopType::Incremental), "Incremental");
}

}  // namespace
}  // namespace redoubt
