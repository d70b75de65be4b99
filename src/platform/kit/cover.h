#pragma once
// Covers: boxes that characters hide behind, their geometry queries, their neighbours and the
// registry of the characters that use them.
//
// Orientation. A cover's forward points from the side its users stand on, through the cover,
// toward the threat; right is forward turned 90 degrees clockwise seen from above (the user's
// right while facing the cover). Both are horizontal. The users' side is the front: a point is
// "in front" of a cover when it lies on that side, facing the user-side face.
//
// Spots. Corners and closest points lie on the user-side face of the box at ground level (the
// box's bottom), not where a character's centre would stand: callers add the character's radius
// to their arrival distances (0.4 to 0.7 m in the game's use).
//
// `CoverShape` holds the geometry as plain values and answers every geometric question;
// the `Cover` component builds one from its transform and its box and adds the neighbours and the
// users.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine.h"

namespace redoubt::kit {

class KitActor;

/// A cover at least this tall (metres) is tall: characters stand behind it and peek around its
/// ends. A lower one is low: characters crouch behind it and fire over it.
inline constexpr float kTallCoverHeight = 1.5f;

/// Covers whose facing ends lie within this distance (metres, horizontal) of each other, facing
/// within `kAdjacentAngle` degrees and standing within 0.5 m of height of each other, are adjacent.
inline constexpr float kAdjacentDistance = 0.5f;
inline constexpr float kAdjacentAngle = 60.0f;

/// The geometry of a cover box.
struct CoverShape {
  Vector3 center;                 ///< world centre of the box
  Vector3 forward{0, 0, 1};       ///< unit, horizontal: from the users' side toward the threat
  Vector3 right{1, 0, 0};         ///< unit, horizontal: cross(up, forward)
  float width = 2.0f;             ///< extent along `right`, metres
  float height = 1.0f;            ///< extent along up, metres
  float depth = 0.5f;             ///< extent along `forward`, metres

  /// A box of `size` (width along its local x, height along y, depth along z, metres) centred at
  /// `center` and turned by `rotation`; only the turn about the vertical axis is kept. A rotation
  /// that points its forward straight up or down keeps world forward.
  static CoverShape FromBox(Vector3 center, Vector3 size, Quaternion rotation);

  Vector3 Left() const { return -right; }
  /// Horizontal angle of `forward` (degrees from +Z toward +X).
  float Angle() const;
  bool IsTall() const { return height >= kTallCoverHeight; }
  /// Height of the box's lower face (the ground the users stand on), metres.
  float Bottom() const { return center.y - height * 0.5f; }
  float Top() const { return center.y + height * 0.5f; }

  /// The left end of the user-side face, `height` metres above the bottom, moved `offset` metres
  /// outward along the left direction (a negative offset moves it inward, toward the middle).
  Vector3 LeftCorner(float height, float offset) const;
  /// The same at the right end, `offset` outward along the right direction.
  Vector3 RightCorner(float height, float offset) const;

  /// The point of the user-side face nearest to `position`, at the bottom: kept at least
  /// `sideRadius` metres from either end (the middle when the cover is narrower than two radii) and
  /// moved `frontRadius` metres out from the face toward the users' side.
  Vector3 ClosestPointTo(Vector3 position, float sideRadius, float frontRadius) const;

  /// Whether `point` is in front of the cover: on the users' side of its middle plane and, along
  /// the cover, no farther than `margin` metres beyond either end (a negative margin narrows it).
  /// Height does not matter.
  bool IsInFront(Vector3 point, float margin) const;

  /// Whether the horizontal angle `angle` (degrees, any range) points to the left of the cover's
  /// forward by at least `margin` degrees: the signed difference from `Angle()` (in (-180, 180])
  /// is at most -margin. With margin 0, straight ahead counts as both left and right.
  bool IsLeft(float angle, float margin) const;
  /// The same to the right: the difference is at least `margin`.
  bool IsRight(float angle, float margin) const;

  /// Whether `other` continues this cover to its right (see `kAdjacentDistance`).
  bool IsAdjacentOnRight(const CoverShape& other) const;
};

/// A character registered with a cover and the place it stands at or is heading to.
struct CoverUser {
  KitActor* actor = nullptr;
  Vector3 position;
};

/// The cover component. Scene-set fields give its box in the object's local space (as a box
/// collider would), whether its ends are open, and optionally its neighbours.
class Cover : public Component {
 public:
  /// Box size in local metres (width x, height y, depth z), scaled by the object's scale.
  Vector3 Size{2.0f, 1.0f, 0.5f};
  /// Box centre in local metres; the default puts the box's bottom on the object's origin.
  Vector3 Center{0.0f, 0.5f, 0.0f};
  /// Whether a character can step out or peek past the left (right) end. An end against a wall or
  /// another cover is closed.
  bool OpenLeft = true;
  bool OpenRight = true;
  /// The covers continuing this one to the left and right. Scene-set, or found by
  /// `LinkAdjacentCovers` when left empty.
  Ref<Cover> LeftAdjacent;
  Ref<Cover> RightAdjacent;

  /// The cover's geometry now (from its transform).
  CoverShape Shape() const;
  Vector3 Forward() const { return Shape().forward; }
  Vector3 Right() const { return Shape().right; }
  Vector3 Left() const { return -Shape().right; }
  bool IsTall() const { return Shape().IsTall(); }
  float Bottom() const { return Shape().Bottom(); }
  Vector3 LeftCorner(float height, float offset) const { return Shape().LeftCorner(height, offset); }
  Vector3 RightCorner(float height, float offset) const { return Shape().RightCorner(height, offset); }
  Vector3 ClosestPointTo(Vector3 position, float sideRadius, float frontRadius) const {
    return Shape().ClosestPointTo(position, sideRadius, frontRadius);
  }
  bool IsInFront(Vector3 point, float margin) const { return Shape().IsInFront(point, margin); }
  bool IsLeft(float angle, float margin) const { return Shape().IsLeft(angle, margin); }
  bool IsRight(float angle, float margin) const { return Shape().IsRight(angle, margin); }

  // Users ------------------------------------------------------------------------------------------
  /// Registers `actor` at `position`, or moves it there when it is registered already. Null is
  /// ignored. Actors unregister themselves before they are disabled; a disabled cover forgets
  /// every user.
  void RegisterUser(KitActor* actor, Vector3 position);
  void UnregisterUser(const KitActor* actor);
  bool IsUser(const KitActor* actor) const;
  /// The users in registration order.
  std::span<const CoverUser> Users() const { return users_; }

  // Every enabled cover ------------------------------------------------------------------------
  /// Enabled covers on active objects, in the order they were enabled.
  static std::span<Cover* const> All();
  /// The cover on `object`, or null.
  static Cover* Of(const GameObject* object);
  /// Fills every empty `LeftAdjacent` / `RightAdjacent` of the enabled covers with the nearest
  /// adjacent cover, if any (scene-set neighbours are kept). The scene loader runs it once the
  /// scene's covers are enabled.
  static void LinkAdjacentCovers();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<CoverUser> users_;
  // The last shape made and what it was made of: covers stand still, and their shape is asked
  // for many times a frame.
  // The transform's world change stamp and the fields it was read with say when nothing changed
  // at all, without reading the transform.
  struct MadeShape {
    Vector3 center, size;
    Quaternion rotation;
    CoverShape shape;
    bool made = false;
    std::uint64_t stamp = 0;
    Vector3 centerField, sizeField;
  };
  mutable MadeShape madeShape_;
};

}  // namespace redoubt::kit
