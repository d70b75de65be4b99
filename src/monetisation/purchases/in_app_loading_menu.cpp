/*
 * Registers destroyMe by name and has it destroy the root of the component's hierarchy, so the
 * whole menu goes even when the component sits on a child.
 */
#include "monetisation/purchases/ordo_iap_example.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/transform.h"

namespace redoubt::OrdoNativeIAP {
namespace {

const TypeRegistration<InAppLoadingMenu> kLoadingMenu =
    Reflect<InAppLoadingMenu>("InAppLoadingMenu").Method("destroyMe", &InAppLoadingMenu::destroyMe);

}  // namespace

void InAppLoadingMenu::destroyMe() { Object::Destroy(transform()->root()->gameObject()); }

}  // namespace redoubt::OrdoNativeIAP
