#pragma once
// WorldDrawers: how game systems show their own state in the world view.
//
// The renderer draws what the engine knows by itself — floors, walls and covers from the box
// colliders, triggers, characters' capsules, navigation agents' paths. Everything else (combat spots
// free or reserved, waypoint routes, a character's state, projectiles with their trails, impacts and
// explosions, drums) is drawn by the system that owns it, through a drawer:
//
//   // next to the system, in its .cpp (the library is linked whole, so this always runs):
//   [[maybe_unused]] const int spotDrawer = render::WorldDrawers::Add([](render::WorldPainter& p) {
//     for (const CombatSpot* spot : CombatSpot::All())
//       if (p.Sees(spot->position(), 1)) p.Ring(spot->position(), 0.5f, spot->reserved ? kReserved : kFree);
//   }, render::DrawOrder::Markers);
//
// Drawers run only while frames are drawn (`--record`, `--window`, `redoubt render`): a headless run
// never calls them, so they cost nothing there. They run after the engine's own layers of lower
// order, in increasing `order`, and in the order they were added within one order. A drawer reads
// the world and must not change it (no objects created, moved or destroyed). Drawers are code: they
// stay registered across World::Reset.

#include <functional>

namespace redoubt {
class GameObject;
}

namespace redoubt::render {

class WorldPainter;

/// Where a drawer's marks go among the engine's own layers (lower first, so under higher ones).
namespace DrawOrder {
inline constexpr int Ground = 100;      ///< after floors: areas, routes on the ground
inline constexpr int Markers = 200;     ///< after walls and covers: spots, waypoints, paths
inline constexpr int Characters = 300;  ///< after the engine's capsules: states, facings, health bars
inline constexpr int Flight = 400;      ///< projectiles, missiles, trails
inline constexpr int Effects = 500;     ///< impacts, explosions
inline constexpr int Captions = 900;    ///< over everything of the world: captions fixed to the picture
inline constexpr int Screen = 1000;     ///< from here on over the UI too: what covers the phone's screen (ads)
}  // namespace DrawOrder

namespace WorldDrawers {
using Drawer = std::function<void(WorldPainter&)>;
/// Registers a drawer; returns its id (> 0) for Remove.
int Add(Drawer drawer, int order = DrawOrder::Markers);
/// Unregisters it; an unknown id does nothing.
void Remove(int id);
/// Runs the drawers whose order lies in [fromOrder, toOrder), as above (the renderer calls it).
void Draw(WorldPainter& painter, int fromOrder, int toOrder);
/// Number of registered drawers.
int count();
}  // namespace WorldDrawers

/// Whether a character on the characters' layer fights the player's side, so the world view draws
/// it as a foe like the enemies on their own layer (the graph-AI soldiers share the player's
/// layer). The character kit installs it; without one every such character is drawn as a friend.
using HostilityQuery = bool (*)(const GameObject& character);
void SetHostilityQuery(HostilityQuery query);
/// The installed query, or null.
HostilityQuery GetHostilityQuery();

}  // namespace redoubt::render
