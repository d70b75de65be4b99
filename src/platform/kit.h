#pragma once
// The cover-shooter character kit the game runs on: covers, the actor registry and its queries,
// sight and obstruction tests, grenade flight and prediction, and the shared geometry helpers.
// docs/kit.md catalogues everything the game calls on the kit, built or still to come.

#include "platform/kit/actor_registry.h"
#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/grenade_path.h"
#include "platform/kit/sight.h"
