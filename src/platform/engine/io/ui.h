#pragma once
// The UI the session and the menus are built from: canvases and screen rectangles (ui_rect.h),
// images, text labels and opacity groups (ui_graphics.h), pointer events and their handlers
// (ui_events.h), the event system with UI ray casts (event_system.h), buttons and sliders
// (ui_controls.h) and scroll views (scroll_rect.h).

#include "platform/engine/io/event_system.h"
#include "platform/engine/io/scroll_rect.h"
#include "platform/engine/io/ui_controls.h"
#include "platform/engine/io/ui_events.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/engine/io/ui_rect.h"
