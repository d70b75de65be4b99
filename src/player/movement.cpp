/*
 * Separates targets from motion: the slider callbacks only write `newPos` and `newRot`, and
 * FixedUpdate moves the rig and the pivot toward them. The sliders are read only when moveCam or
 * rotateCam is called.
 */
#include "player/movement.h"

namespace redoubt {
namespace {
constexpr float kEase = 0.1f;  // share of the remaining way per physics step
}

void Movement::Start() {
  // The targets start at the current pose, so nothing moves until a slider is used; values set for
  // them earlier are overwritten.
  newPos = transform()->localPosition();
  if (const Transform* p = pivot.get()) newRot = p->eulerAngles();
}

void Movement::FixedUpdate() {
  Transform* t = transform();
  // With 10 units to go the first step covers 1 and the second 0.9, so the rig slows as it nears
  // the target.
  t->SetLocalPosition(Vector3::Lerp(t->localPosition(), newPos, kEase));
  if (Transform* p = pivot.get()) {
    // Per component and without wrapping, as the sliders give them.
    const Vector3 e = p->eulerAngles();
    // From 350 to 10 degrees the first step gives 316: the turn goes down through 180, not across
    // 360.
    p->SetRotation(Quaternion::Euler(Mathf::LerpUnclamped(e.x, newRot.x, kEase), Mathf::LerpUnclamped(e.y, newRot.y, kEase),
                                     Mathf::LerpUnclamped(e.z, newRot.z, kEase)));
  }
}

void Movement::moveCam() {
  if (const Slider* s = moveSlider.get()) newPos.z = -s->value();
}

void Movement::rotateCam() {
  if (const Slider* s = rotateSlider.get()) newRot.y = s->value();
}

static const TypeRegistration<Movement> kMovementType = Reflect<Movement>("Movement")
                                                            .Field("moveSlider", &Movement::moveSlider)
                                                            .Field("rotateSlider", &Movement::rotateSlider)
                                                            .Field("pivot", &Movement::pivot)
                                                            .Field("newPos", &Movement::newPos)
                                                            .Field("newRot", &Movement::newRot)
                                                            .Method("moveCam", &Movement::moveCam)
                                                            .Method("rotateCam", &Movement::rotateCam);

}  // namespace redoubt
