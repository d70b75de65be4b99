/*
 * Passes both ends of a drag on to the map: the start stops its scroll-end routine, the finish
 * calls its OnEndDrag, and with no map set nothing happens.
 */
#include "progression/scroll_watcher.h"

#include "platform/engine/reflect.h"
#include "progression/level_handler.h"

namespace redoubt {

static const TypeRegistration<ScrollWatcher> kScrollWatcher =
    Reflect<ScrollWatcher>("ScrollWatcher").Field("levelManager", &ScrollWatcher::levelManager);

void ScrollWatcher::OnBeginDrag(PointerEventData&) {
  if (LevelHandler* map = levelManager.get()) map->StopScrollEndRoutine();
}

void ScrollWatcher::OnEndDrag(PointerEventData&) {
  if (LevelHandler* map = levelManager.get()) map->OnEndDrag();
}

}  // namespace redoubt
