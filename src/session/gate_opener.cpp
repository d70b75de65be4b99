/*
 * Keeps the gate enabled last reachable through a static reference and passes play requests on to
 * the tween animations beside it.
 */
#include "session/gate_opener.h"

#include "platform/engine/reflect.h"

namespace redoubt {

// PlayAnim is overloaded, so each cast picks the overload whose address is registered.
static const TypeRegistration<GateOpener> kGateOpener =
    Reflect<GateOpener>("GateOpener")
        .Method("PlayAnim", static_cast<void (GateOpener::*)()>(&GateOpener::PlayAnim))
        .Method("PlayAnim", static_cast<void (GateOpener::*)(std::string_view)>(&GateOpener::PlayAnim));

void GateOpener::OnEnable() {
  instance = this;
  Anim = GetComponent<TweenAnimations>();
}

void GateOpener::PlayAnim() {
  if (TweenAnimations* anim = Anim.get()) anim->Play();
}

void GateOpener::PlayAnim(std::string_view id) {
  if (TweenAnimations* anim = Anim.get()) anim->PlayById(id);
}

}  // namespace redoubt
