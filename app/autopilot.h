#pragma once
// Autopilot: a seeded stand-in player for headless `redoubt play`.
//
// It plays as a person holding the phone would. Each frame, before the frame runs, it looks at what
// is on the screen — which UI objects are shown, where their rectangles are and whether something
// covers them, and whether the camera's aim assistance has a target (the crosshair sitting on an
// enemy) — and answers only through InputFeed: fingers down, moved and up at screen positions. It
// never calls game code or writes a field; what the game does with the touches is the game's.
//
// What it does:
// - the menu's play buttons (the main screen's, then the map's), the win screen's claim (or a
//   plain win panel's next): tapped after a reaction delay;
// - the shop, once a run: from the map back to the main screen, the shop button, the first cash
//   pack, a look at the cash going up (or a few seconds without), and the close button;
// - a rating when asked: the rate dialog gets three to five stars and its rate button, the star
//   pop-up a star (and its thank-you panel a close); both come first, as they pause the game;
// - the special box when a level offers it: its open button, once an offer;
// - the fail panel: revive once a level, and restart when the revive did not bring the player back
//   or was used already;
// - in a level: a finger goes down on the fire area once the aim assistance has held a target for
//   the reaction time, and stays down for a burst; it lifts when the target goes (firing is also
//   held between waves), when a panel comes up, and after the burst, tapping reload once about a
//   magazine has gone; low on health, it taps the health kit while one is left. An unsteady hand
//   flicks a second finger over the track pad now and then, which knocks the crosshair off until
//   the assistance brings it back; a steady one sometimes puts that finger on the pad to move the
//   aim up to the head and holds it there for the burst.
// - looking for enemies: with no aim-assist target it looks at the enemies it can see — the live
//   enemies the camera assists onto whose aim points project onto the screen with nothing static
//   in between — and, after the reaction time, drags a thumb over the track pad toward the one
//   nearest the crosshair, a few pixels a frame in proportion to how far off it is, shakier the
//   less skilled; the thumb lifts at the end of a stroke and comes down again, and lifts as soon as
//   the assistance takes over (a finger left on the pad would keep the assistance from steering).
//   When it sees no enemy while some are alive it sweeps the view slowly, as a person turning
//   toward the shots would. An enemy who comes close (8 m) is the one it turns to, even while the
//   assistance holds a farther one: the fire finger lifts and the thumb turns the view to him.
// - skill (0 … 1) sets the reaction time (0.9 s at 0, 0.2 s at 1), the burst length and how often
//   and how far the hand flicks; the seed sets every random choice, so a run repeats exactly.
//
// The match report (match_report.h) prints what happens in the levels; the autopilot's play never
// depends on it.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/match_report.h"
#include "platform/engine/events.h"
#include "platform/engine/math.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace redoubt {
class LevelManager;
}

namespace redoubt::kit {
class ThirdPersonCamera;
}

namespace redoubt::app {

struct AutopilotSettings {
  uint64_t seed = 1;
  /// 0 (slow and shaky) … 1 (quick and steady).
  float skill = 0.6f;
  /// Stop after this many completed levels; 0 never stops.
  int levels = 0;
};

class Autopilot {
 public:
  using PrintFn = std::function<void(std::string_view tag, std::string_view text)>;

  Autopilot(AutopilotSettings settings, PrintFn print);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  /// Looks at the screen and queues this frame's touches. Call before each frame.
  void Step();
  /// The requested number of levels has been completed.
  bool Done() const { return settings_.levels > 0 && completed_ >= settings_.levels; }
  int levelsCompleted() const { return completed_; }
  /// Lines for the run's summary.
  std::vector<std::string> SummaryLines() const;

 private:
  enum class Finger { Up, Down };

