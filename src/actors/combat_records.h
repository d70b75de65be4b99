#pragma once
// The small records every combat piece shares. The character kit produces and consumes them (its
// guns deliver hits, its queries take the layer masks, its motor wields melee parts and tools), so
// they live in the kit; the game uses them under the same names.
//
//   Hit       position, normal, damage, attacker, target, type, reaction delay, head flag;
//             IsMelee() for Fist..SniperMelee
//   HitType   Pistol 0 ... SniperMelee 9, Explosion 10
//   Layers    Geometry 1, Cover 256, Scope 512, Character 1024, Zones 2048, Enemy 4096
//   BaseMelee a melee part, with IsFriend(object) by registered actor side
//   Tool      base of usable tools (Phone, Radio)

#include "platform/kit/hit.h"
#include "platform/kit/layers.h"
#include "platform/kit/melee.h"
#include "platform/kit/weapon.h"

namespace redoubt {

using Hit = kit::Hit;
using HitType = kit::HitType;
namespace Layers = kit::Layers;
using BaseMelee = kit::BaseMelee;
using Tool = kit::Tool;

}  // namespace redoubt
