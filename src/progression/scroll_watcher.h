#pragma once
// ScrollWatcher: sits on the world map's scroll view and tells the map when a drag of the view
// begins (the pending snap is dropped) and ends (the map snaps to the nearest location).

#include "platform/engine/component.h"
#include "platform/engine/io/ui_events.h"

namespace redoubt {

class LevelHandler;

class ScrollWatcher : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  Ref<LevelHandler> levelManager;

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
};

}  // namespace redoubt
