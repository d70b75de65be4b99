#include "enemy/player_actions.h"

#include "platform/kit/gun.h"

namespace redoubt {
namespace {

// The player's gun is the kit's; its notice of a shot becomes the game's. Forwarded once, from
// start-up on: the kit's event outlives every scene, and so does this listener.
[[maybe_unused]] const ListenerId kForwardPlayerShots = kit::Gun::PlayerFired().Add([] { PlayerActions::OnPlayerFired.Raise(); });

}  // namespace
}  // namespace redoubt
