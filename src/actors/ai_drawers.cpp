// Graph-AI characters in the world view: the name of the action each one runs, above the motor's
// own state words, and the cover spot it holds or heads for (a ring on the spot, a dashed line to
// it while it is on its way). Registered at static initialisation: the library is linked whole.

#include <string>

#include "actors/actor.h"
#include "actors/ai_controller.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"

namespace redoubt {
namespace {

constexpr Color kActionColor{0.55f, 0.85f, 1.0f, 1.0f};   // light blue: readable over floors and covers
constexpr Color kSpotColor{0.55f, 0.85f, 1.0f, 0.85f};
constexpr float kActionOffsetPixels = 44.0f;  // above the motor's words (31 px) and its health bar
constexpr float kSpotRadius = 0.3f;

// The current action of each layer of the character's graph, innermost node's class name; layers
// idle at their entry are left out.
void ActionText(const AIController& controller, std::string& text) {
  text.clear();
  const ai::Brain* brain = controller.State.brain();
  if (!brain) return;
  for (int layer = 0; layer < static_cast<int>(controller.State.Layers.size()); ++layer) {
    const ai::ActionNode* node = brain->GetAction(controller.State.Layers[static_cast<std::size_t>(layer)].CurrentNode);
    if (!node) continue;
    if (!text.empty()) text += " | ";
    text += node->Name;
  }
}

void DrawControllers(render::WorldPainter& p) {
  static std::string text;  // reused from picture to picture
  for (AIController* controller : AIController::All()) {
    const Actor* actor = controller->GetActor();
    if (!actor || !actor->IsAlive()) continue;
    const Vector3 at = actor->Position();
    if (!p.Sees(at, 2.0f)) continue;
    if (const kit::Cover* cover = actor->_registeredCover.get()) {
      for (const kit::CoverUser& user : cover->Users()) {
        if (user.actor != static_cast<const kit::KitActor*>(actor)) continue;
        p.Ring(user.position, kSpotRadius, kSpotColor, 2.0f);
        if (Vector3::Distance(user.position, at) > 0.6f) p.DashedLine(at, user.position, kSpotColor, 1.0f, 4.0f);
      }
    }
    ActionText(*controller, text);
    if (!text.empty()) p.Label(at, text, kActionColor, 10.0f, kActionOffsetPixels);
  }
}

[[maybe_unused]] const int controllerDrawer = render::WorldDrawers::Add(DrawControllers, render::DrawOrder::Characters);

}  // namespace
}  // namespace redoubt
