/*
 * Registers the probe components under the names that scenes and scenario steps use, and builds
 * the text of a one-object scene. The registrations are static objects, so their constructors do
 * the work as the test program starts, and no test has to call anything first.
 */
#include "probe_components.h"

namespace redoubt::testing {

static const TypeRegistration<AppProbe> kProbe = Reflect<AppProbe>("AppProbe")
                                                     .Field("count", &AppProbe::count)
                                                     .Field("label", &AppProbe::label)
                                                     .Field("offset", &AppProbe::offset)
                                                     .Field("coinsAtAwake", &AppProbe::coinsAtAwake)
                                                     .Method("Bump", &AppProbe::Bump)
                                                     .Method("Add", &AppProbe::Add)
                                                     .Method("Count", &AppProbe::Count)
                                                     .Method("Quit", &AppProbe::Quit)
                                                     .Method("StoreCount", &AppProbe::StoreCount);
static const TypeRegistration<AppLaunchCounter> kLaunchCounter = Reflect<AppLaunchCounter>("AppLaunchCounter");
static const TypeRegistration<AppFarewell> kFarewell = Reflect<AppFarewell>("AppFarewell");
static const TypeRegistration<AppPauser> kPauser = Reflect<AppPauser>("AppPauser");
static const TypeRegistration<AppQuitter> kQuitter = Reflect<AppQuitter>("AppQuitter").Field("atFrame", &AppQuitter::atFrame);
static const TypeRegistration<AppChatter> kChatter = Reflect<AppChatter>("AppChatter");

// The parts are joined without escaping, so object must hold no quote or backslash and
// componentsJson must be a whole JSON array. Thing with [] gives {"objects": [{"name": "Thing",
// "components": []}]}.
std::string SceneWith(const std::string& object, const std::string& componentsJson) {
  return R"({"objects": [{"name": ")" + object + R"(", "components": )" + componentsJson + "}]}";
}

}  // namespace redoubt::testing
