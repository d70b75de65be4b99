// Graph-AI characters in the world view: the name of the action each one runs, above the motor's
// own state words (below its disc, under them, when a neighbour's words hold the place above), and the cover spot it holds or heads for (a ring on the spot, a dashed line to
// it while it is on its way); and, for AI movements that ask for it, their destination and path.
// Registered at static initialisation: the library is linked whole.

#include <string>

#include "actors/actor.h"
#include "actors/ai_controller.h"
#include "actors/ai_movement.h"
#include "platform/kit/kit_drawers.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"

namespace redoubt {
namespace {

constexpr Color kActionColor{0.55f, 0.85f, 1.0f, 1.0f};   // light blue: readable over floors and covers
constexpr Color kSpotColor{0.55f, 0.85f, 1.0f, 0.85f};
constexpr float kSpotRadius = 0.3f;
constexpr Color kDestinationColor{1.0f, 0.6f, 0.2f, 0.9f};  // orange, as a debug line
constexpr Color kPathColor{1.0f, 0.6f, 0.2f, 0.6f};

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
    if (!text.empty())
      p.Label(at, text, kActionColor, 10.0f,
              kit::LabelsGoBelow(p, actor->gameObject()) ? kit::kActionBelow : kit::kActionAbove);
  }
}

void DrawMovements(render::WorldPainter& p) {
  World::ForEachGameObject(
      [&p](GameObject* go) {
        const AIMovement* m = go->GetComponent<AIMovement>();
        if (!m || !m->isActiveAndEnabled() || !(m->DebugDestination || m->DebugPath)) return;
        const Vector3 at = go->transform()->position();
        if (m->DebugDestination && m->CurrentMode() == AIMovement::Mode::toPosition)
          p.DashedLine(at, m->Destination(), kDestinationColor, 1.5f, 4.0f);
        if (m->DebugPath && m->PathPointCount() > 1) {
          p.Polyline(m->PathPoints(), kPathColor, 1.5f);
          // The segment being walked: drawn again, brighter.
          const int i = m->CurrentPathIndex();
          if (i + 1 < m->PathPointCount()) p.Line(m->PathPoint(i), m->PathPoint(i + 1), kDestinationColor, 3.0f);
        }
      },
      false);
}

[[maybe_unused]] const int movementDrawer = render::WorldDrawers::Add(DrawMovements, render::DrawOrder::Markers);
[[maybe_unused]] const int controllerDrawer = render::WorldDrawers::Add(DrawControllers, render::DrawOrder::Characters);

}  // namespace
}  // namespace redoubt
