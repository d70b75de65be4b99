#pragma once
// The cover-shooter character kit the game runs on: covers, the actor registry and its queries,
// sight and obstruction tests, grenade flight and prediction, and the shared geometry helpers.
// docs/kit.md catalogues everything the game calls on the kit, built or still to come.

#include "platform/kit/actor_registry.h"
#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/grenade_path.h"
#include "platform/kit/sight.h"
#include "platform/kit/alerts.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"
#include "platform/kit/effect_pool.h"
#include "platform/kit/gun.h"
#include "platform/kit/hearing.h"
#include "platform/kit/hit.h"
#include "platform/kit/inventory.h"
#include "platform/kit/layers.h"
#include "platform/kit/melee.h"
#include "platform/kit/weapon.h"
#include "platform/kit/grenade.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/character_movement.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/third_person_controller.h"
#include "platform/kit/third_person_camera.h"
#include "platform/kit/aim_assist.h"
