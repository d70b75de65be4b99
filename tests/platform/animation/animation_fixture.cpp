/*
 * Publishes the probe component's methods under string names, so that an animation event, which
 * carries its function as text, can reach the matching C++ method and leave an entry in the
 * probe's call list.
 */
#include "animation_fixture.h"

namespace redoubt::testing {
namespace {
// Being a namespace-scope constant, it registers during static initialisation, before a test body
// runs.
const TypeRegistration<EventProbe> kProbe = Reflect<EventProbe>("AnimEventProbe")
                                                .Method("Shoot", &EventProbe::Shoot)
                                                .Method("Footstep", &EventProbe::Footstep)
                                                .Method("MagazineOut", &EventProbe::MagazineOut)
                                                .Method("ReloadDone", &EventProbe::ReloadDone)
                                                .Method("OnDeathEnd", &EventProbe::OnDeathEnd)
                                                .Method("ChestOPen", &EventProbe::ChestOPen)
                                                .Method("Tick", &EventProbe::Tick)
                                                .Method("Count", &EventProbe::Count);
}  // namespace
}  // namespace redoubt::testing