  double Now() const;
  float Uniform(float lo, float hi);
  float ReactionTime();
  /// Taps the centre of the shown object at `path` when nothing covers it; false otherwise.
  bool TapWhenShown(std::string_view path);
  bool Shown(std::string_view path) const;
  void Fight(double now);
  void PressFire(double now);
  /// Taps the health kit when the player's health is low and one is left; true when it did.
  bool UseHealthKit(double now);
  void LiftFire();
  void Flick(double now);
  void LiftFlick();
  /// A second finger on the track pad that moves the crosshair from the aim assistance's body point
  /// to the target's head and rests there for the rest of the burst.
  void StartHeadAim(double now);
  void NudgeTowardHead(const kit::ThirdPersonCamera& camera);
  /// The enemy a person would turn to: the visible one nearest the crosshair on the screen (the one
  /// followed so far while it stays visible). False when none is visible; `offset` is its screen
  /// offset from the crosshair, pixels.
  bool SeenEnemy(const kit::ThirdPersonCamera& camera, Vector2& offset);
  /// Drags the track-pad thumb by `delta` pixels, placing it first and lifting it at a stroke's end.
  void DragPad(double now, Vector2 delta);
  void LiftPad();
  /// Drags toward a point `offset` pixels from the crosshair, in proportion to the distance.
  void DragToward(double now, Vector2 offset);
  void Look(double now, const kit::ThirdPersonCamera& camera);
  /// An enemy close to the player is in view while the aim assistance holds a farther one: the one
  /// to turn to first.
  bool CloseThreat(const kit::ThirdPersonCamera& camera);
  /// The shell's screens: a rating asked for, the special box's offer, the shop. True when one of
  /// them took this frame.
  bool Shell(double now);
  bool AnswerRating(double now);
  bool OpenSpecialBox(double now);
  /// The menu's shop, once; true while it is being used.
  bool UseShop(double now);
  /// Waits a reaction time before acting on `what`, then taps `path`; true once tapped.
  bool ReactAndTap(double now, std::string_view path);

  AutopilotSettings settings_;
  PrintFn print_;
  MatchReport report_;
  std::mt19937_64 rng_;
  ListenerId sceneListener_ = 0;

  // Play.
  double waitUntil_ = 0;  // a reaction wait before the next tap
  bool waiting_ = false;
  double targetSince_ = -1;
  double noTargetSince_ = -1;
  Finger fire_ = Finger::Up;
  int fireFinger_ = -1;
  double fireDownAt_ = 0;
  double burstEnd_ = 0;
  double heldSinceReload_ = 0;
  int flickFinger_ = -1;
  Vector2 flickAt_;
  Vector2 flickVelocity_;
  double flickEnd_ = 0;
  double nextFlick_ = 0;
  bool headAim_ = false;
  double nextHealAt_ = 0;      // this burst goes for the head (the flick finger does it)
  // Track pad: the thumb that turns the view toward what it sees.
  int padFinger_ = -1;
  Vector2 padAt_;
  float padStroke_ = 0;       // pixels dragged in this stroke
  float padStrokeLength_ = 0;
  double padDownAfter_ = 0;   // the thumb comes back down after a lift
  ObjectId seen_;             // the enemy turned toward
  float seenDistance_ = 0;    // its distance from the player, metres
  double seenSince_ = -1;     // reaction: turning starts a moment after an enemy is seen
  double unseenSince_ = -1;
  Ref<GameObject> lastSeen_;  // the enemy last seen, and its aim point then
  Vector3 lastSeenPoint_;
  float sweepDirection_ = 1;
  Vector2 wobble_;            // the hand's slow drift while dragging
  double failSeenAt_ = -1;
  bool reviveTried_ = false;
  int revivesThisLevel_ = 0;
  bool winSeen_ = false;
  bool completionPending_ = false;
  int completed_ = 0;
  int restarts_ = 0;
  // The shell's screens.
  enum class Shop { NotYet, Opening, Buying, Closing, Done };
  Shop shop_ = Shop::NotYet;
  double shopSince_ = 0;      // the step of the shop began
  std::string cashBefore_;    // the cash shown when the pack was bought
  double reactAt_ = -1;       // a reaction wait under way for ReactAndTap
  std::string reactTo_;
  int rateStar_ = -1;         // the star chosen in the rate dialog up now
  bool popupAnswered_ = false;  // the star pop-up up now was given its star
  bool boxTapped_ = false;    // the offer up now was answered
  int purchases_ = 0, ratings_ = 0, boxes_ = 0;
};

}  // namespace redoubt::app
