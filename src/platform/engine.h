#pragma once
// The engine layer the game is written against: objects, components, the loop, routines, reflection,
// scenes, templates, preferences, time, random numbers and the log. See the headers below for the
// rules each part keeps.

#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/legacy_animation.h"
#include "platform/engine/animation/rendering_line.h"
#include "platform/engine/animation/rendering_material.h"
#include "platform/engine/animation/rendering_renderer.h"
#include "platform/engine/animation/state_machine_behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/content.h"
#include "platform/engine/events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/transform.h"
#include "platform/engine/variant.h"
#include "platform/engine/world.h"
